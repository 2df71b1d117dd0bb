#pragma once

#include "chat/ChatModule.h"
#include "chat/ChatStatePanel.h"

#include <QString>
#include <QWidget>

#include <functional>

class Clock;
class DrawingSurfaceComponent;
class QLineEdit;
class QListView;
class QTcpSocket;
class us_RichText;
struct ChatState;

// The settings the chat panel reads: the server to connect to when the login names none, and
// the client's web site for the goodbye line.
struct ChatSettings {
    QString IrcServer;
    QString SiteUrl;
};

// The chat section: the chat text view, an input line, the channel's users and one IRC
// connection, text on the wire in Windows-1251. The protocol itself is ChatModule's.
class us_ChatTable : public QWidget, public ChatStatePanel {
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE SetText)
public:
    // The panel works on state, which must outlive it. settings is asked when the player
    // connects and when the client says goodbye, so a change in the settings dialog counts
    // from then on. The text view draws through surface (null: it draws nothing).
    us_ChatTable(ChatState &state, const Clock &clock, DrawingSurfaceComponent *surface,
                 std::function<ChatSettings()> settings, QWidget *parent = nullptr);
    // Says goodbye to the server when the client closes.
    ~us_ChatTable() override;

    QString Text() const;
    void SetText(const QString &text);

    Q_INVOKABLE void sRunConnect(const QString &sIrcServer, const QString &sIRCChannel,
                                 const QString &sIrcNick, const QString &sIRCPassword);
    Q_INVOKABLE void sRePaintByTimer();

    void sSendTextToServer(const QString &text) override;
    // Through the text view, so that it follows the new lines.
    void AppendChatText(const QString &text) override;

    void SendTypedText(const QString &text);
    // Sends the QUIT line once, while a connection is open.
    void SendQuit();

    ChatModule &Module() { return m_module; }
    const QString &ActiveChannel() const;
    const QString &ChatGreeting() const;

    us_RichText *RichText = nullptr;
    QLineEdit *txtSendText = nullptr;
    // The list box of the channel's users: a view over the state's list, in its order.
    QListView *lstUserList = nullptr;
    QTcpSocket *WinTCP = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Connected();
    void Closed();
    void DataArrived();
    void UserClicked();
    ChatSettings Settings() const;

    std::function<ChatSettings()> m_settings;
    ChatModule m_module;
};
