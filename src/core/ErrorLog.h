#pragma once

#include <QString>

namespace tarvio {

/// The error log "ErroSistema.txt" beside the program. Each record is appended to the
/// file in one write, so the earlier records are never rewritten and a crash can at
/// most cut the record being written. Past 10 MB the file is copied into the previous
/// log "ErroSistema.anterior.txt" (replacing the one before) and starts again empty, in
/// place. In a folder its group shares (set-group-ID) a new log file is the group's too.
namespace error_log {
/// The size past which the log starts a new file.
inline constexpr qint64 kTamanhoMaximo = qint64(10) * 1024 * 1024;
/// Writes one record; never fails towards the caller.
void write(const QString& erro, const QString& sub, const QString& janela);
/// Path of the log file (program folder + ErroSistema.txt).
QString path();
/// Path of the previous log file, kept after a roll-over.
QString previousPath();
} // namespace error_log

} // namespace tarvio
