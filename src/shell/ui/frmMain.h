#pragma once

#include "app/Lifecycle.h"
#include "app/MainFormApi.h"

#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <map>

class AppState;
class CanvasWidget;
class ClientOperations;
class QAction;
class QMenu;
class QComboBox;
class cSysTray;
class us_MainMenu;

// The client's only main window. It holds the stacked sections, the planet selector, the tray
// icon and the one-second timer; the window face paints its frame, menu and status line.
class frmMain : public QMainWindow, public MainFormApi {
    Q_OBJECT
public:
    frmMain(AppState &state, ClientLifecycle &lifecycle, ClientOperations &ops);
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
    // The window's geometry and state as the close handler stores them.
    FormGeometry CurrentGeometry() const;
    void SetTrayVisible(bool visible);

    // Calls a public method of a section control by name; a section without it is skipped.
    bool CallSection(int number, const char *method);

    // Windows that later parts of the client open from the menu.
    virtual void OpenSettingsDialog() {}
    virtual void OpenSearchWindow() {}
    void OpenViewParameters();
    virtual void OpenImportExport() {}

    QAction *MenuAction(const QString &objectName) const;

    QTimer sTimer;
    QWidget *fWinFace = nullptr;
    CanvasWidget *FormCanvas = nullptr;
    CanvasWidget *fTabBott = nullptr;
    QComboBox *cmbPlanetList = nullptr;
    cSysTray *cSysTray1 = nullptr;
    us_MainMenu *Overview = nullptr;
    Qt::WindowStates LastWindowState = Qt::WindowNoState;

public Q_SLOTS:
    void TimerTick();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildMenus();
    void BuildSections();
    void OpenInBrowser(const QString &url);
    void LoadMessagesFromMenu();
    void OpenAddressFromMenu();
    void FocusOwnStar();
    void FormResize();
    void LayoutFace();
    void FillPlanetSelector();
    void ShowSelectedPlanet();
    void ShowSection(int number);
    void StretchVisibleSections();
    void RestoreFromTray();
    qreal Dpi() const;

    AppState &m_state;
    ClientLifecycle &m_lifecycle;
    ClientOperations &m_ops;
    QMenu *m_pluginMenu = nullptr;
};
