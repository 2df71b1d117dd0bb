#include "starmap/ui/PictureBar.h"

#include <QPainter>

PictureBar::PictureBar(QWidget *parent) : QWidget(parent) {}

float PictureBar::InnerWidth() const {
    return float(m_picture.width());
}
float PictureBar::InnerHeight() const {
    return float(m_picture.height());
}

void PictureBar::Clear() {
    // One pixel of the sunken border on each side is not the bar's own area.
    m_picture = QImage(qMax(width() - 2, 1), qMax(height() - 2, 1), QImage::Format_RGB32);
    m_picture.fill(QColor(0, 0, 128));
    update();
}

void PictureBar::FillBox(float width, float height) {
    QPainter p(&m_picture);
    p.fillRect(QRectF(0, 0, width, height), palette().color(QPalette::Dark));
    update();
}

void PictureBar::RefreshWindow() {
    repaint();
}

void PictureBar::SetVisible(bool visible) {
    if (visible)
        m_picture.fill(QColor(0, 0, 128));
    setVisible(visible);
    if (visible)
        repaint();
}

void PictureBar::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setPen(QColor(64, 76, 110));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.drawImage(1, 1, m_picture);
}

void PictureBar::resizeEvent(QResizeEvent *) {
    Clear();
}
