#include "starmap/ui/frmLoadSave.h"

#include "shell/ui/FormPlacement.h"

#include <QLabel>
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

LoadSaveBar::LoadSaveBar(QWidget *parent) : PictureBar(parent) {
    setFixedSize(BarWidth, BarHeight);
    Clear();
}

void LoadSaveBar::RefreshWindow() {
    window()->repaint();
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
    FormPlacement::CentreOver(*this, parentWidget());
    show();
    raise();
    repaint();
}

void frmLoadSave::Close() {
    hide();
}
