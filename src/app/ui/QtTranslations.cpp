#include "app/ui/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

using namespace Qt::Literals::StringLiterals;

QStringList UseRussianQtTexts(QCoreApplication &app, const QString &folder) {
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    QLocale::setDefault(russian);
    // The desktop's own file chooser speaks the machine's language; Qt's own speaks Russian
    // with the catalogue below, whatever the machine's locale, as the message boxes do.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    const QString from =
        folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    QStringList loaded;
    for (const QString &catalogue : {u"qtbase"_s, u"qtwebengine"_s}) {
        auto *translator = new QTranslator(&app);
        if (translator->load(russian, catalogue, u"_"_s, from)) {
            app.installTranslator(translator);
            loaded << catalogue;
        } else {
            delete translator;
        }
    }
    return loaded;
}
