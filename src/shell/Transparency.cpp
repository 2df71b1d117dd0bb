#include "shell/Transparency.h"

#include "base/Settings.h"

quint8 TransparencyAlpha(bool transparentWindow, quint8 transparency, qint32 alpha, bool force) {
    if (transparentWindow && alpha == -1)
        return transparency;
    // An alpha beyond a byte cannot be applied; the window stays opaque rather than keeping
    // whatever opacity it had.
    if (force && alpha >= 0)
        return alpha > 255 ? quint8(255) : quint8(alpha);
    return 255;
}

quint8 TransparencyAlpha(const ClientSettings &settings, qint32 alpha, bool force) {
    return TransparencyAlpha(settings.TransparentWindow, settings.Transparency, alpha, force);
}
