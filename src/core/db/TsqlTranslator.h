#pragma once

#include <QHash>
#include <QMutex>
#include <QString>
#include <QVector>

namespace tarvio::db {

/// One SQLite statement of a translation. An optional statement is housekeeping
/// (resetting an identity, say) whose failure does not fail the whole.
struct TranslatedStatement {
    QString sql;
    bool optional = false;
    int parameterCount = 0; // number of '?' placeholders in sql
};

struct Translation {
    QVector<TranslatedStatement> statements;
    QString error; // non-empty when the text could not be translated
    bool ok() const { return error.isEmpty(); }
};

/// Rewrites statements written in SQL Server's dialect into SQLite statements with
/// the same meaning. Works on tokens and a parenthesis tree, never on raw text, so
/// string literals and quoted names come through untouched. Translations are cached
/// by statement text.
class TsqlTranslator {
public:
    Translation translate(const QString& tsql);

    /// The process-wide translator used by SQLite connections.
    static TsqlTranslator& shared();

private:
    Translation translateUncached(const QString& tsql) const;

    QMutex m_mutex;
    QHash<QString, Translation> m_cache;
};

} // namespace tarvio::db
