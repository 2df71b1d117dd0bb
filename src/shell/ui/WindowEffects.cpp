#include "shell/ui/WindowEffects.h"

#include "shell/Transparency.h"

#include <QWidget>

void SetTransparency(const ClientSettings &settings, QWidget *window, qint32 alpha, bool force) {
    if (!window)
        return;
    // Qt windows need no layered style first: setWindowOpacity is enough on every platform
    // that can show translucent windows, and is ignored where it cannot.
    window->setWindowOpacity(TransparencyAlpha(settings, alpha, force) / 255.0);
}
