#pragma once

#include "chat/ChatModule.h"
#include "chat/ChatPanelCalls.h"
#include "chat/ChatUserList.h"

#include <QString>
#include <QWidget>

#include <memory>

class AppState;
class QLineEdit;
class QListWidget;
class QTcpSocket;
class us_RichText;

// The chat section: the chat text view, an input line, the channel's users and one IRC
// connection, text on the wire in Windows-1251. The protocol itself is ChatModule's.
class us_ChatTable : public QWidget, public ChatPanelCalls {
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE SetText)
public:
    explicit us_ChatTable(AppState &state, QWidget *parent = nullptr);
    // Says goodbye to the server when the client closes.
    ~us_ChatTable() override;

    QString Text() const;
    void SetText(const QString &text);

    Q_INVOKABLE void sRunConnect(const QString &sIrcServer, const QString &sIRCChannel,
                                 const QString &sIrcNick, const QString &sIRCPassword);
    Q_INVOKABLE void sRePaintByTimer();

    void sSendTextToServer(const QString &text) override;
    void AppendChatText(const QString &text) override;
    void sLoadUserList(const QString &text) override;
    void sAddIRCUser(const QString &sNick) override;
    void sDeleteIRCUser(const QString &sNick) override;
    void sRenameUser(const QString &sOldNick, const QString &sNewNick) override;
    void sChangeMode(const QString &sNick, const QString &sMode) override;

    void SendTypedText(const QString &text);
    // Sends the QUIT line once, while a connection is open.
    void SendQuit();

    ChatModule &Module() { return m_module; }
    const QString &ActiveChannel() const { return m_activeChannel; }
    const QString &ChatGreeting() const { return m_greeting; }

    us_RichText *RichText = nullptr;
    QLineEdit *txtSendText = nullptr;
    QListWidget *lstUserList = nullptr;
    QTcpSocket *WinTCP = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Connected();
    void Closed();
    void DataArrived();
    void UserClicked();
    void ShowUsers();

    AppState &m_state;
    ChatModule m_module;
    ChatUserList m_users;
    QString m_activeChannel;
    QString m_greeting;
    bool m_open = false; // a connection was asked for and its closing is not yet shown
    bool m_quitSent = false;
};
