#pragma once

#include <QString>
#include <QStringList>

// The per-user data folder, with a trailing "/": $GALVOR_HOME when set, otherwise the
// application data location. Created owner-only (0700) when missing. Every data file of the
// client lies here.
QString AppFolder();

// The same folder, absolute, without creating it (for telling the user where it is).
QString AppFolderPath();

// The names of the files the client keeps in its data folder (a new one goes in this list).
const QStringList &DataFileNames();

// Narrows the data folder to its owner (0700) and the client's own files in it (DataFileNames)
// to owner-only where they are wider: what an older client made readable by everyone. Only
// what belongs to the user is touched; other files (GALVOR_HOME may name a folder that holds
// more than the client's), subfolders, links and a folder others may write to (a shared one,
// such as /tmp) are left as they are.
void MakeOwnerOnly(const QString &folder);
