// Placeholder until the function pack lands.
#include "core/db/SqliteFunctions.h"

#include <mutex>

namespace tarvio::db {

namespace {
std::function<QDateTime()>& clock() {
    static std::function<QDateTime()> c;
    return c;
}
} // namespace

bool registerSqliteFunctions(sqlite3*) { return true; }

void setSqlClock(std::function<QDateTime()> c) { clock() = std::move(c); }

QDateTime sqlNow() { return clock() ? clock()() : QDateTime::currentDateTime(); }

} // namespace tarvio::db
