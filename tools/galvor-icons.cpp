// Renders the client's emblem as the PNG icons of the desktop's icon theme:
// galvor-icons FOLDER NAME SIZE... writes FOLDER/SIZE/NAME.png for each size.
#include "shell/ui/GameLook.h"

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>

#include <cstdio>

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: galvor-icons FOLDER NAME SIZE...\n");
        return 2;
    }
    for (qsizetype i = 3; i < args.size(); ++i) {
        bool ok = false;
        const int size = args[i].toInt(&ok);
        const QString folder = args[1] + u'/' + QString::number(size);
        if (!ok || size < 8 || !QDir().mkpath(folder) ||
            !GameEmblem(size).save(folder + u'/' + args[2] + QStringLiteral(".png"))) {
            std::fprintf(stderr, "cannot write the %s icon\n", qPrintable(args[i]));
            return 1;
        }
    }
    return 0;
}
