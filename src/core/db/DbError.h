#pragma once

#include <QString>
#include <stdexcept>

namespace tarvio::db {

/// An error raised by the access layer: a connection that cannot open, a statement
/// that cannot run, a field that does not exist. Callers catch it; it never escapes
/// to the user interface.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& description, const QString& statement = {})
        : std::runtime_error(description.toStdString()), m_description(description), m_statement(statement) {}

    const QString& description() const { return m_description; }
    const QString& statement() const { return m_statement; }

private:
    QString m_description;
    QString m_statement;
};

} // namespace tarvio::db
