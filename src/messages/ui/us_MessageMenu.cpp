#include "messages/ui/us_MessageMenu.h"

#include "messages/MessageSection.h"
#include "messages/MessageTable.h"
#include "messages/MessagesState.h"
#include "messages/ui/us_MessageTable.h"
#include "messages/ui/us_SendMessageFrame.h"
#include "shell/ui/GameLook.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QShortcut>

using namespace Qt::Literals::StringLiterals;

namespace {

QFrame *line(const QColor &colour, QWidget *parent) {
    auto *frame = new QFrame(parent);
    frame->setAutoFillBackground(true);
    QPalette palette = frame->palette();
    palette.setColor(QPalette::Window, colour);
    frame->setPalette(palette);
    return frame;
}

} // namespace

us_MessageMenu::us_MessageMenu(MessagesState &messages, RequestChannel &channel,
                               DrawingSurfaceComponent *surface, QWidget *parent)
    : QWidget(parent), m_messages(messages), m_channel(channel) {
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0, 0, 128));
    setPalette(palette);

    // The captions are underlined whole, so their access keys are shortcuts of the section.
    lSendMessage = SectionLink(u"Отправить сообщение"_s, this);
    lSendMessage->setObjectName(u"lSendMessage"_s);
    lSendMessage->move(8, 1);
    lblMessages = SectionLink(u"Сообщения"_s, this);
    lblMessages->setObjectName(u"lblMessages"_s);
    lblMessages->move(144, 1);
    lblMessages->setEnabled(false);
    lSendMessage->installEventFilter(this);
    lblMessages->installEventFilter(this);
    auto *sendKey = new QShortcut(QKeySequence::mnemonic(u"&Отправить сообщение"_s), this);
    sendKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(sendKey, &QShortcut::activated, this, [this] {
        if (lSendMessage->isEnabled())
            ShowSendFrame();
    });
    auto *listKey = new QShortcut(QKeySequence::mnemonic(u"&Сообщения"_s), this);
    listKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(listKey, &QShortcut::activated, this, [this] {
        if (lblMessages->isEnabled())
            ShowMessages();
    });

    lnLine0 = line(QColor(0, 0, 64), this);
    lnLine0->setObjectName(u"lnLine0"_s);
    lnLine1 = line(QColor(0, 0, 192), this);
    lnLine1->setObjectName(u"lnLine1"_s);

    List = new us_MessageTable(messages, surface, this);
    List->setObjectName(u"us_MessageTable1"_s);
    SendFrame = new us_SendMessageFrame(channel, this);
    SendFrame->setObjectName(u"us_SendMessageFrame1"_s);
    SendFrame->hide();

    connect(List, &us_MessageTable::MessClick, this, &us_MessageMenu::MessClick);
    connect(SendFrame, &us_SendMessageFrame::sTextwasSended, this, &us_MessageMenu::ShowMessages);
}

void us_MessageMenu::MenRefresh() {
    List->Refresh();
}

void us_MessageMenu::ShowSendFrame() {
    SendFrame->show();
    SendFrame->raise();
    lSendMessage->setEnabled(false);
    lblMessages->setEnabled(true);
}

void us_MessageMenu::ShowMessages() {
    SendFrame->hide();
    lSendMessage->setEnabled(true);
    lblMessages->setEnabled(false);
}

void us_MessageMenu::MessClick(qint32 Index, qint16 Button) {
    if (!m_messages.MessageStore.Contains(Index))
        return;
    if (Button == MessageTable::ReplyButton) {
        const c_MessageIndexs &m = m_messages.MessageStore.Item(Index);
        SendFrame->setSNickname(m.tMessageSender);
        SendFrame->setSSubText(ReplySubject(m.tMessageSub));
        ShowSendFrame();
        SendFrame->txtMessage->setFocus();
    } else if (Button == MessageTable::DeleteButton) {
        if (DeleteMessageAt(m_messages, m_channel, Index))
            List->Refresh();
    }
}

void us_MessageMenu::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    const int w = width();
    // The 2-pixel dark line with the 1-pixel bright one over it, at y 18.
    lnLine0->setGeometry(0, 18, w, 2);
    lnLine1->setGeometry(0, 18, w, 1);
    lnLine1->raise();
    const int h = qMax(height() - 20, 0);
    List->setGeometry(0, 20, w, h);
    SendFrame->setGeometry(0, 20, w, h);
}

bool us_MessageMenu::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        QWidget *label = static_cast<QWidget *>(watched);
        if (label->isEnabled()) {
            if (watched == lSendMessage)
                ShowSendFrame();
            else if (watched == lblMessages)
                ShowMessages();
        }
    }
    return QWidget::eventFilter(watched, event);
}
