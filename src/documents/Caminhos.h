#pragma once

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

} // namespace tarvio::documents
