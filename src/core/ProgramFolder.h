#pragma once

#include <QString>

namespace tarvio {

/// The folder the program runs from: its configuration, its error log and, one level
/// up, the folder of the Access-kind database live there. Tests and tools point it
/// at a folder of their own.
QString programFolder();
void setProgramFolder(const QString& folder);

} // namespace tarvio
