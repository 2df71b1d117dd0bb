#include "components/Fonts.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString Tahoma = u"Tahoma"_s;

} // namespace

void LoadBundledFonts() {
    // Only the regular face is loaded. The bold file of fonts-wine has the bold metrics but
    // not bold outlines, and its bitmap strikes are bold at some sizes only, so 13- and
    // 14-pixel "bold" text came out regular. Without it Qt emboldens the regular face, which
    // is bold at every size. The font database itself records what is loaded, so a second
    // call adds nothing.
    const QString regular = u"/usr/share/wine/fonts/tahoma.ttf"_s;
    if (!QFontDatabase::hasFamily(Tahoma) && QFile::exists(regular))
        QFontDatabase::addApplicationFont(regular);
    if (!QFontDatabase::hasFamily(Tahoma))
        QFont::insertSubstitution(Tahoma, u"DejaVu Sans"_s);
}
