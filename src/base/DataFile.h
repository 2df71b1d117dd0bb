#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// Whole-file reading and writing of the client's data files, with failures as the runtime
// error numbers the reports show (0 = success). A path that is not absolute is refused: it
// would mean the current directory.

// Reads the whole file, creating it empty when it is missing.
qint32 ReadDataFile(const QString &path, QByteArray &into);

// Replaces the file's content in one piece: the new bytes go to a temporary file that is
// renamed over the old one, so a write that fails half-way (a full disk) leaves the previous
// file as it was.
qint32 ReplaceDataFile(const QString &path, const QByteArray &bytes);
