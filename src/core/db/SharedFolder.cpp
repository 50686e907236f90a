#include "core/db/SharedFolder.h"

#include <QFile>
#include <QFileInfo>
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

} // namespace tarvio::db
