#pragma once

#include <QString>

class ProgressBar;

// The small "Карта" progress window as the map and star details loaders see it. The window
// itself lives in the UI layer and is handed to StarMapState; without it nothing is shown.
class LoadSaveProgress {
public:
    virtual ~LoadSaveProgress() = default;
    // Shows the window modeless with fresh (empty) bars and these two captions.
    virtual void Show(const QString &mapCaption, const QString &infoCaption) = 0;
    virtual void Close() = 0;
    virtual ProgressBar *pMapStars() = 0; // the star catalogue's bar
    virtual ProgressBar *pMapInfo() = 0;  // the star details' bar
};

// The designed captions (saving) and those the loaders set.
namespace LoadSaveCaption {
inline const QString SaveMap = QStringLiteral("Сохранение карты:");
inline const QString SaveInfo = QStringLiteral("Сохранение данных карты:");
inline const QString LoadMap = QStringLiteral("Загрузка карты:");
inline const QString LoadInfo = QStringLiteral("Загрузка данных карты:");
} // namespace LoadSaveCaption
