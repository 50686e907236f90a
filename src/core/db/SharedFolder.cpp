#include "core/db/SharedFolder.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QStringList>
#include <sys/stat.h>

namespace tarvio::db {

bool isGroupShared(const QString& folder) {
    struct stat st {};
    return ::stat(QFile::encodeName(folder).constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
           (st.st_mode & S_ISGID) != 0;
}

bool isGroupSharedFolderOf(const QString& path) {
    return isGroupShared(QFileInfo(path).absolutePath());
}

void giveToGroup(QFileDevice& file) {
    if (file.handle() >= 0 && isGroupSharedFolderOf(file.fileName()))
        ::fchmod(file.handle(), 0660);
}

void giveToGroup(const QString& path) {
    if (isGroupSharedFolderOf(path))
        ::chmod(QFile::encodeName(path).constData(), 0660);
}

bool makeFolder(const QString& folder) {
    const QString wanted = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    QStringList missing;
    for (QString f = wanted; !f.isEmpty() && !QFileInfo::exists(f); f = QFileInfo(f).path()) {
        missing.prepend(f);
        if (QFileInfo(f).path() == f)
            break;
    }
    if (!QDir().mkpath(wanted))
        return false;
    for (const QString& f : missing)
        if (isGroupSharedFolderOf(f))
            ::chmod(QFile::encodeName(f).constData(), 02770);
    return true;
}

} // namespace tarvio::db
