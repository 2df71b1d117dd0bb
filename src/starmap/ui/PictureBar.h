#pragma once

#include "starmap/c_SearchModule.h"

#include <QImage>
#include <QWidget>

// A progress bar that keeps its drawing, as a picture box does: fills go into an image inside
// a one-pixel border, which paintEvent only copies. A resize or Clear empties it; there is no
// picture before either.
class PictureBar : public QWidget, public SearchProgressBar {
    Q_OBJECT

public:
    explicit PictureBar(QWidget *parent = nullptr);

    float InnerWidth() const override;
    float InnerHeight() const override;
    void FillBox(float width, float height) override;
    // Repaints the bar at once.
    void RefreshWindow() override;
    // Shown empty.
    void SetVisible(bool visible) override;

    void Clear();
    const QImage &Picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QImage m_picture;
};
