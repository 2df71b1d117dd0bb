#include "base/AppFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr QFileDevice::Permissions ownerAll =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// Removes the group's and others' bits from what the user owns; lstat, so a link is never
// followed to a file elsewhere.
void narrow(const QString &path, bool folder) {
    struct stat st = {};
    const QByteArray name = QFile::encodeName(path);
    if (::lstat(name.constData(), &st) != 0 || st.st_uid != ::geteuid())
        return;
    if (folder ? !S_ISDIR(st.st_mode) : !S_ISREG(st.st_mode))
        return;
    if ((st.st_mode & (S_IRWXG | S_IRWXO)) == 0)
        return;
    ::chmod(name.constData(), st.st_mode & S_IRWXU);
}

} // namespace

const QStringList &DataFileNames() {
    static const QStringList names = {
        QStringLiteral("settings.ini"),
        QStringLiteral("Maplist.txt"),
        QStringLiteral("StarInfoList.txt"),
        QStringLiteral("MessageList.txt"),
        QStringLiteral("Cmplist.txt"),
        QStringLiteral("Buildlist.txt"),
        QStringLiteral("GlvLog.txt"),
        QStringLiteral("history.sqlite"),
        QStringLiteral("history.sqlite-wal"),
        QStringLiteral("history.sqlite-shm"),
        QStringLiteral("history.sqlite-journal"),
        QStringLiteral("galvor-client.lock"),
    };
    return names;
}

QString AppFolderPath() {
    QString folder = qEnvironmentVariable("GALVOR_HOME");
    if (folder.isEmpty()) {
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                 QStringLiteral("/galvor-client");
    }
    // A relative folder would follow the current directory, which is wherever the client
    // happened to be started.
    folder = QDir(folder).absolutePath();
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

QString AppFolder() {
    const QString folder = AppFolderPath();
    if (!QFileInfo::exists(folder)) {
        // The folders above it are the desktop's and keep its usual permissions.
        QDir().mkpath(QFileInfo(folder.chopped(1)).absolutePath());
        QDir().mkdir(folder, ownerAll);
    }
    return folder;
}

void MakeOwnerOnly(const QString &folder) {
    struct stat st = {};
    const QByteArray name = QFile::encodeName(folder);
    // A folder others may write to is shared by design: narrowing it would break it for them.
    if (::lstat(name.constData(), &st) != 0 || (st.st_mode & (S_IWOTH | S_ISVTX)) != 0)
        return;
    narrow(folder, true);
    const QDir dir(folder);
    for (const QString &file : DataFileNames())
        narrow(dir.filePath(file), false);
}
