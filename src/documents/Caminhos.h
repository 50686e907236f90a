#pragma once

#include "core/db/SharedFolder.h"

#include <QDir>
#include <QStandardPaths>
#include <QString>

// Folders and files may be configured in the program's Windows spelling ("C:\...\",
// ".\x"); only the separator matters here.
namespace tarvio::documents {

inline QString folderPath(const QString& folder) {
    QString f = folder;
    f.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (f.size() > 1 && f.endsWith(QLatin1Char('/')))
        f.chop(1);
    return f;
}

inline QString joinPath(const QString& folder, const QString& name) {
    const QString f = folderPath(folder);
    return f.isEmpty() ? name : f + QLatin1Char('/') + name;
}

/// Where generated documents go: the PDF folder of the settings or, when none is set,
/// the user's documents folder (the program's folder may not be writable and is not
/// where a user looks). The folder is created when missing.
inline QString documentFolder(const QString& configured) {
    QString f = folderPath(configured.trimmed());
    if (f.isEmpty())
        f = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (f.isEmpty())
        f = QDir::homePath();
    tarvio::db::makeFolder(f);
    return f;
}

} // namespace tarvio::documents
