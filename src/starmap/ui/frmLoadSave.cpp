#include "starmap/ui/frmLoadSave.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// 4395 × 255 twips at 96 dots per inch.
constexpr int BarWidth = 293;
constexpr int BarHeight = 17;
// The window is 4620 × 1215 twips with its frame; this is what is left inside.
constexpr int ClientWidth = 300;
constexpr int ClientHeight = 66;

const QString windowStyle = uR"(
frmLoadSave { background-color: rgb(0, 0, 0); }
QLabel { color: rgb(0, 200, 255); }
)"_s;

} // namespace

LoadSaveBar::LoadSaveBar(QWidget *parent) : QWidget(parent) {
    setFixedSize(BarWidth, BarHeight);
    Clear();
}

float LoadSaveBar::InnerWidth() const {
    return float(m_picture.width());
}
float LoadSaveBar::InnerHeight() const {
    return float(m_picture.height());
}

void LoadSaveBar::Clear() {
    // One pixel of the sunken border on each side is not the bar's own area.
    m_picture = QImage(qMax(width() - 2, 1), qMax(height() - 2, 1), QImage::Format_RGB32);
    m_picture.fill(QColor(0, 0, 128));
    update();
}

void LoadSaveBar::FillBox(float width, float height) {
    QPainter p(&m_picture);
    p.fillRect(QRectF(0, 0, width, height), palette().color(QPalette::Dark));
    update();
}

void LoadSaveBar::RefreshWindow() {
    window()->repaint();
}

void LoadSaveBar::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setPen(QColor(64, 76, 110));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.drawImage(1, 1, m_picture);
}

void LoadSaveBar::resizeEvent(QResizeEvent *) {
    Clear();
}

frmLoadSave::frmLoadSave(QWidget *owner)
    : QWidget(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(u"frmLoadSave"_s);
    setWindowTitle(u"Карта"_s);
    setStyleSheet(windowStyle);
    setAttribute(Qt::WA_StyledBackground);

    lblSaveLoadMap = new QLabel(LoadSaveCaption::SaveMap, this);
    lblSaveLoadMap->setObjectName(u"lblSaveLoadMap"_s);
    m_mapStars = new LoadSaveBar(this);
    m_mapStars->setObjectName(u"pMapStars"_s);
    lblSaveLoadInfo = new QLabel(LoadSaveCaption::SaveInfo, this);
    lblSaveLoadInfo->setObjectName(u"lblSaveLoadInfo"_s);
    m_mapInfo = new LoadSaveBar(this);
    m_mapInfo->setObjectName(u"pMapInfo"_s);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 1, 3, 1);
    layout->setSpacing(0);
    layout->addWidget(lblSaveLoadMap);
    layout->addWidget(m_mapStars);
    layout->addWidget(lblSaveLoadInfo);
    layout->addWidget(m_mapInfo);
    setFixedSize(ClientWidth, ClientHeight);
}

void frmLoadSave::Show(const QString &mapCaption, const QString &infoCaption) {
    lblSaveLoadMap->setText(mapCaption);
    lblSaveLoadInfo->setText(infoCaption);
    m_mapStars->Clear();
    m_mapInfo->Clear();
    if (QWidget *owner = parentWidget()) {
        const QPoint centre = owner->frameGeometry().center();
        move(centre.x() - width() / 2, centre.y() - height() / 2);
    }
    show();
    raise();
    repaint();
}

void frmLoadSave::Close() {
    hide();
}
