#pragma once

#include <QImage>

#include <functional>

// What the original called a window's device context: the finished picture of one view.
// A widget owns one, paints it in paintEvent, and gets told when CopyToWindow changed it.
class WindowCanvas {
public:
    QImage Image;
    qreal DevicePixelRatio = 1.0;
    std::function<void()> Changed;

    // Makes the image width × height logical pixels, keeping it when the size holds.
    void Resize(int width, int height, qreal dpr = 1.0) {
        width = qMax(width, 0);
        height = qMax(height, 0);
        const QSize physical(qRound(width * dpr), qRound(height * dpr));
        if (Image.size() != physical || DevicePixelRatio != dpr) {
            Image = QImage(physical, QImage::Format_ARGB32_Premultiplied);
            Image.setDevicePixelRatio(dpr);
            Image.fill(Qt::black);
            DevicePixelRatio = dpr;
        }
    }
    int Width() const { return qRound(Image.width() / DevicePixelRatio); }
    int Height() const { return qRound(Image.height() / DevicePixelRatio); }
    void NotifyChanged() {
        if (Changed)
            Changed();
    }
};
