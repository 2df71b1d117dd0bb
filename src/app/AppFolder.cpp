#include "app/AppFolder.h"

#include <QDir>
#include <QStandardPaths>

QString AppFolder() {
    QString folder = qEnvironmentVariable("GALVOR_HOME");
    if (folder.isEmpty()) {
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                 QStringLiteral("/galvor-client");
    }
    QDir().mkpath(folder);
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}
