#pragma once

#include "core/db/DbError.h"
#include "core/db/Recordset.h"

#include <QElapsedTimer>
#include <QHash>
#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

class QSqlQuery;
struct sqlite3;
struct sqlite3_stmt;

namespace tarvio::db {

enum class Dialect { None, SqlServer, Sqlite, Oracle };

/// What the user sees while a statement waits for a database held by another
/// program (the program installs the wait cursor; nothing by default).
void setWaitHooks(std::function<void()> begin, std::function<void()> end);

/// The login time-out of a server connection when no setting gives one.
inline constexpr int kDefaultLoginTimeout = 15;

/// What a failed connection's driver text means to the person who typed the
/// settings, in plain words (server not found, login refused, database missing),
/// with the driver's own text after it.
QString connectionFailureReason(const QString& driverText);

class Connection;

/// One statement translated and prepared once, then run again with new values: for
/// many rows of the same insert. Valid while its connection stays open on the same
/// database.
class PreparedStatement {
public:
    PreparedStatement(PreparedStatement&&) noexcept;
    PreparedStatement& operator=(PreparedStatement&&) noexcept;
    ~PreparedStatement();

    /// Runs with `params` bound to its '?' placeholders in order; the rows changed
    /// go to the connection's rowsAffected. Throws DbError.
    void execute(const QVariantList& params);

private:
    friend class Connection;
    PreparedStatement() = default;

    Connection* m_conn = nullptr;
    quint64 m_serial = 0;
    QString m_text;                     // as written
    QString m_sql;                      // as run: translated for SQLite
    bool m_whole = false;               // translated into several statements: run as written each time
    std::unique_ptr<QSqlQuery> m_query; // the ODBC path
};

/// A connection opened either from a provider with named properties (ADO style) or
/// from a connection string, mapped onto a Qt SQL driver. Statements are written in
/// SQL Server's dialect; a SQLite connection translates them before running.
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void setProvider(const QString& provider);
    QString provider() const { return m_provider; }
    /// Provider properties ("Data Source", "Initial Catalog", "User ID", "Password").
    void setProperty(const QString& name, const QString& value);
    QString property(const QString& name) const;

    /// Opens from the provider and its properties. Throws DbError.
    void open();
    /// Opens from a connection string (Jet string for a file, ODBC string). Throws DbError.
    void open(const QString& connectionString);
    /// Opens (creating when absent) a SQLite file: for tools that build a database.
    void openSqliteFile(const QString& path, bool create);
    /// Opens a SQLite file through an ODBC driver for SQLite (an ODBC string naming
    /// it): the server's ODBC path end to end, its statements translated as on a
    /// SQLite file. For the tests and the command-line tool only.
    void openOdbcSqlite(const QString& odbcString);
    void close();
    bool isOpen() const;

    /// Command time-out in seconds, 0 for the driver's default.
    void setCommandTimeout(int seconds) { m_commandTimeout = seconds; }
    int commandTimeout() const { return m_commandTimeout; }
    /// How long opening a server connection waits for the server, in seconds (the
    /// driver's login time-out); 15 unless the local configuration says otherwise.
    void setLoginTimeout(int seconds) { m_loginTimeout = seconds; }
    int loginTimeout() const { return m_loginTimeout; }
    /// Accepted for compatibility; every result set is held client-side anyway.
    void setClientCursor(bool on) { m_clientCursor = on; }

    /// Runs one statement. A query gives its rows; other statements an empty set.
    /// Values in params are bound to '?' placeholders in order. Throws DbError.
    Recordset execute(const QString& sql, const QVariantList& params = {});
    /// Prepares `sql` once for many runs. Throws DbError.
    PreparedStatement prepare(const QString& sql);
    /// Runs one statement as execute does, but on a SQLite file outside a transaction
    /// its commit does not wait for the disk: for records such as the access log,
    /// which a power cut may lose (the file stays sound, and the next commit that
    /// waits takes them along) and which must not cost a disk flush on every read.
    Recordset executeUnsynced(const QString& sql, const QVariantList& params = {});
    /// The declared type of each column a query gives ("date", "datetime", ...), empty
    /// for an expression: on a SQLite file, where every date is kept as text, for a
    /// tool that shows a date column as a date. Empty over ODBC, whose driver tells the
    /// type with each value. Throws DbError.
    QStringList declaredTypes(const QString& sql);
    /// Rows changed by the last statement that was not a query (-1 when unknown).
    int rowsAffected() const { return m_rowsAffected; }

    /// How long a statement waits for a SQLite file held by another program, in
    /// milliseconds. After one statement gave up, the next ones wait only briefly
    /// until one gets through again, so a screen of several lists does not add
    /// up the waits.
    void setLockWait(int ms) { m_lockWaitMs = ms; }
    int lockWait() const { return m_lockWaitMs; }
    /// Whether the last statement gave up on a lock.
    bool lockedOut() const { return m_lockedOut; }

    /// One transaction on this connection; false (with the error recorded) when the
    /// database refuses. On a SQLite file it takes the write lock as it begins,
    /// waiting for another program's write as a statement does (lockWait), so a
    /// check made inside it still holds when the transaction writes.
    bool beginTransaction();
    bool commitTransaction();
    bool rollbackTransaction();
    /// Whether a transaction is open, however it was begun (on a SQLite file, as the
    /// file's handle tells it).
    bool inTransaction() const;

    /// A -wal or -shm file of the SQLite file that stays read-only while the file itself
    /// is writable (left so by a read-only spell, and not this user's to give back):
    /// every write would fail. Empty when there is none.
    QString readOnlySideFile() const { return m_readOnlySideFile; }

    /// Counts every open, so that state kept for one database is not taken to another.
    quint64 openSerial() const { return m_openSerial; }

    /// Errors or warnings recorded for the last statement.
    int errorCount() const { return int(m_errors.size()); }
    const QStringList& errors() const { return m_errors; }

    Dialect dialect() const { return m_dialect; }
    /// Whether statements go through ODBC (a server, or SQLite through its driver).
    bool viaOdbc() const { return m_odbc; }
    /// What this connection was opened on, for messages ("SQLite: /path", "ODBC: FreeTDS").
    QString description() const { return m_description; }
    QSqlDatabase database() const;

private:
    friend class PreparedStatement;
    void openOdbc(const QString& odbcString, Dialect dialect, bool sqliteDriver = false);
    void openSqlite(const QString& path, bool create);
    Recordset runOne(const QString& sql, const QVariantList& params);
    Recordset runSqlite(const QString& sql, const QVariantList& params);
    sqlite3_stmt* prepared(const QString& sql);
    void forgetStatements();
    bool transactionStep(const char* sqliteText, bool (QSqlDatabase::*odbc)(), bool opening);
    static int onBusy(void* self, int count);
    void endWait();

    QString m_name;            // Qt connection name
    bool m_registered = false; // known to Qt's registry of connections
    QString m_provider;
    QMap<QString, QString> m_properties; // keys lower-cased
    Dialect m_dialect = Dialect::None;
    bool m_odbc = false;
    QString m_description;
    int m_commandTimeout = 0;
    int m_loginTimeout = kDefaultLoginTimeout;
    bool m_clientCursor = false;
    int m_rowsAffected = -1;
    QStringList m_errors;
    bool m_inTransaction = false;
    quint64 m_openSerial = 0;
    QString m_readOnlySideFile;

    // SQLite: the handle Qt opened, and the statements prepared on it by text.
    sqlite3* m_handle = nullptr;
    QHash<QString, sqlite3_stmt*> m_statements;
    sqlite3_stmt* m_schemaVersion = nullptr;
    int m_lockWaitMs = 5000;
    bool m_lockedOut = false;
    bool m_waiting = false;
    QElapsedTimer m_waited;
};

} // namespace tarvio::db
