#pragma once

#include <QString>

// The per-user data folder, with a trailing "/": $GALVOR_HOME when set, otherwise the
// application data location. Created owner-only (0700) when missing. Every data file of the
// client lies here.
QString AppFolder();

// The same folder, absolute, without creating it (for telling the user where it is).
QString AppFolderPath();

// Narrows the data folder to its owner (0700) and every file in it to owner-only where they
// are wider: folders and files an older client made readable by everyone. Only what belongs
// to the user is touched; subfolders, links and a folder others may write to (a shared one,
// such as /tmp) are left as they are.
void MakeOwnerOnly(const QString &folder);
