#pragma once

#include <QWidget>

class DrawingSurfaceComponent;
class QLabel;
class QFrame;
struct MessagesState;
struct RequestChannel;
class us_MessageTable;
class us_SendMessageFrame;

// Section 4 of the main window: the message list and the send frame in the same place, and
// two underlined links at the top that switch between them. A click on a message's
// "Ответить" opens the frame with its sender and subject; "Удалить" asks where to delete it.
class us_MessageMenu : public QWidget {
    Q_OBJECT
public:
    // surface may be null: the list is then not drawn.
    us_MessageMenu(MessagesState &messages, RequestChannel &channel,
                   DrawingSurfaceComponent *surface, QWidget *parent = nullptr);

    QLabel *lSendMessage = nullptr;
    QLabel *lblMessages = nullptr;
    QFrame *lnLine0 = nullptr;
    QFrame *lnLine1 = nullptr;
    us_MessageTable *List = nullptr;
    us_SendMessageFrame *SendFrame = nullptr;

public Q_SLOTS:
    // Redraws the list; called after every fetch.
    void MenRefresh();
    void MessClick(qint32 Index, qint16 Button);
    void ShowSendFrame();
    void ShowMessages();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    MessagesState &m_messages;
    RequestChannel &m_channel;
};
