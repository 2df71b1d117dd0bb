#include "shell/ui/FormPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace {

qreal dpiOf(const QWidget &window) {
    const QScreen *s = window.screen();
    return s ? s->logicalDotsPerInchX() : 96.0;
}

} // namespace

namespace FormPlacement {

bool PlaceIsKnown() {
    // A Wayland window can neither place itself nor learn where the compositor put it.
    return QGuiApplication::platformName() != u"wayland"_s;
}

void Restore(QWidget &window, const SettingsStore *store) {
    FormGeometry g = StoredGeometry(store);
    const bool placeKnown = PlaceIsKnown();
    const qreal dpi = dpiOf(window);
    // The screen the stored place lies on, or the main one.
    QScreen *screen = nullptr;
    if (placeKnown && g.HasPlace)
        screen = QGuiApplication::screenAt(
            QPoint(TwipsToPixels(g.Twips.left(), dpi), TwipsToPixels(g.Twips.top(), dpi)) +
            QPoint(60, 16));
    if (!screen)
        screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
    const QRect start = StartRect(g, dpi, available);
    window.resize(start.size());
    if (placeKnown)
        window.move(start.topLeft());
    switch (g.State) {
    case FormState::Minimized:
        window.setWindowState(Qt::WindowMinimized);
        break;
    case FormState::Maximized:
        window.setWindowState(Qt::WindowMaximized);
        break;
    case FormState::Normal:
        break;
    }
}

FormGeometry Current(const QWidget &window) {
    FormGeometry g;
    const Qt::WindowStates s = window.windowState();
    g.State = s.testFlag(Qt::WindowMinimized)   ? FormState::Minimized
              : s.testFlag(Qt::WindowMaximized) ? FormState::Maximized
                                                : FormState::Normal;
    const qreal dpi = dpiOf(window);
    // The start restores the size of the inside and the position of the frame (resize, move):
    // the same two are stored, or the window creeps by its frame on every restart.
    const QRect r(window.pos(), window.size());
    g.Twips = QRect(PixelsToTwips(r.left(), dpi), PixelsToTwips(r.top(), dpi),
                    PixelsToTwips(r.width(), dpi), PixelsToTwips(r.height(), dpi));
    g.HasPlace = PlaceIsKnown();
    return g;
}

void CentreOver(QWidget &window, const QWidget *owner) {
    if (!owner)
        return;
    const QPoint centre = owner->frameGeometry().center();
    window.move(centre.x() - window.width() / 2, centre.y() - window.height() / 2);
}

} // namespace FormPlacement
