#pragma once

#include <QString>

namespace tarvio::db {

/// True for a folder shared by the users of its group: set-group-ID, so that every
/// file made there takes the folder's group (the installed program folder and its
/// database folder). The files the program makes there are given to that group too.
bool isGroupShared(const QString& folder);

/// The same for the folder that holds (or will hold) the file at `path`.
bool isGroupSharedFolderOf(const QString& path);

} // namespace tarvio::db
