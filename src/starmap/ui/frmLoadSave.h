#pragma once

#include "base/ShellHelpers.h"
#include "starmap/LoadSaveProgress.h"
#include "starmap/ui/PictureBar.h"

#include <QWidget>

class QLabel;

// A bar of the window; its fills show only when the whole window repaints, as the loaders
// keep the event loop waiting.
class LoadSaveBar : public PictureBar {
    Q_OBJECT

public:
    explicit LoadSaveBar(QWidget *parent = nullptr);

    void RefreshWindow() override;
};

// The small "Карта" window that shows the progress of loading and saving the map and the
// star details. Modeless, a tool window centred on its owner.
class frmLoadSave : public QWidget, public LoadSaveProgress {
    Q_OBJECT

public:
    explicit frmLoadSave(QWidget *owner = nullptr);

    void Show(const QString &mapCaption, const QString &infoCaption) override;
    void Close() override;
    ProgressBar *pMapStars() override { return m_mapStars; }
    ProgressBar *pMapInfo() override { return m_mapInfo; }

    QLabel *lblSaveLoadMap = nullptr;
    QLabel *lblSaveLoadInfo = nullptr;
    LoadSaveBar *MapStarsBar() const { return m_mapStars; }
    LoadSaveBar *MapInfoBar() const { return m_mapInfo; }

private:
    LoadSaveBar *m_mapStars = nullptr;
    LoadSaveBar *m_mapInfo = nullptr;
};
