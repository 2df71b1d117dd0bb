#pragma once

#include <QObject>

class ClientOperations;
class QMenu;
class frmMain;
struct MainFormParts;

// The main window's menu bar: every entry with its caption, access key and shortcut, and what
// it starts — a refresh through the client's operations, a section, a window or the browser.
class MainMenus : public QObject {
    Q_OBJECT
public:
    MainMenus(frmMain &window, const MainFormParts &parts, ClientOperations &ops);

private:
    void Build();
    void OpenInBrowser(const QString &url);
    void LoadMessages();
    void OpenAddress();
    void ConnectChat();

    frmMain &m_window;
    const MainFormParts &m_parts;
    ClientOperations &m_ops;
    QMenu *m_pluginMenu = nullptr;
};
