#include "starmap/ui/us_MapMenu.h"

#include "base/Numbers.h"
#include "base/Settings.h"
#include "components/ComponentSet.h"
#include "player/PlayerState.h"
#include "shell/ui/frmPupUpWnd.h"
#include "starmap/GalaxyMap.h"
#include "starmap/StarInfoText.h"
#include "starmap/ui/us_GalaxyMap.h"
#include "starmap/ui/us_HTTGalaxy.h"
#include "starmap/ui/us_StarsList.h"

#include <QComboBox>
#include <QMouseEvent>

using namespace Qt::Literals::StringLiterals;

us_MapMenu::us_MapMenu(const MapSectionParts &parts, QWidget *parent)
    : QWidget(parent), m_parts(parts) {
    Map = new us_GalaxyMap(parts, this);
    Map->setObjectName(u"us_GalaxyMap1"_s);
    Panel = new us_HTTGalaxy(parts.components, this);
    Panel->setObjectName(u"us_HTTGalaxy1"_s);
    List = new us_StarsList(parts.map, parts.components, this);
    List->setObjectName(u"us_StarsList1"_s);

    lblSize = new QWidget(this);
    lblSize->setObjectName(u"lblSize"_s);
    lblSize->setAutoFillBackground(true);
    QPalette palette = lblSize->palette();
    const quint32 c = MapSectionLook::SplitterColour;
    palette.setColor(QPalette::Window, QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int(c >> 16)));
    lblSize->setPalette(palette);
    lblSize->setCursor(Qt::SizeVerCursor);
    lblSize->installEventFilter(this);

    m_section = std::make_unique<MapSection>(parts, Map->Map(), List->List());
    m_section->SetPanelText = [this](const QString &text) {
        Panel->SetText(text);
    };
    m_section->PanelTextFor = [this](qint32 index, qint32 slot) {
        return StarInfoText(m_parts.map, m_parts.channel, index, slot);
    };
    m_section->Popup = [this](const QString &text) {
        ShowPopup(m_parts.services, m_parts.components.DrawingSurface.get(), text);
    };
    m_section->PlanetSelectorIndex = [this] {
        const auto *selector = window()->findChild<QComboBox *>(u"cmbPlanetList"_s);
        return selector ? selector->currentIndex() : m_parts.player.SelectedPlanet - 1;
    };

    connect(Map, &us_GalaxyMap::StarClick, this,
            [this](qint32 index, qint16 button, const QString &fleets, qint32 x, qint32 y) {
                m_section->StarClick(StarClickArgs{index, button, fleets, x, y});
            });
    connect(Panel, &us_HTTGalaxy::PlanetClick, this, &us_MapMenu::PlanetClick);
    connect(Panel, &us_HTTGalaxy::LineRightClick, this, &us_MapMenu::LineRightClick);
    connect(List, &us_StarsList::ItemClick, this,
            [this](qint32 index) { m_section->ItemClick(index); });

    const std::optional<qint32> top = ToInt32(RoundHalfEven(double(parts.settings.LabelTop)));
    m_splitterTop = top.value_or(0);
    Layout();
}

us_MapMenu::~us_MapMenu() = default;

qint32 us_MapMenu::MapIndex() const {
    return m_section->MapIndex();
}

void us_MapMenu::SetMapIndex(qint32 index) {
    m_section->SetMapIndex(index);
}

void us_MapMenu::sSetAllStars() {
    m_section->sSetAllStars();
}

void us_MapMenu::sRePaintByTimer() {
    m_section->sRePaintByTimer();
}

void us_MapMenu::sItemSelect(qint32 index) {
    m_section->sItemSelect(index);
}

void us_MapMenu::sSetViewData(qint32 sX, qint32 sY, qint32 sZoom) {
    m_section->sSetViewData(sX, sY, sZoom);
}

void us_MapMenu::sSendCurSpyer() {
    m_section->sSendCurSpyer();
}

void us_MapMenu::sRefreshInfoAboutStar() {
    m_section->sRefreshInfoAboutStar();
}

void us_MapMenu::sShowStarHistory() {
    m_section->sShowStarHistory();
}

void us_MapMenu::PlanetClick(const QString &ItemName, qint16 Button) {
    m_section->PlanetClick(ItemName, Button);
}

void us_MapMenu::LineRightClick(const QString &Text) {
    m_section->LineRightClick(Text);
}

void us_MapMenu::Layout() {
    const MapSectionGeometry g = LayoutMapSection(width(), height(), m_splitterTop);
    // A hidden section has not got its real size yet (the main window sizes a section when
    // it shows it), so clamping there would lose the stored splitter position.
    if (isVisible())
        m_splitterTop = g.SplitterTop;
    Map->setGeometry(g.Map);
    Panel->setGeometry(g.Panel);
    List->setGeometry(g.List);
    lblSize->setGeometry(g.Splitter);
}

void us_MapMenu::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    Layout();
}

void us_MapMenu::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    Layout();
}

bool us_MapMenu::eventFilter(QObject *watched, QEvent *event) {
    if (watched == lblSize) {
        if (event->type() == QEvent::MouseButtonPress) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            m_drag.Press(int(RoundHalfEven(lblSize->mapTo(this, mouse->position()).y())),
                         m_splitterTop);
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            const int y = int(RoundHalfEven(lblSize->mapTo(this, mouse->position()).y()));
            if (const std::optional<int> top = m_drag.Release(y)) {
                m_splitterTop = *top;
                Layout();
                m_parts.settings.LabelTop = float(m_splitterTop);
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
