#pragma once

#include <QtGlobal>

struct ClientSettings;
class QWidget;

// Makes a window translucent by the settings: with alpha −1 it shows Transparency when
// TransparentWindow is set; with force set it shows alpha (the settings dialog's preview);
// otherwise it is opaque.
void SetTransparency(const ClientSettings &settings, QWidget *window, qint32 alpha, bool force);
