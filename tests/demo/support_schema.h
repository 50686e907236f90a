#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace tarvio::db {
class Connection;
}

namespace tarvio::test {

/// What SQLite itself says about a database: tables, views, columns and indexes.
bool existeObjeto(tarvio::db::Connection& conn, const QString& tipo, const QString& nome);
/// "name type" of every column of a table, in order; types lower-cased without blanks.
QStringList colunasComTipo(tarvio::db::Connection& conn, const QString& tabela);
QStringList nomesDasColunas(tarvio::db::Connection& conn, const QString& tabela);
/// Names of the tables (not views), lower-cased and sorted, less SQLite's own.
QStringList tabelas(tarvio::db::Connection& conn);
/// Indexes as "name on table(columns)", lower-cased and sorted, less SQLite's own.
QStringList indices(tarvio::db::Connection& conn);

/// First field of the first row, as an integer (0 without rows).
int inteiro(tarvio::db::Connection& conn, const QString& sql, const QVariantList& params = {});
/// First field of every row, as text.
QStringList textos(tarvio::db::Connection& conn, const QString& sql, const QVariantList& params = {});

} // namespace tarvio::test

#include <ostream>

// Failures show text, not the bytes of QChar.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
