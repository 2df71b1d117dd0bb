#include "components/Fonts.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString Tahoma = u"Tahoma"_s;
const QString WineFonts = u"/usr/share/wine/fonts/"_s;

bool HasStyle(const QString &style) {
    return QFontDatabase::styles(Tahoma).contains(style, Qt::CaseInsensitive);
}

void AddFontFile(const QString &fileName) {
    const QString path = WineFonts + fileName;
    if (QFile::exists(path))
        QFontDatabase::addApplicationFont(path);
}

} // namespace

void LoadBundledFonts() {
    // The font database itself is the record of what was loaded, so a second call finds the
    // family and its bold style there and adds nothing.
    if (!QFontDatabase::hasFamily(Tahoma))
        AddFontFile(u"tahoma.ttf"_s);
    if (!HasStyle(u"Bold"_s))
        AddFontFile(u"tahomabd.ttf"_s);
    if (!QFontDatabase::hasFamily(Tahoma))
        QFont::insertSubstitution(Tahoma, u"DejaVu Sans"_s);
}
