#include "core/db/Connection.h"

#include "core/db/ProviderMapping.h"
#include "core/db/SharedFolder.h"
#include "core/db/SqlCatalog.h"
#include "core/db/SqliteFunctions.h"
#include "core/db/TsqlTranslator.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QMutex>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QStringEncoder>
#include <QVarLengthArray>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include <sql.h>
#include <sqlext.h>
#include <sqlite3.h>

namespace tarvio::db {

namespace {

QAtomicInt g_counter;

// Connections still open when the application object goes away are closed then:
// Qt's registry of connections does not outlive it, and process-wide connections
// (the shared one above all) are destroyed later still.
QMutex g_liveMutex;
QSet<Connection*>& liveConnections() {
    static QSet<Connection*> s;
    return s;
}
bool g_postRoutineAdded = false;
bool g_exitHandlerAdded = false;

void closeLiveConnections() {
    QList<Connection*> all;
    {
        QMutexLocker lock(&g_liveMutex);
        all = liveConnections().values();
    }
    for (Connection* c : all)
        c->close();
}

void registerLive(Connection* c) {
    QMutexLocker lock(&g_liveMutex);
    liveConnections().insert(c);
    if (!g_postRoutineAdded && QCoreApplication::instance()) {
        qAddPostRoutine(closeLiveConnections);
        g_postRoutineAdded = true;
    }
    // exit() from inside the event loop (the display went away) skips the
    // application's destruction; the static unique_ptrs holding connections would
    // then be destroyed after Qt SQL's own registry. Registered after the driver's
    // first addDatabase, this runs before that registry is gone.
    if (!g_exitHandlerAdded) {
        std::atexit(closeLiveConnections);
        g_exitHandlerAdded = true;
    }
}

void unregisterLive(Connection* c) {
    QMutexLocker lock(&g_liveMutex);
    liveConnections().remove(c);
}

// The columns of each open SQLite connection, for the translator; read again whenever
// the file's schema changed (by this connection or any other).
struct SqliteSchema {
    int version = -1;
    SqlCatalog catalog;
};
QMutex g_schemaMutex;
QHash<QString, SqliteSchema>& sqliteSchemas() {
    static QHash<QString, SqliteSchema> s;
    return s;
}

int schemaVersion(sqlite3_stmt* s) {
    int v = -1;
    if (s && sqlite3_step(s) == SQLITE_ROW)
        v = sqlite3_column_int(s, 0);
    if (s)
        sqlite3_reset(s);
    return v;
}

SqlCatalog sqliteCatalog(const QString& connection, sqlite3* handle, int version) {
    QMutexLocker lock(&g_schemaMutex);
    SqliteSchema& schema = sqliteSchemas()[connection];
    if (handle && (version < 0 || version != schema.version)) {
        schema.catalog = SqlCatalog::fromSqlite(handle);
        schema.version = version;
    }
    return schema.catalog;
}

void forgetSqliteSchema(const QString& connection) {
    QMutexLocker lock(&g_schemaMutex);
    sqliteSchemas().remove(connection);
}

// After a statement gave up on a lock, the next ones wait this long until one
// gets through: a screen of four lists then says so after one wait, not four.
constexpr int kLockedOutWaitMs = 250;
// Prepared statements kept per connection; past this the cache starts again.
constexpr int kMaxStatements = 256;

struct WaitHooks {
    std::function<void()> begin;
    std::function<void()> end;
};
WaitHooks& waitHooks() {
    static WaitHooks h;
    return h;
}

QString errorText(const QSqlError& e) {
    QString t = e.databaseText().trimmed();
    if (t.isEmpty())
        t = e.driverText().trimmed();
    if (t.isEmpty())
        t = e.text().trimmed();
    return t;
}

// SQLite keeps dates as "yyyy-MM-dd HH:mm:ss" text; bind them that way so that
// comparisons with stored values and with getdate() agree.
QVariant sqliteBindValue(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::QDate: {
        const QDate d = v.toDate();
        return d.isValid() ? QVariant(d.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00"))
                           : QVariant(QMetaType(QMetaType::QString));
    }
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        return dt.isValid() ? QVariant(dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                            : QVariant(QMetaType(QMetaType::QString));
    }
    case QMetaType::Bool:
        return QVariant(v.toBool() ? 1 : 0);
    default:
        return v;
    }
}

// SQL Server gives an unaliased expression no column name; SQLite names it after
// its text. Screens look at names (a "Data" in the name means a date), so the
// expression text must not leak into them.
QString sqliteFieldName(const QString& name) {
    for (QChar c : name)
        if (c == '(' || c == '\'' || c == '+' || c == '*' || c == '/' || c == '|')
            return {};
    return name;
}

// The SQLite ODBC driver names a column after the text that follows its last dot,
// so "convert(varchar, t.Data, 103)" comes as "Data, 30, 103)": an expression all
// the same, and nameless as on the embedded path.
QString sqliteOdbcFieldName(const QString& name) {
    return name.contains(QLatin1Char(')')) ? QString() : sqliteFieldName(name);
}

void countOdbcDiagnostics(const QSqlQuery& q, QStringList& into) {
    const QSqlResult* r = q.result();
    if (!r)
        return;
    const QVariant h = r->handle();
    if (!h.isValid() || !h.data())
        return;
    SQLHANDLE stmt = *static_cast<SQLHANDLE const*>(h.constData());
    if (!stmt)
        return;
    for (SQLSMALLINT i = 1;; ++i) {
        SQLCHAR state[6] = {0};
        SQLINTEGER native = 0;
        SQLCHAR text[1024] = {0};
        SQLSMALLINT len = 0;
        const SQLRETURN rc =
            SQLGetDiagRec(SQL_HANDLE_STMT, stmt, i, state, &native, text, sizeof(text), &len);
        if (!SQL_SUCCEEDED(rc))
            break;
        into << QString::fromUtf8(reinterpret_cast<const char*>(text), qMin<int>(len, int(sizeof(text)) - 1));
    }
}

void setOdbcQueryTimeout(const QSqlQuery& q, int seconds) {
    const QSqlResult* r = q.result();
    if (!r || seconds <= 0)
        return;
    const QVariant h = r->handle();
    if (!h.isValid() || !h.data())
        return;
    SQLHANDLE stmt = *static_cast<SQLHANDLE const*>(h.constData());
    if (stmt)
        SQLSetStmtAttr(
            stmt, SQL_ATTR_QUERY_TIMEOUT,
            // ODBC passes an integer attribute in its pointer argument.
            reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(seconds)), // NOLINT(performance-no-int-to-ptr)
            SQL_IS_UINTEGER);
}

// The columns of a result that hold money. A driver that does not know the type
// (SQLite's) gives their values as text; the screens add and format them as numbers.
QVector<bool> odbcMoneyColumns(const QSqlQuery& q, int columns) {
    QVector<bool> money(columns, false);
    const QSqlResult* r = q.result();
    const QVariant h = r ? r->handle() : QVariant();
    if (!h.isValid() || !h.data())
        return money;
    SQLHANDLE stmt = *static_cast<SQLHANDLE const*>(h.constData());
    if (!stmt)
        return money;
    for (int i = 0; i < columns; ++i) {
        SQLCHAR name[128] = {0};
        SQLSMALLINT len = 0;
        if (!SQL_SUCCEEDED(SQLColAttribute(stmt, SQLUSMALLINT(i + 1), SQL_DESC_TYPE_NAME, name, sizeof(name),
                                           &len, nullptr)))
            continue;
        const QString type = QString::fromUtf8(reinterpret_cast<const char*>(name)).trimmed();
        money[i] = type.compare(QLatin1String("money"), Qt::CaseInsensitive) == 0 ||
                   type.compare(QLatin1String("smallmoney"), Qt::CaseInsensitive) == 0;
    }
    return money;
}

// Values as Qt's SQLite driver binds them, dates already in the stored form.
void bindSqlite(sqlite3_stmt* st, int i, const QVariant& v) {
    if (v.isNull()) {
        sqlite3_bind_null(st, i);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        sqlite3_bind_blob(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        return;
    }
    case QMetaType::Int:
    case QMetaType::Bool:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::UChar:
        sqlite3_bind_int(st, i, v.toInt());
        return;
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
        sqlite3_bind_int64(st, i, v.toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(st, i, v.toDouble());
        return;
    case QMetaType::QString: {
        // As UTF-8, the file's own encoding: SQLite converts nothing at each step.
        const QByteArray t = static_cast<const QString*>(v.constData())->toUtf8();
        sqlite3_bind_text(st, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        return;
    }
    default: {
        const QString t = v.toString();
        sqlite3_bind_text16(st, i, t.utf16(), int(t.size() * sizeof(QChar)), SQLITE_TRANSIENT);
        return;
    }
    }
}

QString sqliteError(sqlite3* h) {
    return QString::fromUtf8(sqlite3_errmsg(h));
}

bool isLockCode(int rc) {
    rc &= 0xff;
    return rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
}

// A column's name as the screens read it: SQLite names an unaliased expression
// after its text, and a qualified column after itself.
QString sqliteColumnName(const char* raw) {
    QString name = QString::fromUtf8(raw);
    name.remove(QLatin1Char('"'));
    name = sqliteFieldName(name);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 ? name.mid(dot + 1) : name;
}

// The handle the SQLite ODBC driver opens, caught as it opens: the driver and this
// program share one SQLite library, so the program's functions go onto it as onto
// a file opened directly.
thread_local sqlite3* t_openedByDriver = nullptr;

// The -wal and -shm files SQLite makes take the database's mode of that moment. Made
// while the database could not be written (a read-only spell), they stay read-only
// after it is writable again, and every write then fails. Their owner gives them the
// database's own mode back; the first one that stays read-only is returned.
QString repairSideFiles(const QString& path) {
    const QByteArray db = QFile::encodeName(path);
    struct stat dbInfo {};
    if (::stat(db.constData(), &dbInfo) != 0 || ::access(db.constData(), W_OK) != 0)
        return {}; // the database itself is read-only: said as such
    for (const char* suffix : {"-wal", "-shm"}) {
        const QByteArray side = db + suffix;
        struct stat info {};
        if (::lstat(side.constData(), &info) != 0 || !S_ISREG(info.st_mode) ||
            ::access(side.constData(), W_OK) == 0)
            continue;
        if (info.st_uid == ::geteuid())
            ::chmod(side.constData(), dbInfo.st_mode & 0666);
        if (::access(side.constData(), W_OK) != 0)
            return QFile::decodeName(side);
    }
    return {};
}

int onDriverOpen(sqlite3* handle, const char**, const sqlite3_api_routines*) {
    t_openedByDriver = handle;
    return registerSqliteFunctions(handle) ? SQLITE_OK : SQLITE_ERROR;
}

} // namespace

void setWaitHooks(std::function<void()> begin, std::function<void()> end) {
    waitHooks() = {std::move(begin), std::move(end)};
}

Connection::Connection() : m_name(QStringLiteral("tarvio-%1").arg(g_counter.fetchAndAddOrdered(1))) {}

Connection::~Connection() {
    if (m_registered)
        close();
}

void Connection::setProvider(const QString& provider) {
    m_provider = provider;
}

void Connection::setProperty(const QString& name, const QString& value) {
    m_properties.insert(name.trimmed().toLower(), value);
}

QString Connection::property(const QString& name) const {
    return m_properties.value(name.trimmed().toLower());
}

QSqlDatabase Connection::database() const {
    return QSqlDatabase::database(m_name, false);
}

bool Connection::isOpen() const {
    return m_registered && m_dialect != Dialect::None && database().isOpen();
}

void Connection::forgetStatements() {
    for (sqlite3_stmt* st : std::as_const(m_statements))
        sqlite3_finalize(st);
    m_statements.clear();
    if (m_schemaVersion)
        sqlite3_finalize(m_schemaVersion);
    m_schemaVersion = nullptr;
}

void Connection::close() {
    forgetStatements();
    endWait();
    m_handle = nullptr;
    m_inTransaction = false;
    m_lockedOut = false;
    if (m_registered && QSqlDatabase::contains(m_name)) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    forgetSqliteSchema(m_name);
    if (m_registered) {
        unregisterLive(this);
        m_registered = false;
    }
    m_dialect = Dialect::None;
    m_odbc = false;
    m_description.clear();
    m_readOnlySideFile.clear();
}

void Connection::open() {
    m_errors.clear();
    if (isSqlServerProvider(m_provider)) {
        const ConnectionTarget t = mapSqlOleDb(m_properties, m_commandTimeout, installedOdbcDrivers());
        if (t.kind != ConnectionTarget::Odbc) {
            m_errors << t.error;
            throw DbError(t.error);
        }
        openOdbc(t.odbcString, Dialect::SqlServer);
        return;
    }
    if (isJetProvider(m_provider)) {
        openSqlite(normalizeWindowsPath(property(QStringLiteral("Data Source"))), false);
        return;
    }
    const QString e = QStringLiteral("Provedor não encontrado: %1.").arg(m_provider);
    m_errors << e;
    throw DbError(e);
}

void Connection::open(const QString& connectionString) {
    m_errors.clear();
    const ConnectionTarget t = mapConnectionString(connectionString);
    switch (t.kind) {
    case ConnectionTarget::SqliteFile:
        openSqlite(t.path, false);
        return;
    case ConnectionTarget::Odbc:
        openOdbc(t.odbcString, t.sqlServer ? Dialect::SqlServer
                               : connectionString.contains(QLatin1String("Oracle"), Qt::CaseInsensitive)
                                   ? Dialect::Oracle
                                   : Dialect::SqlServer);
        return;
    case ConnectionTarget::Invalid:
        break;
    }
    m_errors << t.error;
    throw DbError(t.error);
}

void Connection::openSqliteFile(const QString& path, bool create) {
    m_errors.clear();
    openSqlite(path, create);
}

void Connection::openSqlite(const QString& path, bool create) {
    close();
    const QFileInfo info(path);
    if (!create && !info.isFile()) {
        // Never create an empty database in place of the configured one.
        const QString e = QStringLiteral("Não foi possível localizar o arquivo '%1'.").arg(path);
        m_errors << e;
        throw DbError(e);
    }
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE"))) {
        const QString e = QStringLiteral("O driver SQLite do Qt não está instalado.");
        m_errors << e;
        throw DbError(e);
    }
    m_readOnlySideFile = repairSideFiles(path);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        m_registered = true;
        registerLive(this);
        db.setDatabaseName(path);
        if (!db.open()) {
            const QString e = errorText(db.lastError());
            m_errors << e;
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_name);
            m_registered = false;
            unregisterLive(this);
            throw DbError(e);
        }
        const QVariant h = db.driver()->handle();
        sqlite3* handle = nullptr;
        if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0)
            handle = *static_cast<sqlite3* const*>(h.constData());
        if (!handle || !registerSqliteFunctions(handle)) {
            const QString e = QStringLiteral("Não foi possível preparar o banco SQLite '%1'.").arg(path);
            m_errors << e;
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_name);
            m_registered = false;
            unregisterLive(this);
            throw DbError(e);
        }
        // A file that is not a database only shows it on the first read.
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("select count(*) from sqlite_master")) ||
            !q.exec(QStringLiteral("PRAGMA journal_mode=WAL")) ||
            // A saved outcome survives a power loss: every commit reaches the disk.
            !q.exec(QStringLiteral("PRAGMA synchronous=FULL")) ||
            // Room for a long list's sort in memory: with the default 2 MB an ordered
            // 100 000-row list spills to temporary files.
            !q.exec(QStringLiteral("PRAGMA cache_size=-16384"))) {
            const QString e = errorText(q.lastError());
            m_errors << e;
            q = QSqlQuery();
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_name);
            m_registered = false;
            unregisterLive(this);
            throw DbError(e);
        }
        m_handle = handle;
        // In a folder its group shares the -wal and -shm files outlive the last close:
        // a user who may write the database but not add files beside it (the program
        // folder) opens it all the same.
        if (isGroupSharedFolderOf(path)) {
            int keep = 1;
            sqlite3_file_control(handle, "main", SQLITE_FCNTL_PERSIST_WAL, &keep);
        }
        // Our own wait for a file held by another program: bounded, and seen.
        sqlite3_busy_handler(handle, &Connection::onBusy, this);
        sqlite3_prepare_v2(handle, "PRAGMA schema_version", -1, &m_schemaVersion, nullptr);
    }
    ++m_openSerial;
    m_dialect = Dialect::Sqlite;
    m_description = QStringLiteral("SQLite: %1").arg(path);
}

void Connection::openOdbcSqlite(const QString& odbcString) {
    m_errors.clear();
    openOdbc(odbcString, Dialect::Sqlite, true);
}

void Connection::openOdbc(const QString& odbcString, Dialect dialect, bool sqliteDriver) {
    close();
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC"))) {
        const QString e = QStringLiteral("O driver ODBC do Qt não está instalado.");
        m_errors << e;
        throw DbError(e);
    }
    const auto pairs = parseConnectionString(odbcString);
    QString driver;
    for (const auto& kv : pairs)
        if (kv.first.compare(QLatin1String("DRIVER"), Qt::CaseInsensitive) == 0)
            driver = kv.second;
    if (!driver.isEmpty() && !installedOdbcDrivers().contains(driver, Qt::CaseInsensitive)) {
        const QString e = QStringLiteral("O driver ODBC '%1' não está instalado.").arg(driver);
        m_errors << e;
        throw DbError(e);
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), m_name);
        m_registered = true;
        registerLive(this);
        db.setDatabaseName(odbcString);
        if (m_loginTimeout > 0)
            db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(m_loginTimeout));
        if (sqliteDriver) {
            t_openedByDriver = nullptr;
            sqlite3_auto_extension(reinterpret_cast<void (*)()>(&onDriverOpen));
        }
        const bool opened = db.open();
        if (sqliteDriver)
            sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&onDriverOpen));
        if (!opened || (sqliteDriver && !t_openedByDriver)) {
            const QString e = opened ? QStringLiteral("O driver ODBC não abriu um banco SQLite.")
                                     : errorText(db.lastError());
            m_errors << e;
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_name);
            m_registered = false;
            unregisterLive(this);
            throw DbError(e);
        }
    }
    if (sqliteDriver) {
        // Only to know the file's tables for the translator; statements go through ODBC.
        m_handle = t_openedByDriver;
        t_openedByDriver = nullptr;
        sqlite3_prepare_v2(m_handle, "PRAGMA schema_version", -1, &m_schemaVersion, nullptr);
    }
    ++m_openSerial;
    m_dialect = dialect;
    m_odbc = true;
    m_description = QStringLiteral("ODBC: %1").arg(driver);
}

Recordset Connection::execute(const QString& sql, const QVariantList& params) {
    m_errors.clear();
    m_rowsAffected = -1;
    if (!isOpen()) {
        const QString e = QStringLiteral("A operação não é permitida quando o objeto está fechado.");
        m_errors << e;
        throw DbError(e, sql);
    }
    if (m_dialect != Dialect::Sqlite)
        return runOne(sql, params);

    const SqlCatalog catalog = sqliteCatalog(m_name, m_handle, schemaVersion(m_schemaVersion));
    const Translation t = TsqlTranslator::shared().translate(sql, &catalog);
    if (!t.ok()) {
        m_errors << t.error;
        throw DbError(t.error, sql);
    }
    Recordset result;
    qsizetype next = 0;
    for (const TranslatedStatement& s : t.statements) {
        const QVariantList mine = params.mid(next, s.parameterCount);
        next += s.parameterCount;
        if (s.optional) {
            try {
                m_odbc ? runOne(s.sql, mine) : runSqlite(s.sql, mine);
            } catch (const DbError&) {
                m_errors.clear(); // housekeeping only; its failure is not the statement's
            }
            continue;
        }
        Recordset r = m_odbc ? runOne(s.sql, mine) : runSqlite(s.sql, mine);
        if (r.fieldCount() > 0 || t.statements.size() == 1)
            result = std::move(r);
    }
    return result;
}

QStringList Connection::declaredTypes(const QString& sql) {
    QStringList out;
    if (!isOpen() || m_dialect != Dialect::Sqlite || m_odbc)
        return out;
    const SqlCatalog catalog = sqliteCatalog(m_name, m_handle, schemaVersion(m_schemaVersion));
    const Translation t = TsqlTranslator::shared().translate(sql, &catalog);
    if (!t.ok())
        throw DbError(t.error, sql);
    for (const TranslatedStatement& s : t.statements) {
        if (s.optional)
            continue;
        sqlite3_stmt* st = prepared(s.sql);
        if (!st || sqlite3_column_count(st) == 0)
            continue;
        out.clear();
        for (int i = 0; i < sqlite3_column_count(st); ++i) {
            const char* d = sqlite3_column_decltype(st, i);
            out << (d ? QString::fromUtf8(d) : QString());
        }
    }
    return out;
}

PreparedStatement Connection::prepare(const QString& sql) {
    m_errors.clear();
    if (!isOpen()) {
        const QString e = QStringLiteral("A operação não é permitida quando o objeto está fechado.");
        m_errors << e;
        throw DbError(e, sql);
    }
    PreparedStatement p;
    p.m_conn = this;
    p.m_serial = m_openSerial;
    p.m_text = sql;
    p.m_sql = sql;
    if (m_dialect == Dialect::Sqlite) {
        const SqlCatalog catalog = sqliteCatalog(m_name, m_handle, schemaVersion(m_schemaVersion));
        const Translation t = TsqlTranslator::shared().translate(sql, &catalog);
        if (!t.ok()) {
            m_errors << t.error;
            throw DbError(t.error, sql);
        }
        if (t.statements.size() != 1 || t.statements.first().optional) {
            p.m_whole = true;
            return p;
        }
        p.m_sql = t.statements.first().sql;
        if (!m_odbc) {
            prepared(p.m_sql); // its faults now, not on the first row
            return p;
        }
    }
    p.m_query = std::make_unique<QSqlQuery>(database());
    p.m_query->setForwardOnly(true);
    if (!p.m_query->prepare(p.m_sql)) {
        const QString e = errorText(p.m_query->lastError());
        m_errors << e;
        throw DbError(e, sql);
    }
    setOdbcQueryTimeout(*p.m_query, m_commandTimeout);
    return p;
}

PreparedStatement::PreparedStatement(PreparedStatement&&) noexcept = default;
PreparedStatement& PreparedStatement::operator=(PreparedStatement&&) noexcept = default;
PreparedStatement::~PreparedStatement() = default;

void PreparedStatement::execute(const QVariantList& params) {
    if (!m_conn || !m_conn->isOpen() || m_conn->m_openSerial != m_serial) {
        const QString e = QStringLiteral("A operação não é permitida quando o objeto está fechado.");
        if (m_conn) {
            m_conn->m_errors = QStringList{e};
            m_conn->m_rowsAffected = -1;
        }
        throw DbError(e, m_text);
    }
    Connection& c = *m_conn;
    if (m_whole) {
        c.execute(m_text, params);
        return;
    }
    c.m_errors.clear();
    c.m_rowsAffected = -1;
    if (!m_query) {
        // The statement stays in the connection's cache under its text.
        c.runSqlite(m_sql, params);
        return;
    }
    for (int i = 0; i < params.size(); ++i)
        m_query->bindValue(i, params.at(i));
    if (!m_query->exec()) {
        const QString e = errorText(m_query->lastError());
        c.m_errors << e;
        throw DbError(e, m_text);
    }
    countOdbcDiagnostics(*m_query, c.m_errors);
    c.m_rowsAffected = m_query->numRowsAffected();
}

Recordset Connection::executeUnsynced(const QString& sql, const QVariantList& params) {
    // Inside a transaction the statement's rows go with the transaction's own commit.
    if (m_dialect != Dialect::Sqlite || m_odbc || !m_handle || !sqlite3_get_autocommit(m_handle))
        return execute(sql, params);
    int level = -1;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(m_handle, "PRAGMA synchronous", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        level = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    if (level <= 1) // already not waiting for the disk, or unknown
        return execute(sql, params);
    // The setting belongs to the connection: it is put back for every other commit.
    struct Synced {
        sqlite3* h;
        QByteArray back;
        ~Synced() { sqlite3_exec(h, back.constData(), nullptr, nullptr, nullptr); }
    } restore{m_handle, "PRAGMA synchronous=" + QByteArray::number(level)};
    sqlite3_exec(m_handle, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    return execute(sql, params);
}

// The ODBC path, for a server or for SQLite through its driver.
Recordset Connection::runOne(const QString& sql, const QVariantList& params) {
    QSqlDatabase db = database();
    QSqlQuery q(db);
    q.setForwardOnly(true); // no row cache: rows are copied once into the Recordset
    if (!q.prepare(sql)) {
        const QString e = errorText(q.lastError());
        m_errors << e;
        throw DbError(e, sql);
    }
    const bool sqlite = m_dialect == Dialect::Sqlite;
    setOdbcQueryTimeout(q, m_commandTimeout);
    // Typed values as a server takes them; the SQLite driver stores them in the
    // file's own date form.
    for (int i = 0; i < params.size(); ++i)
        q.bindValue(i, params.at(i));
    if (!q.exec()) {
        const QString e = errorText(q.lastError());
        m_errors << e;
        throw DbError(e, sql);
    }
    countOdbcDiagnostics(q, m_errors);

    if (!q.isSelect()) {
        m_rowsAffected = q.numRowsAffected();
        return Recordset();
    }
    const QSqlRecord rec = q.record();
    QStringList names;
    names.reserve(rec.count());
    for (int i = 0; i < rec.count(); ++i)
        names << (sqlite ? sqliteOdbcFieldName(rec.fieldName(i)) : rec.fieldName(i));
    QVector<QVector<QVariant>> rows;
    const int n = rec.count();
    const QVector<bool> money = odbcMoneyColumns(q, n);
    while (q.next()) {
        QVector<QVariant> row;
        row.reserve(n);
        for (int i = 0; i < n; ++i) {
            QVariant v = q.value(i);
            if (money.at(i) && !v.isNull() && v.typeId() == QMetaType::QString)
                v = QVariant(QLocale::c().toDouble(v.toString().trimmed()));
            row.append(std::move(v));
        }
        rows.append(std::move(row));
    }
    if (q.lastError().isValid()) {
        const QString e = errorText(q.lastError());
        m_errors << e;
        throw DbError(e, sql);
    }
    return Recordset(std::move(names), std::move(rows));
}

} // namespace tarvio::db

namespace tarvio::db {

int Connection::onBusy(void* self, int count) {
    auto* c = static_cast<Connection*>(self);
    if (c->m_lockWaitMs <= 0)
        return 0;
    if (count == 0) {
        c->m_waited.start();
        if (!c->m_waiting) {
            c->m_waiting = true;
            if (waitHooks().begin)
                waitHooks().begin();
        }
    }
    const int limit = c->m_lockedOut ? qMin(kLockedOutWaitMs, c->m_lockWaitMs) : c->m_lockWaitMs;
    if (c->m_waited.elapsed() >= limit)
        return 0;
    // Short sleeps first: most locks are another program's single write.
    sqlite3_sleep(qMin(2 + count * 2, 50));
    return 1;
}

void Connection::endWait() {
    if (!m_waiting)
        return;
    m_waiting = false;
    if (waitHooks().end)
        waitHooks().end();
}

sqlite3_stmt* Connection::prepared(const QString& sql) {
    if (sqlite3_stmt* st = m_statements.value(sql))
        return st;
    sqlite3_stmt* st = nullptr;
    const char* tail = nullptr;
    const QByteArray text = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(m_handle, text.constData(), int(text.size()), &st, &tail);
    if (rc != SQLITE_OK) {
        const QString e = sqliteError(m_handle);
        sqlite3_finalize(st);
        endWait();
        m_errors << e;
        throw DbError(e, sql, isLockCode(rc));
    }
    if (tail && !QByteArray(tail).trimmed().isEmpty()) {
        sqlite3_finalize(st);
        const QString e = QStringLiteral("Unable to execute multiple statements at a time");
        m_errors << e;
        throw DbError(e, sql);
    }
    if (!st) // blank or a comment only
        return nullptr;
    if (m_statements.size() >= kMaxStatements) {
        for (sqlite3_stmt* old : std::as_const(m_statements))
            sqlite3_finalize(old);
        m_statements.clear();
    }
    m_statements.insert(sql, st);
    return st;
}

// The SQLite path: the statement prepared once per text on the handle Qt holds,
// its rows read straight into the result set.
Recordset Connection::runSqlite(const QString& sql, const QVariantList& params) {
    sqlite3_stmt* st = prepared(sql);
    if (!st)
        return Recordset();
    const int wanted = sqlite3_bind_parameter_count(st);
    // Texts as UTF-8, the file's own encoding, in this call's own buffer: bound where
    // they lie until the statement has run, SQLite neither copies nor converts them.
    qsizetype bytes = 0;
    for (int i = 0; i < params.size() && i < wanted; ++i)
        if (params.at(i).typeId() == QMetaType::QString)
            bytes += 3 * static_cast<const QString*>(params.at(i).constData())->size();
    QVarLengthArray<char, 4096> textos(bytes + 1);
    // Whatever happens below, the statement is left reset and unbound for its next use
    // (before the texts it was given go).
    struct Reset {
        sqlite3_stmt* st;
        ~Reset() {
            sqlite3_reset(st);
            sqlite3_clear_bindings(st);
        }
    } reset{st};
    char* livre = textos.data();
    for (int i = 0; i < params.size() && i < wanted; ++i) {
        const QVariant& p = params.at(i);
        if (p.typeId() == QMetaType::QString && !p.isNull()) {
            char* fim = QStringEncoder(QStringEncoder::Utf8)
                            .appendToBuffer(livre, *static_cast<const QString*>(p.constData()));
            sqlite3_bind_text(st, i + 1, livre, int(fim - livre), SQLITE_STATIC);
            livre = fim;
        } else {
            bindSqlite(st, i + 1, sqliteBindValue(p));
        }
    }

    const int n = sqlite3_column_count(st);
    RecordsetBuilder cells;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        for (int i = 0; i < n; ++i) {
            // One call a value instead of one for its type and two for its text: on a
            // long list those calls cost as much as copying the values. The value is
            // read at once, on this connection's own thread, as the call allows.
            sqlite3_value* v = sqlite3_column_value(st, i);
            switch (sqlite3_value_type(v)) {
            case SQLITE_INTEGER:
                cells.addInteger(sqlite3_value_int64(v));
                break;
            case SQLITE_FLOAT:
                cells.addReal(sqlite3_value_double(v));
                break;
            case SQLITE_NULL:
                cells.addNull();
                break;
            case SQLITE_BLOB:
                cells.addValue(QVariant(
                    QByteArray(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v))));
                break;
            default: {
                const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
                cells.addUtf8(t, sqlite3_value_bytes(v));
                break;
            }
            }
        }
    }
    endWait();
    if (rc != SQLITE_DONE) {
        const bool locked = isLockCode(rc);
        if (m_lockWaitMs > 0) // a statement that would not wait tells nothing of the lock
            m_lockedOut = locked;
        const QString e = sqliteError(m_handle);
        m_errors << e;
        throw DbError(e, sql, locked);
    }
    m_lockedOut = false;
    if (n == 0) {
        m_rowsAffected = sqlite3_changes(m_handle);
        return Recordset();
    }
    QStringList names;
    names.reserve(n);
    for (int i = 0; i < n; ++i)
        names << sqliteColumnName(sqlite3_column_name(st, i));
    return cells.take(std::move(names));
}

bool Connection::transactionStep(const char* sqliteText, bool (QSqlDatabase::*odbc)(), bool opening) {
    m_errors.clear();
    if (!isOpen()) {
        m_errors << QStringLiteral("A operação não é permitida quando o objeto está fechado.");
        return false;
    }
    if (m_dialect == Dialect::Sqlite && !m_odbc) {
        try {
            runSqlite(QString::fromLatin1(sqliteText), {});
        } catch (const DbError&) {
            if (!opening && sqlite3_get_autocommit(m_handle))
                m_inTransaction = false; // the database already ended it
            return false;
        }
    } else {
        QSqlDatabase db = database();
        if (!(db.*odbc)()) {
            m_errors << errorText(db.lastError());
            return false;
        }
    }
    m_inTransaction = opening;
    return true;
}

bool Connection::inTransaction() const {
    if (m_dialect == Dialect::Sqlite && !m_odbc && m_handle)
        return !sqlite3_get_autocommit(m_handle);
    return m_inTransaction;
}

bool Connection::beginTransaction() {
    // Every transaction of the system writes. A deferred BEGIN that reads first holds
    // a snapshot that another program's commit makes stale, and its first write then
    // fails at once, busy wait or not; taking the write lock at the start makes it
    // wait as any statement does.
    return transactionStep("BEGIN IMMEDIATE", &QSqlDatabase::transaction, true);
}

bool Connection::commitTransaction() {
    return transactionStep("COMMIT", &QSqlDatabase::commit, false);
}

bool Connection::rollbackTransaction() {
    return transactionStep("ROLLBACK", &QSqlDatabase::rollback, false);
}

QString connectionFailureReason(const QString& driverText) {
    struct Sentido {
        QStringList sinais; // any of them, ignoring case
        const char* motivo;
    };
    // Checked in this order: a missing database also says the login failed.
    static const QList<Sentido> sentidos = {
        {{QStringLiteral("não está instalado"), QStringLiteral("Data source name not found"),
          QStringLiteral("Can't open lib")},
         "O driver de banco de dados não está instalado neste computador."},
        {{QStringLiteral("Cannot open database")},
         "O banco de dados informado não existe no servidor, ou o usuário não tem acesso a ele."},
        {{QStringLiteral("Login failed"), QStringLiteral("Login incorrect"), QStringLiteral("28000")},
         "O servidor recusou o usuário ou a senha."},
        {{QStringLiteral("Unknown host"), QStringLiteral("host machine name"), QStringLiteral("Servername"),
          QStringLiteral("No such host"), QStringLiteral("not known")},
         "O nome do servidor não foi encontrado na rede."},
        {{QStringLiteral("certificate"), QStringLiteral("SSL"), QStringLiteral("TLS")},
         "O servidor respondeu, mas seu certificado de segurança não foi aceito."},
        {{QStringLiteral("unavailable or does not exist"), QStringLiteral("Unable to connect"),
          QStringLiteral("timeout expired"), QStringLiteral("Timed out"), QStringLiteral("TCP Provider"),
          QStringLiteral("network-related"), QStringLiteral("connection failed"),
          QStringLiteral("Connection refused"), QStringLiteral("Unexpected EOF")},
         "O servidor não respondeu: verifique o nome, a porta e se ele está ligado e acessível pela rede."},
        {{QStringLiteral("Nenhum driver ODBC")},
         "O driver de banco de dados não está instalado neste computador."},
        {{QStringLiteral("unable to open database file"), QStringLiteral("arquivo")},
         "O arquivo de banco de dados não foi encontrado ou não pôde ser aberto."},
    };
    const QString texto = driverText.simplified();
    QString motivo;
    for (const Sentido& s : sentidos) {
        for (const QString& sinal : s.sinais)
            if (texto.contains(sinal, Qt::CaseInsensitive)) {
                motivo = QString::fromUtf8(s.motivo);
                break;
            }
        if (!motivo.isEmpty())
            break;
    }
    if (texto.isEmpty())
        return motivo;
    const QString detalhe = QStringLiteral("Detalhe: %1").arg(texto);
    return motivo.isEmpty() ? detalhe : motivo + QStringLiteral("\n\n") + detalhe;
}

} // namespace tarvio::db
