#pragma once

#include "app/Lifecycle.h"
#include "base/MainFormApi.h"

#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <map>

class AppState;
class CanvasWidget;
class ClientOperations;
class QAction;
class QMenu;
class QComboBox;
class cSysTray;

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
    // Shows the section with that number and hides the others, fetching nothing.
    void ShowSection(int number);
    // The window's geometry and state as the close handler stores them.
    FormGeometry CurrentGeometry() const;
    void SetTrayVisible(bool visible);

    // Calls a public method of a section control by name; a section without it is skipped.
    bool CallSection(int number, const char *method);

    // A window the menu opens, made by the client's composition on the first call; while it
    // is open a second call brings it to the front instead of making another.
    using WindowMaker = std::function<QWidget *(QWidget *owner)>;
    void AddWindow(const QString &name, WindowMaker make);
    // The open window of that name, made (and shown) when there is none; null when no maker
    // was added under that name.
    QWidget *OpenWindow(const QString &name);

    void OpenSettingsDialog() override;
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
    void OpenInBrowser(const QString &url);
    void LoadMessagesFromMenu();
    void OpenAddressFromMenu();
    void FocusOwnStar();
    void FormResize();
    void LayoutFace();
    void FillPlanetSelector();
    void ShowSelectedPlanet();
    void StretchVisibleSections();
    void RestoreFromTray();
    qreal Dpi() const;

    AppState &m_state;
    ClientLifecycle &m_lifecycle;
    ClientOperations &m_ops;
    QMenu *m_pluginMenu = nullptr;
    QString m_shownPlanet; // the selector entry of the planet whose values are shown
    std::map<QString, WindowMaker> m_windowMakers;
    std::map<QString, QPointer<QWidget>> m_windows;
};
