#pragma once

#include <QString>
#include <QStringList>

namespace tarvio::test {

/// Opens Module1::gobjConexao on a new SQLite file holding the access log and the
/// given tables (statements in the system's dialect).
void openMainDatabase(const QString& path, const QStringList& tsqlStatements);
/// The descricao column of every access-log row, in order.
QStringList accessLog();

} // namespace tarvio::test
