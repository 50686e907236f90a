#pragma once

#include <QString>

namespace tarvio {

/// The error log "ErroSistema.txt" beside the program. Each record keeps all the
/// earlier ones; the file is rewritten through a temporary file and a rename.
namespace ErrorLog {
/// Writes one record; never fails towards the caller.
void write(const QString& erro, const QString& sub, const QString& janela);
/// Path of the log file (program folder + ErroSistema.txt).
QString path();
} // namespace ErrorLog

} // namespace tarvio
