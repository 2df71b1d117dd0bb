#include "base/AppFolder.h"

#include <QDir>
#include <QStandardPaths>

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
    QDir().mkpath(folder);
    return folder;
}
