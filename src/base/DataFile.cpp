#include "base/DataFile.h"

#include "base/RuntimeErrors.h"
#include "base/SaveProblems.h"
#include "base/Settings.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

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

// A failure of `file`: its runtime error, and in `why` what the system said (errno, taken
// right after the failing call) or, without that, what Qt made of it.
qint32 failure(const QFileDevice &file, bool opening, int systemError, QString *why) {
    if (why) {
        if (systemError != 0)
            *why = WriteProblemText(systemError);
        else if (file.error() == QFileDevice::PermissionsError)
            *why = WriteProblemText(EACCES);
        else if (file.error() == QFileDevice::ResourceError)
            *why = WriteProblemText(ENOSPC);
        else
            *why = file.errorString();
    }
    return fileError(file, opening);
}

// A data file's name without its folder (an empty data folder) would be taken from the
// current directory, wherever the program was started.
bool inKnownFolder(const QString &path) {
    return !path.isEmpty() && QDir::isAbsolutePath(path);
}

qint32 replaceFile(const QString &path, const QByteArray &bytes, bool ownerOnly, QString *why) {
    if (!inKnownFolder(path))
        return RuntimeError::PathNotFound;
    QSaveFile file(path);
    errno = 0;
    bool opened = false;
    if (ownerOnly) {
        // The save file makes a new file's temporary with the umask's permissions.
        const OwnerOnlyCreation creation;
        opened = file.open(QIODevice::WriteOnly);
    } else {
        opened = file.open(QIODevice::WriteOnly);
    }
    if (!opened)
        return failure(file, true, errno, why);
    // Before the first byte: an existing file's permissions are given to its replacement.
    errno = 0;
    if (ownerOnly && !file.setPermissions(DataFilePermissions)) {
        const int systemError = errno;
        file.cancelWriting();
        return failure(file, true, systemError, why);
    }
    // commit() renames even when its own final flush failed (a full disk leaves a truncated
    // file in place of the old one), so the flush is checked before it.
    errno = 0;
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const int systemError = errno;
        const qint32 error = failure(file, false, systemError, why);
        file.cancelWriting();
        return error;
    }
    errno = 0;
    if (!file.commit())
        return failure(file, false, errno, why);
    return 0;
}

// Tells the settings' report of a file of the data folder that could not be written; without
// a data folder nothing was written and there is nothing to tell.
qint32 told(const ClientSettings &settings, const QString &path, qint32 error, const QString &why) {
    if (error != 0 && settings.SaveReport && inKnownFolder(path))
        settings.SaveReport->Report(path, why);
    return error;
}

} // namespace

OwnerOnlyCreation::OwnerOnlyCreation() : m_saved(::umask(077)) {}

OwnerOnlyCreation::~OwnerOnlyCreation() {
    ::umask(mode_t(m_saved));
}

QString WriteProblemText(int systemError) {
    switch (systemError) {
    case ENOSPC:
    case EDQUOT:
        return u"на диске нет места"_s;
    case EFBIG:
        return u"файл больше, чем разрешено записывать"_s;
    case EACCES:
    case EPERM:
        return u"нет прав на запись в папку или файл"_s;
    case EROFS:
        return u"диск доступен только для чтения"_s;
    default:
        return u"ошибка записи: "_s + qt_error_string(systemError);
    }
}

qint32 ReadDataFile(const QString &path, QByteArray &into) {
    if (!inKnownFolder(path))
        return RuntimeError::PathNotFound;
    QFile file(path);
    if (!file.exists()) {
        if (!file.open(QIODevice::WriteOnly, DataFilePermissions))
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

qint32 ReplaceDataFile(const QString &path, const QByteArray &bytes, QString *why) {
    return replaceFile(path, bytes, true, why);
}

qint32 ReplaceExportFile(const QString &path, const QByteArray &bytes) {
    return replaceFile(path, bytes, false, nullptr);
}

qint32 AppendDataFile(const QString &path, const QByteArray &bytes, QString *why) {
    if (!inKnownFolder(path))
        return RuntimeError::PathNotFound;
    QFile file(path);
    errno = 0;
    // Unbuffered: the one write says how far it got.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered,
                   DataFilePermissions))
        return failure(file, true, errno, why);
    // A file an older client made readable by everyone is narrowed as well.
    file.setPermissions(DataFilePermissions);
    const qint64 before = file.size();
    errno = 0;
    if (file.write(bytes) != bytes.size()) {
        const int systemError = errno;
        const qint32 error = failure(file, false, systemError, why);
        file.close();
        QFile::resize(path, before);
        return error;
    }
    return 0;
}

qint32 SaveDataFile(const ClientSettings &settings, const QString &name, const QByteArray &bytes) {
    const QString path = settings.DataFolder + name;
    QString why;
    return told(settings, path, ReplaceDataFile(path, bytes, &why), why);
}

qint32 AppendToDataFile(const ClientSettings &settings, const QString &name,
                        const QByteArray &bytes) {
    const QString path = settings.DataFolder + name;
    QString why;
    return told(settings, path, AppendDataFile(path, bytes, &why), why);
}
