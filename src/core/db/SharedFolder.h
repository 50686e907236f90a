#pragma once

#include <QString>

class QFileDevice;

namespace tarvio::db {

/// True for a folder shared by the users of its group: set-group-ID, so that every
/// file made there takes the folder's group (the installed program folder and its
/// database folder). The files the program makes there are given to that group too.
bool isGroupShared(const QString& folder);

/// The same for the folder that holds (or will hold) the file at `path`.
bool isGroupSharedFolderOf(const QString& path);

/// A file the program has just made or rewritten, in a folder its group shares: read and
/// written by the group too (0660), whatever the umask, so that another user of the
/// group can write it again. Elsewhere, and for a file of another owner, nothing changes.
void giveToGroup(QFileDevice& file);
void giveToGroup(const QString& path);

/// Makes the folder (and the ones above it) when missing; a folder made inside a folder
/// its group shares is shared the same way (2770). False when it cannot be made.
bool makeFolder(const QString& folder);

/// The group of a group-shared folder when the user running the program is not one
/// of its members (neither the primary group nor a supplementary one): its name, or
/// its number when it has none. Empty when the folder is not group-shared or the
/// user is in its group.
QString groupTheUserLacks(const QString& folder);

/// The login name of the user running the program.
QString currentUserName();

} // namespace tarvio::db
