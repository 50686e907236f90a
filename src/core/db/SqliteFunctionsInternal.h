#pragma once

// What the parts of SQLite's SQL Server functions share. Internal to the access layer.
#include <QDate>
#include <QDateTime>
#include <QMutex>
#include <QPair>
#include <QString>
#include <QStringView>
#include <QVector>
#include <functional>
#include <optional>
#include <sqlite3.h>

namespace tarvio::db::sqlite_functions {

struct Number {
    bool isInt = true;
    qint64 i = 0;
    double d = 0;
    double value() const { return isInt ? double(i) : d; }
};

struct Stamp {
    QDate date;
    qint64 ms = 0; // since midnight
};

// Default: the system's day-first reading, month first where day first reads no date
// (as a login in SQL Server's default language reads '07-18-2022').
enum class Order { Default, DMY, MDY, YMD };

struct PatternItem {
    enum Kind { Literal, One, Many, Set } kind = Literal;
    QChar ch;
    bool negate = false;
    QVector<QPair<QChar, QChar>> ranges;
};

using Pattern = QVector<PatternItem>;

struct CompiledLike {
    QString source;
    QChar escape;
    Pattern pattern;
};

using Args = sqlite3_value**;

// The clock and values (SqliteValues.cpp).
QMutex& clockMutex();
std::function<QDateTime()>& clockFunction();
bool isNull(sqlite3_value* v);
QString rawText(sqlite3_value* v);
QString valueText(sqlite3_value* v);
void resultText(sqlite3_context* ctx, const QString& s);
void resultError(sqlite3_context* ctx, const QString& message);
std::optional<Number> parseNumber(const QString& text);
std::optional<Number> numberOf(sqlite3_value* v, QString* error);
double roundDecimal(double v, int scale);

// Dates and their parts (SqliteDates.cpp).
const QDate& baseDate();
Stamp addMs(Stamp s, qint64 ms);
Order orderForStyle(int style);
std::optional<Stamp> parseStampText(const QString& text, Order order);
std::optional<Stamp> compactDate(sqlite3_value* v);
std::optional<Stamp> stampOf(sqlite3_value* v, Order order = Order::Default);
std::optional<Stamp> canonicalStamp(const QString& s);
QString two(int v);
qint64 datetimeMs(qint64 ms);
QString canonical(const Stamp& stamp);
QString styled(const Stamp& s, int style);
int datepart(const QString& part, const Stamp& s, bool* ok);
QString partArg(sqlite3_value* v);
QString unknownPart(const QString& part);

// Case, patterns and collation (SqliteText.cpp).
QString fold(const QString& s);
Pattern compilePattern(const QString& p, QChar escape);
bool likeMatches(const Pattern& p, QStringView text);
QStringView withoutTrailingBlanks(QStringView s);
int collateCaseInsensitive(void*, int n1, const void* s1, int n2, const void* s2);
int collateCaseSensitive(void*, int n1, const void* s1, int n2, const void* s2);

} // namespace tarvio::db::sqlite_functions
