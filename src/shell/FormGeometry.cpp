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
            return false;
        const std::optional<QString> text = store->Read(key);
        if (!text)
            return false;
        // A malformed stored value leaves the designed value.
        bool ok = false;
        const double v = text->trimmed().toDouble(&ok);
        if (!ok)
            return false;
        const auto i = ToInt32(v);
        if (i)
            into = *i;
        return i.has_value();
    };
    const bool hasWidth = read(u"FORMWIDTH"_s, width);
    const bool hasHeight = read(u"FORMHEIGHT"_s, height);
    const bool hasTop = read(u"FORMTOP"_s, top);
    const bool hasLeft = read(u"FORMLEFT"_s, left);
    read(u"FORMSTATE"_s, formState);
    g.Twips = QRect(left, top, width, height);
    g.HasSize = hasWidth && hasHeight;
    g.HasPlace = hasTop && hasLeft;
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
        // Kept for the desktop where the window knows its place again.
        if (geometry.HasPlace) {
            write(u"FORMTOP"_s, geometry.Twips.top());
            write(u"FORMLEFT"_s, geometry.Twips.left());
        }
    }
    write(u"FORMSTATE"_s, int(geometry.State));
}

int PixelsToTwips(int pixels, qreal dpi) {
    return int(std::lround(pixels * 1440.0 / (dpi > 0 ? dpi : 96.0)));
}

int TwipsToPixels(int twips, qreal dpi) {
    return int(std::lround(twips * (dpi > 0 ? dpi : 96.0) / 1440.0));
}

QSize FirstStartSize(const QRect &available) {
    return QSize(qMin(1120, int(available.width() * 0.9)),
                 qMin(760, int(available.height() * 0.9)));
}

QRect StartRect(const FormGeometry &stored, qreal dpi, const QRect &available,
                const QMargins &frame) {
    const int frameWidth = frame.left() + frame.right();
    const int frameHeight = frame.top() + frame.bottom();
    QSize inside = stored.HasSize ? QSize(TwipsToPixels(stored.Twips.width(), dpi),
                                          TwipsToPixels(stored.Twips.height(), dpi))
                                  : FirstStartSize(available);
    // Never larger than the free area with its frame, never too small to hold the window.
    inside =
        inside.boundedTo(QSize(available.width() - frameWidth, available.height() - frameHeight))
            .expandedTo(QSize(200, 150));
    QPoint place;
    if (stored.HasPlace)
        place =
            QPoint(TwipsToPixels(stored.Twips.left(), dpi), TwipsToPixels(stored.Twips.top(), dpi));
    else
        place = QPoint(available.left() + (available.width() - inside.width() - frameWidth) / 2,
                       available.top() + (available.height() - inside.height() - frameHeight) / 2);
    // Right and bottom first, so that a window larger than the area keeps its title bar.
    place.setX(qMax(qMin(place.x(), available.right() + 1 - inside.width() - frameWidth),
                    available.left()));
    place.setY(qMax(qMin(place.y(), available.bottom() + 1 - inside.height() - frameHeight),
                    available.top()));
    return QRect(place, inside);
}

QPoint WindowBeside(const QRect &ownerFrame, const QRect &keep, const QSize &size,
                    const QRect &available, const QMargins &frame) {
    const int width = size.width() + frame.left() + frame.right();
    const int height = size.height() + frame.top() + frame.bottom();
    QPoint place(keep.left(), keep.top());
    if (ownerFrame.right() + width <= available.right())
        place = QPoint(ownerFrame.right() + 1, ownerFrame.top());
    else if (ownerFrame.left() - width >= available.left())
        place = QPoint(ownerFrame.left() - width, ownerFrame.top());
    place.setX(qMax(qMin(place.x(), available.right() + 1 - width), available.left()));
    place.setY(qMax(qMin(place.y(), available.bottom() + 1 - height), available.top()));
    return place;
}
