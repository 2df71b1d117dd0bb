#include "shell/ui/FormPlacement.h"

#include <QScreen>
#include <QWidget>

namespace {

qreal dpiOf(const QWidget &window) {
    const QScreen *s = window.screen();
    return s ? s->logicalDotsPerInchX() : 96.0;
}

} // namespace

namespace FormPlacement {

void Restore(QWidget &window, const SettingsStore *store) {
    const FormGeometry g = StoredGeometry(store);
    const qreal dpi = dpiOf(window);
    window.resize(qMax(TwipsToPixels(g.Twips.width(), dpi), 200),
                  qMax(TwipsToPixels(g.Twips.height(), dpi), 150));
    window.move(TwipsToPixels(g.Twips.left(), dpi), TwipsToPixels(g.Twips.top(), dpi));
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
    return g;
}

} // namespace FormPlacement
