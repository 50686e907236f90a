#pragma once

#include <QString>
#include <QStringList>

namespace tarvio::test {

/// Opens Module1::gobjConexao on a new SQLite file holding the access log and the
/// given tables (statements in the system's dialect).
void openMainDatabase(const QString& path, const QStringList& tsqlStatements);
/// The descricao column of every access-log row, in order.
QStringList accessLog();

/// A statement as it stands on the shared SQLite connection, past the translation
/// (a trigger's body).
void executarNoSqlite(const QString& sql);
/// The database refuses every statement of that event ("before insert on T", with its
/// "when" if any) until aceitar(): a save made to fail part-way.
void recusar(const QString& evento);
void aceitar();
/// A transaction left open on the shared connection.
bool transacaoAberta();

} // namespace tarvio::test
