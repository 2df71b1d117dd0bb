#pragma once

#include "app/ShellHelpers.h"
#include "starmap/LoadSaveProgress.h"

#include <QImage>
#include <QWidget>

class QLabel;

// A progress bar that keeps its drawing, as a picture box does: fills go into an image that
// paintEvent only copies.
class LoadSaveBar : public QWidget, public ProgressBar {
    Q_OBJECT

public:
    explicit LoadSaveBar(QWidget *parent = nullptr);

    float InnerWidth() const override;
    float InnerHeight() const override;
    void FillBox(float width, float height) override;
    void RefreshWindow() override;

    void Clear();
    const QImage &Picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QImage m_picture;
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
