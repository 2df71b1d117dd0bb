#include "chat/ui/us_ChatTable.h"

#include "base/Cp1251.h"
#include "chat/ChatCommands.h"
#include "chat/ChatState.h"
#include "chat/ChatUserListModel.h"
#include "chat/ui/us_RichText.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QTcpSocket>

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr int UserListWidth = 165;
constexpr int InputHeight = 21;
constexpr int Gap = 3;
} // namespace

us_ChatTable::us_ChatTable(ChatState &state, const Clock &clock, DrawingSurfaceComponent *surface,
                           std::function<ChatSettings()> settings, QWidget *parent)
    : QWidget(parent), ChatStatePanel(state), m_settings(std::move(settings)),
      m_module(state, *this, clock) {
    RichText = new us_RichText(state.History, surface, this);
    RichText->setObjectName(u"us_RichText"_s);
    RichText->SetHint(ChatConnectHint);
    txtSendText = new QLineEdit(this);
    txtSendText->setObjectName(u"txtSendText"_s);
    txtSendText->installEventFilter(this);
    lstUserList = new QListView(this);
    lstUserList->setObjectName(u"lstUserList"_s);
    // One row height for all: laying out ten thousand nicks measures none of them.
    lstUserList->setUniformItemSizes(true);
    lstUserList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstUserList->setModel(new ChatUserListModel(state.Users, lstUserList));
    connect(lstUserList, &QListView::clicked, this, [this] { UserClicked(); });

    WinTCP = new QTcpSocket(this);
    WinTCP->setObjectName(u"WinTCP"_s);
    // Each arrival is read in pieces of at most this size, however fast a server sends.
    WinTCP->setReadBufferSize(64 * 1024);
    connect(WinTCP, &QTcpSocket::connected, this, [this] { Connected(); });
    connect(WinTCP, &QTcpSocket::disconnected, this, [this] { Closed(); });
    connect(WinTCP, &QTcpSocket::errorOccurred, this, [this] { Closed(); });
    connect(WinTCP, &QTcpSocket::readyRead, this, [this] { DataArrived(); });
    // The main window may outlive the event loop; the goodbye leaves while it still runs.
    if (QCoreApplication *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, [this] { SendQuit(); });
}

us_ChatTable::~us_ChatTable() {
    SendQuit();
    WinTCP->disconnect(this);
    WinTCP->abort();
}

QString us_ChatTable::Text() const {
    return RichText->Text();
}

void us_ChatTable::SetText(const QString &text) {
    RichText->SetText(text);
}

ChatSettings us_ChatTable::Settings() const {
    return m_settings ? m_settings() : ChatSettings();
}

const QString &us_ChatTable::ActiveChannel() const {
    return m_state.ActiveChannel;
}

const QString &us_ChatTable::ChatGreeting() const {
    return m_state.ChatGreeting;
}

void us_ChatTable::sRunConnect(const QString &sIrcServer, const QString &sIRCChannel,
                               const QString &sIrcNick, const QString &sIRCPassword) {
    const ChatTarget target = ResolveChatTarget(sIrcServer, sIRCChannel, Settings().IrcServer);
    m_state.ActiveChannel = target.Channel;
    // Closing our own connection is not the peer's close: nothing is shown for it.
    m_state.ConnectionOpen = false;
    WinTCP->abort();
    m_module.ClearReceiveBuffer();
    m_state.QuitSent = false;
    m_state.ChatGreeting = ChatGreetingText(sIrcNick, target.Server, target.Channel, sIRCPassword);
    m_state.ConnectionOpen = true;
    WinTCP->connectToHost(target.Host, target.Port);
}

void us_ChatTable::sRePaintByTimer() {
    RichText->DrawChatLines(-1);
}

void us_ChatTable::Connected() {
    RichText->SetHint(QString());
    sSendTextToServer(m_state.ChatGreeting);
    m_module.AddChatLine(ChatStyle::Red, u"*Соединение установленно"_s);
}

void us_ChatTable::Closed() {
    // A peer's close raises both an error and the end of the connection; one line tells it.
    if (!m_state.ConnectionOpen)
        return;
    m_state.ConnectionOpen = false;
    WinTCP->abort();
    RichText->SetHint(ChatConnectHint);
    sLoadUserList(QString());
    m_module.AddChatLine(ChatStyle::Red, u"*Соединение закрыто"_s);
}

void us_ChatTable::DataArrived() {
    const QByteArray bytes = WinTCP->readAll();
    try {
        m_module.ReceiveChatData(DecodeCp1251(bytes));
    } catch (...) {
    }
}

void us_ChatTable::sSendTextToServer(const QString &text) {
    if (WinTCP->state() == QAbstractSocket::ConnectedState)
        WinTCP->write(EncodeCp1251(text));
}

void us_ChatTable::AppendChatText(const QString &text) {
    RichText->AppendText(text);
}

void us_ChatTable::SendTypedText(const QString &text) {
    const TypedTextAction action =
        TypedText(text, m_state.ActiveChannel, m_state.ChatOwnNick, m_module.TimeText());
    sSendTextToServer(action.Send);
    m_module.AddChatLine(action.Header, action.Echo);
}

void us_ChatTable::SendQuit() {
    if (m_state.QuitSent || WinTCP->state() != QAbstractSocket::ConnectedState)
        return;
    m_state.QuitSent = true;
    sSendTextToServer(ChatQuitText(Settings().SiteUrl));
    WinTCP->flush();
    WinTCP->waitForBytesWritten(200);
}

void us_ChatTable::UserClicked() {
    const QModelIndex item = lstUserList->currentIndex();
    if (!item.isValid())
        return;
    txtSendText->setText(MessageToUserText(item.data().toString(), txtSendText->text()));
    txtSendText->setCursorPosition(int(txtSendText->text().size()));
    txtSendText->setFocus();
}

void us_ChatTable::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    const int w = width();
    const int h = height();
    const int listHeight = qMax(0, h - InputHeight - Gap);
    lstUserList->setGeometry(w - UserListWidth, 0, UserListWidth, listHeight);
    txtSendText->setGeometry(0, h - InputHeight, w, InputHeight);
    RichText->setGeometry(0, 0, qMax(0, w - UserListWidth - Gap), listHeight);
}

bool us_ChatTable::eventFilter(QObject *watched, QEvent *event) {
    if (watched == txtSendText && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            const QString text = txtSendText->text();
            txtSendText->clear();
            SendTypedText(text);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
