#include "shell/ui/frmMain.h"

#include "base/Services.h"
#include "base/Settings.h"
#include "components/ComponentSet.h"
#include "components/PluginHost.h"
#include "components/Transport.h"
#include "components/WindowFace.h"
#include "components/ui/CanvasWidget.h"
#include "protocol/SessionState.h"
#include "shell/ClientOperations.h"
#include "shell/ShellState.h"
#include "shell/StatusLine.h"
#include "shell/ui/FormPlacement.h"
#include "shell/ui/GameLook.h"
#include "shell/ui/MainMenus.h"
#include "shell/ui/MainTray.h"
#include "shell/ui/WindowEffects.h"
#include "shell/ui/cSysTray.h"
#include "shell/ui/frmSettings.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QIcon>
#include <QListWidget>
#include <QMenuBar>
#include <QMetaMethod>
#include <QPainter>
#include <QShowEvent>
#include <QWindowStateChangeEvent>

#include <utility>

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

} // namespace

bool frmMain::HasMethod(const QObject *object, const char *name) {
    const QMetaObject *meta = object->metaObject();
    for (int i = 0; i < meta->methodCount(); ++i) {
        if (meta->method(i).name() == name)
            return true;
    }
    return false;
}

frmMain::frmMain(const MainFormParts &parts, ClientOperations &ops) : m_parts(parts), m_ops(ops) {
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
        if (m_parts.components.WindowFace)
            m_parts.components.WindowFace->RepaintFace();
    };
    connect(FormCanvas, &CanvasWidget::mouseMoved, this, [this](float x, float y) {
        if (m_parts.components.WindowFace)
            m_parts.components.WindowFace->FaceMouseMove(x, y);
    });
    connect(FormCanvas, &CanvasWidget::mousePressed, this, [this](float x, float y) {
        if (m_parts.components.WindowFace)
            m_parts.components.WindowFace->FaceMouseDown(x, y);
    });
    connect(FormCanvas, &CanvasWidget::mouseReleased, this, [this](float x, float y) {
        if (m_parts.components.WindowFace)
            m_parts.components.WindowFace->FaceMouseUp(x, y);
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

    m_tray = new MainTray(*this, m_parts.settings);
    cSysTray1 = m_tray->Icon();

    connect(cmbPlanetList, qOverload<int>(&QComboBox::activated), this, [this] {
        if (cmbPlanetList->isEnabled())
            m_ops.RefreshPlanetViews();
        if (m_parts.components.WindowFace)
            m_parts.components.WindowFace->RepaintFace();
    });

    m_menus = new MainMenus(*this, m_parts, m_ops);

    sTimer.setInterval(1000);
    connect(&sTimer, &QTimer::timeout, this, &frmMain::TimerTick);
    sTimer.start();
}

frmMain::~frmMain() {
    // The face outlives the window; its last look at the window's parts must come before they
    // are torn down, not while they are.
    if (m_parts.components.WindowFace)
        m_parts.components.WindowFace->SetMainForm(nullptr);
}

void frmMain::FormLoad() {
    FormPlacement::Restore(*this, m_parts.store);
    FormResize();
    SetTransparency(m_parts.settings, this, -1, false);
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
    m_ops.EnterSection(section);
    m_parts.shell.CurrentSection = quint8(qBound(0, section, 255));
    if (section == 2) {
        m_ops.AfterMapEntered();
        CallSection(2, "sSetAllStars");
    }
}

bool frmMain::CallSection(int number, const char *method) {
    QWidget *section = SectionControl(number);
    return section && HasMethod(section, method) &&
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
    if (TransportComponent *t = m_parts.components.Transport(m_parts.settings.UseWinHttp))
        kb = t->ReceivedKB();
    if (m_parts.session.sCancelTrue()) {
        if (m_parts.components.WindowFace)
            m_parts.components.WindowFace->SetStatusText(BusyStatusText(kb));
        return;
    }
    if (m_parts.components.WindowFace)
        m_parts.components.WindowFace->SetStatusText(
            IdleStatusText(kb, m_parts.session, m_parts.settings));
    if (PluginHostComponent *host = m_parts.components.PluginHost.get())
        host->PluginTick();
    if (m_parts.components.WindowFace)
        m_parts.components.WindowFace->FaceTick();
    quint8 &current = m_parts.shell.CurrentSection;
    if (current == 0)
        current = 1;
    if (SectionsOnScreen())
        CallSection(current, "sRePaintByTimer");
    m_ops.RunRefreshSchedule();
}

bool frmMain::SectionsOnScreen() const {
    // In the tray or minimized the window shows no section, so there is nothing to repaint.
    return isVisible() && !isMinimized();
}

void frmMain::CatchUpShownSection() {
    // Back on screen: the section shows its present state now rather than at the next tick,
    // but never from inside a request.
    if (SectionsOnScreen() && !m_parts.session.sCancelTrue() && m_parts.shell.CurrentSection > 0)
        CallSection(m_parts.shell.CurrentSection, "sRePaintByTimer");
}

FormGeometry frmMain::CurrentGeometry() const {
    return FormPlacement::Current(*this);
}

void frmMain::closeEvent(QCloseEvent *event) {
    if (!m_ops.QueryUnload(CurrentGeometry())) {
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
    if (m_parts.components.WindowFace)
        m_parts.components.WindowFace->ResizeFace();
    StretchVisibleSections();
}

void frmMain::FormResize() {
    LayoutFace();
    if (m_tray)
        m_tray->WindowStateChanged();
}

void frmMain::resizeEvent(QResizeEvent *event) {
    QMainWindow::resizeEvent(event);
    FormResize();
}

void frmMain::changeEvent(QEvent *event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        FormResize();
        if (static_cast<QWindowStateChangeEvent *>(event)->oldState() & Qt::WindowMinimized)
            CatchUpShownSection();
    }
}

void frmMain::showEvent(QShowEvent *event) {
    QMainWindow::showEvent(event);
    if (!event->spontaneous())
        CatchUpShownSection();
}

void frmMain::SetTrayVisible(bool visible) {
    m_tray->SetVisible(visible);
}

QAction *frmMain::MenuAction(const QString &objectName) const {
    return findChild<QAction *>(objectName);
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

frmSettings *frmMain::OpenSettings() {
    auto *dialog = qobject_cast<frmSettings *>(OpenWindow(u"frmSettings"_s));
    if (!dialog || dialog == m_wiredSettings)
        return dialog;
    // A new dialog opens on the page the player had last; its OK logs in when it was opened
    // for the account.
    m_wiredSettings = dialog;
    dialog->ShowPage(m_parts.shell.SettingsPage);
    connect(dialog->sList, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            m_parts.shell.SettingsPage = row;
    });
    m_logInAfterSettings = false;
    connect(dialog, &QDialog::accepted, this, [this] {
        if (std::exchange(m_logInAfterSettings, false))
            // Once the dialog has gone: the login may ask questions of its own.
            QTimer::singleShot(0, this, [this] { LogInAndEnter(); });
    });
    connect(dialog, &QDialog::rejected, this, [this] { m_logInAfterSettings = false; });
    return dialog;
}

void frmMain::OpenSettingsDialog() {
    OpenSettings();
}

void frmMain::OpenAccountSettings() {
    frmSettings *dialog = OpenSettings();
    if (!dialog)
        return;
    dialog->ShowAccount();
    m_logInAfterSettings = true;
}

void frmMain::LogInAndEnter() {
    if (!m_ops.LogIn())
        return;
    const int shown = m_parts.shell.CurrentSection;
    SendEvent(shown > 0 ? shown : 1);
}

void frmMain::ShowStartSection(int section) {
    ShowSection(section);
    m_parts.shell.CurrentSection = quint8(qBound(0, section, 255));
    FormCanvas->update();
    // The map draws the stars it has; only entering a section fetches.
    if (section == 2)
        CallSection(2, "sSetAllStars");
}

void frmMain::ShowDayMessageWindow(const QString &text) {
    if (QWidget *window = OpenWindow(u"frmDayMessage"_s); window && HasMethod(window, "SetText"))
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
    m_ops.RefreshPlanetViews();
}

void frmMain::sSetAllStars() {
    CallSection(2, "sSetAllStars");
}
