// The clock behind getdate(), and the values SQLite hands the functions: text, numbers.
#include "core/db/SqliteFunctionsInternal.h"

#include "core/db/SqliteFunctions.h"

#include <QCollator>
#include <QDate>
#include <QLocale>
#include <QMutex>
#include <QRegularExpression>
#include <QVector>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <sqlite3.h>

namespace tarvio::db::sqlite_functions {

QMutex& clockMutex() {
    static QMutex m;
    return m;
}

std::function<QDateTime()>& clockFunction() {
    static std::function<QDateTime()> c;
    return c;
}

// ---------------------------------------------------------------- values

bool isNull(sqlite3_value* v) {
    return sqlite3_value_type(v) == SQLITE_NULL;
}

QString rawText(sqlite3_value* v) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return p ? QString::fromUtf8(p, sqlite3_value_bytes(v)) : QString();
}

namespace {

// SQL Server prints a whole number without decimals ("15", not "15.0").
QString printNumber(double d) {
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15)
        return QString::number(qint64(d));
    // Fifteen digits, what a double holds: no binary remainder (0.1 + 0.2 is 0.3).
    return QString::number(d, 'g', 15);
}

} // namespace

// The text SQL Server gives a value converted to a character type.
QString valueText(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return QString::number(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        return printNumber(sqlite3_value_double(v));
    case SQLITE_NULL:
        return {};
    default:
        return rawText(v);
    }
}

void resultText(sqlite3_context* ctx, const QString& s) {
    const QByteArray u = s.toUtf8();
    sqlite3_result_text(ctx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

void resultError(sqlite3_context* ctx, const QString& message) {
    const QByteArray u = message.toUtf8();
    sqlite3_result_error(ctx, u.constData(), int(u.size()));
}

std::optional<Number> parseNumber(const QString& text) {
    const QString s = text.trimmed();
    if (s.isEmpty())
        return std::nullopt;
    for (QChar c : s)
        if (!(c.isDigit() || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
            return std::nullopt;
    bool ok = false;
    const qint64 i = s.toLongLong(&ok);
    if (ok)
        return Number{true, i, 0};
    const double d = s.toDouble(&ok);
    if (ok && std::isfinite(d))
        return Number{false, 0, d};
    return std::nullopt;
}

// A value as a number the way SQL Server converts text to a number: blank text is 0.
// Empty optional for NULL; error text in *error for text that is not a number.
std::optional<Number> numberOf(sqlite3_value* v, QString* error) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return Number{true, sqlite3_value_int64(v), 0};
    case SQLITE_FLOAT:
        return Number{false, 0, sqlite3_value_double(v)};
    case SQLITE_NULL:
        return std::nullopt;
    default: {
        const QString t = rawText(v);
        if (t.trimmed().isEmpty())
            return Number{true, 0, 0};
        if (auto n = parseNumber(t))
            return n;
        if (error)
            *error = QStringLiteral("Falha ao converter o valor varchar '%1' para um tipo de dados numérico.")
                         .arg(t);
        return std::nullopt;
    }
    }
}

// Rounds half away from zero at `scale` decimals, on the value's first 15
// significant digits (so 2.675 rounds to 2.68 as it reads, not as it is stored).
double roundDecimal(double v, int scale) {
    if (!std::isfinite(v) || v == 0)
        return v;
    scale = std::clamp(scale, 0, 15);
    const QString s = QString::number(std::fabs(v), 'e', 14); // d.dddddddddddddde±XX
    const QString digits = s.left(1) + s.mid(2, 14);
    const int exponent = s.mid(s.indexOf('e') + 1).toInt();
    const int keep = exponent + 1 + scale;
    if (keep >= 15)
        return v;
    if (keep < 0)
        return 0;
    qint64 n = keep > 0 ? digits.left(keep).toLongLong() : 0;
    if (digits.at(keep) >= '5')
        ++n;
    const double r = double(n) / std::pow(10.0, scale);
    return v < 0 ? -r : r;
}

} // namespace tarvio::db::sqlite_functions
