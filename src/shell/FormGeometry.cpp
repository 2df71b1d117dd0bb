#include "shell/FormGeometry.h"

#include "base/Numbers.h"
#include "base/SettingsStore.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

FormGeometry StoredGeometry(const SettingsStore *store) {
    FormGeometry g;
    int width = 8000, height = 6000, top = 1000, left = 1000, formState = 0;
    auto read = [store](const QString &key, int &into) {
        if (!store)
            return;
        const std::optional<QString> text = store->Read(key);
        if (!text)
            return;
        // A malformed stored value leaves the designed value.
        bool ok = false;
        const double v = text->trimmed().toDouble(&ok);
        if (!ok)
            return;
        if (const auto i = ToInt32(v))
            into = *i;
    };
    read(u"FORMWIDTH"_s, width);
    read(u"FORMHEIGHT"_s, height);
    read(u"FORMTOP"_s, top);
    read(u"FORMLEFT"_s, left);
    read(u"FORMSTATE"_s, formState);
    g.Twips = QRect(left, top, width, height);
    g.State = (formState == 1 || formState == 2) ? FormState(formState) : FormState::Normal;
    return g;
}

void StoreGeometry(SettingsStore *store, const FormGeometry &geometry) {
    if (!store)
        return;
    auto write = [store](const QString &key, int value) {
        store->Write(key, QString::number(value));
    };
    if (geometry.State == FormState::Normal) {
        write(u"FORMWIDTH"_s, geometry.Twips.width());
        write(u"FORMHEIGHT"_s, geometry.Twips.height());
        write(u"FORMTOP"_s, geometry.Twips.top());
        write(u"FORMLEFT"_s, geometry.Twips.left());
    }
    write(u"FORMSTATE"_s, int(geometry.State));
}

int PixelsToTwips(int pixels, qreal dpi) {
    return int(std::lround(pixels * 1440.0 / (dpi > 0 ? dpi : 96.0)));
}

int TwipsToPixels(int twips, qreal dpi) {
    return int(std::lround(twips * (dpi > 0 ? dpi : 96.0) / 1440.0));
}
