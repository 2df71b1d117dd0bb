#include "base/DataFile.h"

#include "base/RuntimeErrors.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace {

// The runtime error a file failure shows as.
qint32 fileError(const QFileDevice &file, bool opening) {
    switch (file.error()) {
    case QFileDevice::PermissionsError:
        return RuntimeError::PermissionDenied;
    case QFileDevice::ResourceError:
        return RuntimeError::DiskFull;
    default:
        return opening ? RuntimeError::PathFileAccessError : RuntimeError::DeviceIoError;
    }
}

// A data file's name without its folder (an empty data folder) would be taken from the
// current directory, wherever the program was started.
bool inKnownFolder(const QString &path) {
    return !path.isEmpty() && QDir::isAbsolutePath(path);
}

} // namespace

qint32 ReadDataFile(const QString &path, QByteArray &into) {
    if (!inKnownFolder(path))
        return RuntimeError::PathNotFound;
    QFile file(path);
    if (!file.exists()) {
        if (!file.open(QIODevice::WriteOnly))
            return RuntimeError::PathNotFound;
        file.close();
    }
    if (!file.open(QIODevice::ReadOnly))
        return fileError(file, true);
    into = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return fileError(file, false);
    return 0;
}

qint32 ReplaceDataFile(const QString &path, const QByteArray &bytes) {
    if (!inKnownFolder(path))
        return RuntimeError::PathNotFound;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fileError(file, true);
    // commit() renames even when its own final flush failed (a full disk leaves a truncated
    // file in place of the old one), so the flush is checked before it.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const qint32 error = fileError(file, false);
        file.cancelWriting();
        return error;
    }
    if (!file.commit())
        return fileError(file, false);
    return 0;
}
