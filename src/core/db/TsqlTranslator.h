#pragma once

#include "core/db/SqlCatalog.h"

#include <QHash>
#include <QMutex>
#include <QPair>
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

/// What a statement changes in the tables and columns a catalog knows.
struct CatalogChange {
    enum Kind { SetTable, AddColumn, DropColumn, DropTable };
    Kind kind = SetTable;
    QString table;
    SqlCatalog::Columns columns; // SetTable: all of them; AddColumn: the one added
    QString column;              // DropColumn
};

/// Rewrites statements written in SQL Server's dialect into SQLite statements with
/// the same meaning. Works on tokens and a parenthesis tree, never on raw text, so
/// string literals and quoted names come through untouched.
///
/// Some rewrites depend on the declared types of columns (a text compared with a date
/// column is a date; isnull takes its first argument's type). They come from the
/// catalog given, or, without one, from the tables this translator has itself seen
/// created. Translations are cached by statement text and catalog generation.
class TsqlTranslator {
public:
    Translation translate(const QString& tsql, const SqlCatalog* catalog = nullptr);

    /// The catalog learnt from the CREATE, ALTER and DROP statements translated without one.
    SqlCatalog learntCatalog() const;
    void forgetLearntCatalog();

    /// The process-wide translator used by SQLite connections.
    static TsqlTranslator& shared();

private:
    struct Entry {
        Translation translation;
        QVector<CatalogChange> changes;
    };
    static Entry translateUncached(const QString& tsql, const SqlCatalog& catalog);

    mutable QMutex m_mutex;
    QHash<QPair<quint64, QString>, Entry> m_cache;
    SqlCatalog m_learnt;
};

} // namespace tarvio::db
