#pragma once

#include <QString>
#include <QStringList>

class QCoreApplication;

// Qt's own texts (standard buttons, input boxes, the browser's menu and error pages) in
// Russian, like the rest of the interface. The client's own texts are written in Russian and
// are not translated.
//
// Makes Russian the default locale, makes the standard dialogs (file and colour choosers)
// Qt's own rather than the desktop's, which would follow the machine's language, and loads Qt's
// Russian catalogues from the folder (Qt's translations folder unless a test names another);
// returns the catalogues that loaded, none when the system has no translations installed.
QStringList UseRussianQtTexts(QCoreApplication &app, const QString &folder = QString());
