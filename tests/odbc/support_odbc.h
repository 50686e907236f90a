#pragma once

#include <QString>
#include <QStringList>

namespace tarvio::test::odbc {

/// The SQLite ODBC driver's library on this machine; empty when it is not installed.
QString driverLibrary();

/// Registers the SQLite ODBC driver in driver-manager files of the process's own,
/// in a temporary folder, before anything in the process has asked the driver
/// manager (it reads them once). With a trace file, the driver manager writes
/// every call into it. The driver is registered under its own name and under each
/// alias (a SQL Server driver's name, for the provider's mapping). The first call of
/// the process decides. False when the driver is not installed.
bool registerDriver(const QString& trace = {}, const QStringList& aliases = {});

/// The ODBC string for a SQLite file through the registered driver.
QString connectionString(const QString& file);

} // namespace tarvio::test::odbc

#include <ostream>
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

/// Skips the test, saying why, when the SQLite ODBC driver is not installed.
#define TARVIO_REQUIRE_SQLITE_ODBC()                                                                         \
    do {                                                                                                     \
        if (!tarvio::test::odbc::registerDriver())                                                           \
            GTEST_SKIP() << "The SQLite ODBC driver (libsqlite3odbc.so) is not installed.";                  \
    } while (false)
