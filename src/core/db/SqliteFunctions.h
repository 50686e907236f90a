#pragma once

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

struct sqlite3;

namespace tarvio::db {

/// Name of the collation that compares text as SQL Server's default collation does:
/// letter case ignored for every letter, accents kept, trailing blanks ignored.
inline constexpr const char* kCaseInsensitiveCollation = "TSQL_CI";
/// Name of the collation of an explicit case-sensitive or binary collation
/// (Latin1_General_CS_AS, ..._BIN): letter case and accents kept, trailing blanks
/// still ignored, as SQL Server pads the shorter text.
inline constexpr const char* kCaseSensitiveCollation = "TSQL_CS";

/// Registers on a SQLite handle the functions the translator targets, LIKE and
/// upper/lower for all letters, and the case-insensitive and case-sensitive collations.
/// Returns false when SQLite refused a registration.
bool registerSqliteFunctions(sqlite3* handle);

/// A text as a date column stores it ("YYYY-MM-DD HH:MM:SS[.mmm]"), read as SQL Server reads
/// text into a date: day first, '' the zero date 1900-01-01. None when it reads as no date.
std::optional<QString> canonicalDateText(const QString& text, bool dateOnly);

/// The clock behind getdate(); tests replace it. An empty function restores the real one.
void setSqlClock(std::function<QDateTime()> clock);
QDateTime sqlNow();

} // namespace tarvio::db
