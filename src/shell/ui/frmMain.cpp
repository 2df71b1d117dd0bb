#include "shell/ui/frmMain.h"

#include "app/AppState.h"
#include "base/UserPrompts.h"
#include "components/PluginHost.h"
#include "components/Transport.h"
#include "components/WindowFace.h"
#include "components/ui/CanvasWidget.h"
#include "player/OverviewTexts.h"
#include "player/PlanetDetails.h"
#include "production/BuildOptions.h"
#include "shell/ClientOperations.h"
#include "shell/Sections.h"
#include "shell/ui/GameLook.h"
#include "shell/ui/WindowEffects.h"
#include "shell/ui/cSysTray.h"
#include "starmap/StarCatalogue.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QIcon>
#include <QMenuBar>
#include <QMetaMethod>
#include <QPainter>
#include <QScreen>
#include <QSystemTrayIcon>

using namespace Qt::Literals::StringLiterals;

namespace {

const char *const TagProperty = "Tag";
const QString SectionTagPrefix = u"%m%"_s;
constexpr int BottomStripHeight = 24;

// The section number of a control's tag, or -1 when it carries none.
int sectionOf(const QObject *control) {
    const QString tag = control->property(TagProperty).toString();
    if (!tag.startsWith(SectionTagPrefix))
        return -1;
    bool ok = false;
    const int n = tag.mid(SectionTagPrefix.size()).toInt(&ok);
    return ok ? n : -1;
}

// Whether the object offers an invokable method of that name (any arguments).
bool hasMethod(const QObject *object, const char *name) {
    const QMetaObject *meta = object->metaObject();
    for (int i = 0; i < meta->methodCount(); ++i) {
        if (meta->method(i).name() == name)
            return true;
    }
    return false;
}

} // namespace

frmMain::frmMain(AppState &state, ClientLifecycle &lifecycle, ClientOperations &ops)
    : m_state(state), m_lifecycle(lifecycle), m_ops(ops) {
    setObjectName(u"frmMain"_s);
    setWindowTitle(u"Torveks Galvor Client"_s);
    setWindowIcon(QIcon(GameEmblem(32)));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);

    FormCanvas = new CanvasWidget(this);
    FormCanvas->setObjectName(u"FormCanvas"_s);
    setCentralWidget(FormCanvas);
    FormCanvas->BeforePaint = [this] {
        if (m_state.WindowFace)
            m_state.WindowFace->RepaintFace();
    };
    connect(FormCanvas, &CanvasWidget::mouseMoved, this, [this](float x, float y) {
        if (m_state.WindowFace)
            m_state.WindowFace->FaceMouseMove(x, y);
    });
    connect(FormCanvas, &CanvasWidget::mousePressed, this, [this](float x, float y) {
        if (m_state.WindowFace)
            m_state.WindowFace->FaceMouseDown(x, y);
    });
    connect(FormCanvas, &CanvasWidget::mouseReleased, this, [this](float x, float y) {
        if (m_state.WindowFace)
            m_state.WindowFace->FaceMouseUp(x, y);
    });

    connect(FormCanvas, &CanvasWidget::resized, this, [this] { LayoutFace(); });

    fWinFace = new QWidget(FormCanvas);
    fWinFace->setObjectName(u"fWinFace"_s);
    fWinFace->setAutoFillBackground(true);
    fWinFace->setPalette(pal);
    fWinFace->installEventFilter(this);

    cmbPlanetList = new QComboBox(FormCanvas);
    cmbPlanetList->setObjectName(u"cmbPlanetList"_s);

    fTabBott = new CanvasWidget(FormCanvas);
    fTabBott->setObjectName(u"fTabBott"_s);

    cSysTray1 = new cSysTray(this);
    cSysTray1->setObjectName(u"cSysTray1"_s);
    cSysTray1->SetTrayIcon(windowIcon());
    cSysTray1->SetTrayTip(windowTitle());
    connect(cSysTray1, &cSysTray::MouseDblClick, this, [this] { RestoreFromTray(); });
    // Trays of the newer protocol report a single activation and never a double click.
    connect(cSysTray1, &cSysTray::MouseUp, this, [this](qint16 button) {
        if (button == cSysTray::LeftButton && (isHidden() || isMinimized()))
            RestoreFromTray();
    });

    connect(cmbPlanetList, qOverload<int>(&QComboBox::activated), this, [this] {
        if (cmbPlanetList->isEnabled())
            RefreshPlanetViews();
        if (m_state.WindowFace)
            m_state.WindowFace->RepaintFace();
    });

    BuildMenus();

    sTimer.setInterval(1000);
    connect(&sTimer, &QTimer::timeout, this, &frmMain::TimerTick);
    sTimer.start();
}

frmMain::~frmMain() {
    // The face outlives the window; its last look at the window's parts must come before they
    // are torn down, not while they are.
    if (m_state.WindowFace)
        m_state.WindowFace->SetMainForm(nullptr);
}

qreal frmMain::Dpi() const {
    const QScreen *s = screen();
    return s ? s->logicalDotsPerInchX() : 96.0;
}

void frmMain::FormLoad() {
    const FormGeometry g = StoredGeometry(m_state);
    const qreal dpi = Dpi();
    resize(qMax(TwipsToPixels(g.Twips.width(), dpi), 200),
           qMax(TwipsToPixels(g.Twips.height(), dpi), 150));
    move(TwipsToPixels(g.Twips.left(), dpi), TwipsToPixels(g.Twips.top(), dpi));
    switch (g.State) {
    case FormState::Minimized:
        setWindowState(Qt::WindowMinimized);
        break;
    case FormState::Maximized:
        setWindowState(Qt::WindowMaximized);
        break;
    case FormState::Normal:
        break;
    }
    FormResize();
    SetTransparency(m_state, this, -1, false);
}

void frmMain::AddSection(int number, QWidget *control) {
    // A section replaces the control that held its number before.
    if (QWidget *previous = SectionControl(number)) {
        previous->setProperty(TagProperty, QVariant());
        previous->hide();
        previous->deleteLater();
    }
    control->setParent(fWinFace);
    control->setProperty(TagProperty, QString(SectionTagPrefix + QString::number(number)));
    control->hide();
}

QWidget *frmMain::SectionControl(int number) const {
    for (QObject *child : fWinFace->children()) {
        if (child->isWidgetType() && sectionOf(child) == number)
            return static_cast<QWidget *>(child);
    }
    return nullptr;
}

void frmMain::ShowSection(int number) {
    for (QObject *child : fWinFace->children()) {
        if (!child->isWidgetType() || sectionOf(child) < 0)
            continue;
        auto *w = static_cast<QWidget *>(child);
        if (sectionOf(child) == number) {
            w->setGeometry(0, 0, fWinFace->width(), fWinFace->height());
            w->show();
        } else {
            w->hide();
        }
    }
}

void frmMain::SendEvent(int section) {
    ShowSection(section);
    FormCanvas->update(); // the face shows the chosen section
    EnterSection(m_state, m_ops, section);
    m_state.CurrentSection = quint8(qBound(0, section, 255));
    if (section == 2) {
        AfterMapEntered(m_state, m_ops);
        CallSection(2, "sSetAllStars");
    }
}

bool frmMain::CallSection(int number, const char *method) {
    QWidget *section = SectionControl(number);
    return section && hasMethod(section, method) &&
           QMetaObject::invokeMethod(section, method, Qt::DirectConnection);
}

void frmMain::StretchVisibleSections() {
    for (QObject *child : fWinFace->children()) {
        if (child->isWidgetType() && sectionOf(child) >= 0) {
            auto *w = static_cast<QWidget *>(child);
            if (!w->isHidden()) // shown, also before the window itself is
                w->setGeometry(0, 0, fWinFace->width(), fWinFace->height());
        }
    }
}

bool frmMain::eventFilter(QObject *watched, QEvent *event) {
    if (watched == fWinFace && event->type() == QEvent::Resize)
        StretchVisibleSections();
    return QMainWindow::eventFilter(watched, event);
}

void frmMain::SetTimerEnabled(bool enabled) {
    if (enabled)
        sTimer.start();
    else
        sTimer.stop();
}

bool frmMain::TimerEnabled() const {
    return sTimer.isActive();
}

void frmMain::TimerTick() {
    qint32 kb = 0;
    if (TransportComponent *t = m_state.ActiveTransport())
        kb = t->ReceivedKB();
    if (m_state.sCancelTrue()) {
        if (m_state.WindowFace)
            m_state.WindowFace->SetStatusText(u"Клиент занят. Загрузка данных... ("_s +
                                              QString::number(kb) + u" KB)"_s);
        return;
    }
    if (m_state.WindowFace)
        m_state.WindowFace->SetStatusText(u"Клиент в режиме ожидания... ("_s + QString::number(kb) +
                                          u" KB)"_s);
    if (m_state.PluginHost)
        m_state.PluginHost->PluginTick();
    if (m_state.WindowFace)
        m_state.WindowFace->FaceTick();
    if (m_state.CurrentSection == 0)
        m_state.CurrentSection = 1;
    CallSection(m_state.CurrentSection, "sRePaintByTimer");
    RunRefreshSchedule(m_state, m_ops);
}

FormGeometry frmMain::CurrentGeometry() const {
    FormGeometry g;
    const Qt::WindowStates s = windowState();
    g.State = s.testFlag(Qt::WindowMinimized)   ? FormState::Minimized
              : s.testFlag(Qt::WindowMaximized) ? FormState::Maximized
                                                : FormState::Normal;
    const qreal dpi = Dpi();
    // The start restores the size of the inside and the position of the frame (resize, move):
    // the same two are stored, or the window creeps by its frame on every restart.
    const QRect r(pos(), size());
    g.Twips = QRect(PixelsToTwips(r.left(), dpi), PixelsToTwips(r.top(), dpi),
                    PixelsToTwips(r.width(), dpi), PixelsToTwips(r.height(), dpi));
    return g;
}

void frmMain::closeEvent(QCloseEvent *event) {
    if (!QueryUnload(m_state, m_lifecycle, CurrentGeometry())) {
        event->ignore();
        return;
    }
    if (cSysTray1)
        cSysTray1->SetInTray(false);
    event->accept();
}

void frmMain::LayoutFace() {
    if (fTabBott && FormCanvas)
        fTabBott->setGeometry(0, FormCanvas->height() - BottomStripHeight, FormCanvas->width(),
                              BottomStripHeight);
    if (m_state.WindowFace)
        m_state.WindowFace->ResizeFace();
    StretchVisibleSections();
}

void frmMain::FormResize() {
    LayoutFace();
    if (isMinimized()) {
        // Without a tray to bring it back from, a hidden window would be lost.
        if (m_state.HideWhenMinimized && m_state.UseTray &&
            QSystemTrayIcon::isSystemTrayAvailable())
            hide();
    } else {
        LastWindowState = windowState();
    }
}

void frmMain::resizeEvent(QResizeEvent *event) {
    QMainWindow::resizeEvent(event);
    FormResize();
}

void frmMain::changeEvent(QEvent *event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        FormResize();
}

void frmMain::SetTrayVisible(bool visible) {
    if (cSysTray1)
        cSysTray1->SetInTray(visible);
}

void frmMain::RestoreFromTray() {
    setWindowState(LastWindowState & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

QAction *frmMain::MenuAction(const QString &objectName) const {
    return findChild<QAction *>(objectName);
}

void frmMain::BuildMenus() {
    QMenuBar *bar = menuBar();
    auto add = [this](QMenu *menu, const QString &name, const QString &caption, auto slot) {
        QAction *a = menu->addAction(caption);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };

    QMenu *service = bar->addMenu(u"&Сервис"_s);
    add(service, u"mnuSettings"_s, u"&Настройки"_s, [this] { OpenSettingsDialog(); });
    add(service, u"mnuHistory"_s, u"&История"_s, [this] { OpenWindow(u"frmHistory"_s); });

    QMenu *server = bar->addMenu(u"Се&рвер"_s);
    add(server, u"mnuRefreshMain"_s, u"Обновить &информацию о планетах"_s,
        [this] { m_ops.LoadPlayerSummary(m_state); });
    add(server, u"mnuRefreshMap"_s, u"Обновить &карту"_s, [this] {
        // A refresh that succeeded handed the new catalogue on itself; after a failed one the
        // map takes the catalogue it kept, as after every refresh from the menu.
        if (!m_ops.RefreshStarMap(m_state))
            CallSection(2, "sSetAllStars");
    });
    add(server, u"mnuRefreshFlote"_s, u"Обновить &флот"_s, [this] { m_ops.LoadFleets(m_state); });
    server->addSeparator();
    add(server, u"mnuLoadMessages"_s, u"Загрузить сообщения"_s, [this] { LoadMessagesFromMenu(); });

    QMenu *map = bar->addMenu(u"&Карта"_s);
    add(map, u"mnuSetOwnStar"_s, u"Обновить &свои планеты на карте"_s, [this] {
        m_ops.MarkOwnStars(m_state);
        CallSection(2, "sSetAllStars");
    });
    QAction *spy = add(map, u"mnuSelSendSpyer"_s, u"&Отправить зонд на выделенную планету"_s,
                       [this] { CallSection(2, "sSendCurSpyer"); });
    spy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    add(map, u"mnuSelRefresh"_s, u"&Обновить инфу о выделенгой планете"_s,
        [this] { CallSection(2, "sRefreshInfoAboutStar"); });
    map->addSeparator();
    add(map, u"mnuSerachMenu"_s, u"&Найти..."_s, [this] { OpenSearchWindow(); });
    map->addSeparator();
    add(map, u"mnuSetOwnStarFocus"_s, u"&Взять фокус на свою планету"_s,
        [this] { FocusOwnStar(); });
    add(map, u"mnuSetParamView"_s, u"&Установить параметры обзора"_s,
        [this] { OpenViewParameters(); });
    map->addSeparator();
    add(map, u"mnuOPenImport"_s, u"Импорт-Экспорт карты"_s, [this] { OpenImportExport(); });

    QMenu *browser = bar->addMenu(u"&Браузер"_s);
    add(browser, u"mnuInterLink"_s, u"&Ввести адрес"_s, [this] { OpenAddressFromMenu(); });
    add(browser, u"mnuAutoLogin"_s, u"&Автоматический логин"_s, [this] {
        const QString url = AutoLoginUrl(m_state);
        if (!url.isEmpty())
            OpenInBrowser(url);
    });
    browser->addSeparator();
    add(browser, u"mnuBrowsForum"_s, u"&Форум клиента"_s,
        [this] { OpenInBrowser(m_state.SiteUrl + u"/forum/"_s); });
    add(browser, u"mnuBrowsCite"_s, u"&Сайт клиента"_s,
        [this] { OpenInBrowser(m_state.SiteUrl + u"/client/"_s); });
    add(browser, u"mnuBrowsMain"_s, u"&Главная станица игры Галвор"_s,
        [this] { OpenInBrowser(u"http://"_s + m_state.LoginHost + u"/"_s); });

    QMenu *chat = bar->addMenu(u"&Гипер связь"_s);
    add(chat, u"mnuChatAtcive"_s, u"По&дключить Гипер Связь"_s, [this] {
        QWidget *section = SectionControl(11);
        if (section && hasMethod(section, "sRunConnect"))
            QMetaObject::invokeMethod(
                section, "sRunConnect", Qt::DirectConnection, Q_ARG(QString, m_state.ChatServer),
                Q_ARG(QString, m_state.ChatChannel), Q_ARG(QString, m_state.ChatNick),
                Q_ARG(QString, m_state.ChatPassword));
    });

    m_pluginMenu = bar->addMenu(u"Пла&гины"_s);
    m_pluginMenu->setObjectName(u"mnuPlugins"_s);
    add(m_pluginMenu, u"mnuPluginItem"_s, QString(), [this] {
        if (m_state.PluginHost)
            m_state.PluginHost->PluginMenuClicked(0);
    });
    m_pluginMenu->menuAction()->setVisible(false);

    QMenu *help = bar->addMenu(u"С&правка"_s);
    add(help, u"mnuDayMessage"_s, u"Информация &дня"_s,
        [this] { m_ops.ShowDayMessage(m_state, true); });
    help->addSeparator();
    add(help, u"mnuShowUpdate"_s, u"&Проверить обновления"_s,
        [this] { m_ops.CheckForUpdate(m_state); });
    help->addSeparator();
    add(help, u"mnuAbout"_s, u"&О программе..."_s, [this] { OpenWindow(u"frmAbout"_s); });
}

void frmMain::OpenInBrowser(const QString &url) {
    SendEvent(5);
    QWidget *section = SectionControl(5);
    if (section && hasMethod(section, "OpenBrows"))
        QMetaObject::invokeMethod(section, "OpenBrows", Qt::DirectConnection, Q_ARG(QString, url));
}

void frmMain::LoadMessagesFromMenu() {
    const std::optional<QString> answer = m_state.prompts.Input(
        u"Введите число последних сообщений которые будут добавленны к уже загруженным "
        u"сообщениям. (Не меньше 1-го)"_s,
        u"Загрузка сообщений"_s, u"10"_s);
    if (!answer)
        return;
    if (const int count = MessageCountAnswer(*answer))
        m_ops.RequestNewMessages(m_state, count, true);
}

void frmMain::OpenAddressFromMenu() {
    const std::optional<QString> answer =
        m_state.prompts.Input(u"Введите адрес страницы"_s, u"WEB страница"_s, QString());
    if (answer && !answer->isEmpty())
        OpenInBrowser(*answer);
}

void frmMain::FocusOwnStar() {
    const qint32 star = SelectedPlanetStar(m_state, cmbPlanetList->currentIndex());
    const qint32 index = FindStarByNumber(m_state.StarList, star);
    if (QWidget *map = SectionControl(2); map && index > 0)
        map->setProperty("MapIndex", index);
}

void frmMain::AddWindow(const QString &name, WindowMaker make) {
    m_windowMakers[name] = std::move(make);
}

QWidget *frmMain::OpenWindow(const QString &name) {
    QPointer<QWidget> &open = m_windows[name];
    if (!open) {
        const auto maker = m_windowMakers.find(name);
        if (maker == m_windowMakers.end() || !maker->second)
            return nullptr;
        open = maker->second(this);
        if (!open)
            return nullptr;
        open->setAttribute(Qt::WA_DeleteOnClose);
    }
    // Also out of a minimized state: the user asked to see it.
    open->setWindowState(open->windowState() & ~Qt::WindowMinimized);
    open->show();
    open->raise();
    open->activateWindow();
    return open;
}

void frmMain::OpenSettingsDialog() {
    OpenWindow(u"frmSettings"_s);
}

void frmMain::ShowDayMessageWindow(const QString &text) {
    if (QWidget *window = OpenWindow(u"frmDayMessage"_s); window && hasMethod(window, "SetText"))
        QMetaObject::invokeMethod(window, "SetText", Qt::DirectConnection, Q_ARG(QString, text));
}

void frmMain::OpenSearchWindow() {
    OpenWindow(u"frmSearch"_s);
}

void frmMain::OpenViewParameters() {
    OpenWindow(u"frmSetView"_s);
}

void frmMain::OpenImportExport() {
    OpenWindow(u"frmImportExportMap"_s);
}

void frmMain::RefreshPlanetViews() {
    FillPlanetSelector();
    ShowSelectedPlanet();
}

void frmMain::sSetAllStars() {
    CallSection(2, "sSetAllStars");
}

void frmMain::FillPlanetSelector() {
    const int remembered = cmbPlanetList->currentIndex();
    cmbPlanetList->setEnabled(false);
    cmbPlanetList->clear();
    cmbPlanetList->addItems(PlanetSelectorEntries(m_state.PlanetListText));
    if (remembered >= 0)
        cmbPlanetList->setCurrentIndex(remembered < cmbPlanetList->count() ? remembered : -1);
    else
        cmbPlanetList->setCurrentIndex(cmbPlanetList->count() > 0 ? 0 : -1);
    cmbPlanetList->setEnabled(true);
}

void frmMain::ShowSelectedPlanet() {
    const int index = cmbPlanetList->currentIndex();
    m_state.SelectedPlanet = index + 1; // 0: nothing selected
    if (index < 0)
        return;
    const PlanetRecord planet =
        LoadPlanetDetails(m_state, m_state.Channel, m_state.SelectedPlanet, false);
    if (planet.StarNumber == 0) {
        // The screen keeps the planet shown before; the selector goes back to it, so it never
        // names one planet while the values are another's.
        const int shown =
            m_shownPlanet.isEmpty() ? -1 : cmbPlanetList->findText(m_shownPlanet, Qt::MatchExactly);
        cmbPlanetList->setEnabled(false);
        cmbPlanetList->setCurrentIndex(shown);
        cmbPlanetList->setEnabled(true);
        m_state.SelectedPlanet = shown + 1;
        return;
    }
    m_shownPlanet = cmbPlanetList->itemText(index);
    if (WindowFaceComponent *face = m_state.WindowFace.get()) {
        face->SetFaceValue1(planet.Detail5);
        face->SetFaceValue8(m_state.PlayerCr);
        face->SetFaceValue7(m_state.PlayerIc);
        face->SetFaceValue6(planet.Detail10);
        face->SetFaceValue5(planet.Detail9);
        face->SetFaceValue2(planet.Detail7);
        face->SetFaceValue4(planet.Detail12);
        face->SetFaceValue3(planet.Detail11);
        face->SetNewMessageCount(m_state.NewMessageCount);
        face->RepaintFace();
    }
    if (QWidget *overview = SectionControl(1); overview && hasMethod(overview, "sShowPlanet"))
        QMetaObject::invokeMethod(
            overview, "sShowPlanet", Qt::DirectConnection,
            Q_ARG(QString, OwnStarInfoText(m_state, planet)),
            Q_ARG(QString, PlanetPictureName(planet)),
            Q_ARG(QString, StorageTableText(m_state, m_state.Channel, planet)));
    LoadBuildOptions(m_state, m_state.Channel, m_state.SelectedPlanet);
}
