#pragma once

#include <QtGlobal>

struct ClientSettings;

// The opacity (0 transparent … 255 opaque) SetTransparency gives a window: the stored
// Transparency when TransparentWindow is set and alpha is −1; alpha itself when force is set
// and alpha ≥ 0 (above 255 it is opaque); otherwise opaque.
quint8 TransparencyAlpha(bool transparentWindow, quint8 transparency, qint32 alpha, bool force);
quint8 TransparencyAlpha(const ClientSettings &settings, qint32 alpha, bool force);
