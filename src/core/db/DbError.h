#pragma once

#include <QString>
#include <stdexcept>

namespace tarvio::db {

/// An error raised by the access layer: a connection that cannot open, a statement
/// that cannot run, a field that does not exist. Callers catch it; it never escapes
/// to the user interface.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& description, const QString& statement = {}, bool locked = false)
        : std::runtime_error(description.toStdString()), m_description(description), m_statement(statement),
          m_locked(locked) {}

    const QString& description() const { return m_description; }
    const QString& statement() const { return m_statement; }
    /// The database was held by another program for longer than a statement waits.
    bool locked() const { return m_locked; }
    /// The statement named a table the database does not have (SQLite's and SQL
    /// Server's texts alike): a database or configuration from before the table.
    bool missingTable() const {
        return m_description.contains(QLatin1String("no such table"), Qt::CaseInsensitive) ||
               m_description.contains(QLatin1String("Invalid object name"), Qt::CaseInsensitive) ||
               m_description.contains(QLatin1String("42S02"));
    }

    /// Whether `e` is an access-layer error of a missing table.
    static bool missingTable(const std::exception& e) {
        const auto* d = dynamic_cast<const DbError*>(&e);
        return d && d->missingTable();
    }

private:
    QString m_description;
    QString m_statement;
    bool m_locked = false;
};

} // namespace tarvio::db
