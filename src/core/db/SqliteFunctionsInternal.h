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
QString printNumber(double d);
QString valueText(sqlite3_value* v);
void resultText(sqlite3_context* ctx, const QString& s);
void resultError(sqlite3_context* ctx, const QString& message);
std::optional<Number> parseNumber(const QString& text);
std::optional<Number> numberOf(sqlite3_value* v, QString* error);
double roundDecimal(double v, int scale);

// Dates and their parts (SqliteDates.cpp).
const QDate& baseDate();
Stamp addMs(Stamp s, qint64 ms);
Stamp fromDays(double days);
Order orderForStyle(int style);
bool allDigits(QStringView s);
std::optional<qint64> parseTime(QString t);
int fullYear(const QString& y);
std::optional<QDate> parseDate(const QString& d, Order order);
int monthNumber(QStringView word);
std::optional<Stamp> parseNamedMonth(const QString& s);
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
bool matchesOne(const PatternItem& item, QChar c);
bool matchPattern(const Pattern& p, QStringView t);
bool likeMatches(const Pattern& p, QStringView text);
QStringView withoutTrailingBlanks(QStringView s);
int collateCaseInsensitive(void*, int n1, const void* s1, int n2, const void* s2);
int collateCaseSensitive(void*, int n1, const void* s1, int n2, const void* s2);

// The functions (SqliteFunctions.cpp).
void fnGetdate(sqlite3_context* ctx, int, Args);
bool canonicalShape(const unsigned char* t, int n);
void resultConverted(sqlite3_context* ctx, QString t, bool number, qint64 length, bool fixed);
bool fastDateStyle(sqlite3_context* ctx, sqlite3_value* v, int style, qint64 length, bool fixed);
void textConversion(sqlite3_context* ctx, int argc, Args argv, bool fixed);
void fnVarchar(sqlite3_context* ctx, int argc, Args argv);
void fnChar(sqlite3_context* ctx, int argc, Args argv);
QString withLongExponent(QString s);
QString numberText(double v, int kind, int arg);
void fnNumberText(sqlite3_context* ctx, int, Args argv);
std::optional<Stamp> stampArg(int argc, Args argv);
void fnSmalldatetime(sqlite3_context* ctx, int argc, Args argv);
void fnDatetime(sqlite3_context* ctx, int argc, Args argv);
bool isCanonicalBytes(const unsigned char* t, int n, bool dateOnly);
void fnDateColumn(sqlite3_context* ctx, int, Args argv);
void fnDate(sqlite3_context* ctx, int argc, Args argv);
std::optional<qint64> textTicks(sqlite3_value* v);
void fnTime(sqlite3_context* ctx, int argc, Args argv);
void fnInt(sqlite3_context* ctx, int, Args argv);
void fnNumeric(sqlite3_context* ctx, int, Args argv);
void fnFloat(sqlite3_context* ctx, int, Args argv);
void fnBit(sqlite3_context* ctx, int, Args argv);
bool isTextual(sqlite3_value* v);
void resultNumber(sqlite3_context* ctx, const Number& n);
Number combine(const Number& a, const Number& b, bool subtract);
void fnAdd(sqlite3_context* ctx, int, Args argv);
void fnSub(sqlite3_context* ctx, int, Args argv);
void fnDatediff(sqlite3_context* ctx, int, Args argv);
void fnDateadd(sqlite3_context* ctx, int, Args argv);
void fnDatepart(sqlite3_context* ctx, int, Args argv);
void fnDatename(sqlite3_context* ctx, int, Args argv);
bool anyNull(int argc, Args argv);
void fnLen(sqlite3_context* ctx, int, Args argv);
void fnCharindex(sqlite3_context* ctx, int argc, Args argv);
bool lengthArg(sqlite3_context* ctx, sqlite3_value* v, const char* function, qint64* out);
void fnLeft(sqlite3_context* ctx, int argc, Args argv);
void fnRight(sqlite3_context* ctx, int argc, Args argv);
void fnSubstring(sqlite3_context* ctx, int argc, Args argv);
void fnUpper(sqlite3_context* ctx, int, Args argv);
void fnLower(sqlite3_context* ctx, int, Args argv);
void fnReplace(sqlite3_context* ctx, int argc, Args argv);
void fnLike(sqlite3_context* ctx, int argc, Args argv);
void fnIsnumeric(sqlite3_context* ctx, int, Args argv);
void fnSpace(sqlite3_context* ctx, int, Args argv);
void fnReplicate(sqlite3_context* ctx, int argc, Args argv);
void fnReverse(sqlite3_context* ctx, int, Args argv);
void fnStr(sqlite3_context* ctx, int argc, Args argv);
void fnConcat(sqlite3_context* ctx, int argc, Args argv);

} // namespace tarvio::db::sqlite_functions
