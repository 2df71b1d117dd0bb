#pragma once

#include <QString>

inline const QString AppTitle = QStringLiteral("Torvek's Galvor Client");
inline const QString AppVersion = QStringLiteral(GALVOR_VERSION);
