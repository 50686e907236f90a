// Placeholder until the translator lands: passes statements through unchanged.
#include "core/db/TsqlTranslator.h"

namespace tarvio::db {

Translation TsqlTranslator::translate(const QString& tsql) {
    QMutexLocker lock(&m_mutex);
    auto it = m_cache.constFind(tsql);
    if (it != m_cache.constEnd())
        return *it;
    Translation t = translateUncached(tsql);
    m_cache.insert(tsql, t);
    return t;
}

Translation TsqlTranslator::translateUncached(const QString& tsql) const {
    Translation t;
    t.statements.append({tsql, false, int(tsql.count('?'))});
    return t;
}

TsqlTranslator& TsqlTranslator::shared() {
    static TsqlTranslator t;
    return t;
}

} // namespace tarvio::db
