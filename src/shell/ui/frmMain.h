#pragma once

#include "base/MainFormApi.h"
#include "shell/FormGeometry.h"

#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <map>

class CanvasWidget;
class ClientOperations;
class MainMenus;
class MainTray;
class QAction;
class QComboBox;
class SettingsStore;
class cSysTray;
class frmSettings;
struct ClientSettings;
struct ComponentSet;
struct Services;
struct SessionState;
struct ShellState;

// What the main window reads and uses of the client: its own state, the settings, the
// session's busy flag and chat address, the components (face, plug-in host, transports), the
// services and the store its geometry is kept in.
struct MainFormParts {
    ShellState &shell;
    const ClientSettings &settings;
    const SessionState &session;
    ComponentSet &components;
    const Services &services;
    const SettingsStore *store = nullptr;
};

// The client's only main window. It holds the stacked sections, the planet selector and the
// one-second timer; the window face paints its frame, menu and status line. Its menus, its
// tray icon and its placement are classes of their own beside it; what a section or a menu
// entry does is the client's (ClientOperations).
class frmMain : public QMainWindow, public MainFormApi {
    Q_OBJECT
public:
    frmMain(const MainFormParts &parts, ClientOperations &ops);
    ~frmMain() override;

    // Shows a section by number and runs what entering it needs.
    Q_INVOKABLE void SendEvent(int section) override;
    void SetTimerEnabled(bool enabled) override;
    bool TimerEnabled() const override;
    QObject *FormObject() override { return this; }
    // Refills the planet selector and shows the chosen planet.
    void RefreshPlanetViews() override;
    void sSetAllStars() override;

    // Restores the stored geometry and state, then lays the window out.
    void FormLoad();
    // Puts a section control into the section area under the tag "%m%" + number.
    void AddSection(int number, QWidget *control);
    QWidget *SectionControl(int number) const;
    // Shows the section with that number and hides the others, fetching nothing.
    void ShowSection(int number);
    // The window's geometry and state as the close handler stores them.
    FormGeometry CurrentGeometry() const;
    void SetTrayVisible(bool visible);
    MainTray *Tray() const { return m_tray; }

    // Calls a public method of a section control by name; a section without it is skipped.
    bool CallSection(int number, const char *method);
    // Whether the object offers an invokable method of that name (any arguments).
    static bool HasMethod(const QObject *object, const char *name);

    // A window the menu opens, made by the client's composition on the first call; while it
    // is open a second call brings it to the front instead of making another.
    using WindowMaker = std::function<QWidget *(QWidget *owner)>;
    void AddWindow(const QString &name, WindowMaker make);
    // The open window of that name, made (and shown) when there is none; null when no maker
    // was added under that name.
    QWidget *OpenWindow(const QString &name);

    void OpenSettingsDialog() override;
    void OpenAccountSettings() override;
    // Shows the section the client starts on without fetching anything for it.
    void ShowStartSection(int section);
    void ShowDayMessageWindow(const QString &text) override;
    void OpenSearchWindow();
    void OpenViewParameters();
    void OpenImportExport();

    QAction *MenuAction(const QString &objectName) const;

    QTimer sTimer;
    QWidget *fWinFace = nullptr;
    CanvasWidget *FormCanvas = nullptr;
    CanvasWidget *fTabBott = nullptr;
    QComboBox *cmbPlanetList = nullptr;
    cSysTray *cSysTray1 = nullptr;

public Q_SLOTS:
    void TimerTick();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormResize();
    void LayoutFace();
    void StretchVisibleSections();
    bool SectionsOnScreen() const;
    void CatchUpShownSection();
    // The settings dialog, on the page last used when it is new.
    frmSettings *OpenSettings();
    // After the account was given: logs in and fetches what the section on show needs.
    void LogInAndEnter();

    MainFormParts m_parts;
    ClientOperations &m_ops;
    MainTray *m_tray = nullptr;
    MainMenus *m_menus = nullptr;
    std::map<QString, WindowMaker> m_windowMakers;
    std::map<QString, QPointer<QWidget>> m_windows;
    QPointer<frmSettings> m_wiredSettings;
    bool m_logInAfterSettings = false;
};
