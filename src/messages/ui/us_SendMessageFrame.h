#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
struct RequestChannel;

// The frame in which the player writes a new message: recipient, subject and text, and
// "&Отправить". The boxes are never cleared here; a reply overwrites recipient and subject.
class us_SendMessageFrame : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString sNickname READ sNickname WRITE setSNickname)
    Q_PROPERTY(QString sSubText READ sSubText WRITE setSSubText)
public:
    explicit us_SendMessageFrame(RequestChannel &channel, QWidget *parent = nullptr);

    QString sNickname() const;
    void setSNickname(const QString &nick);
    QString sSubText() const;
    void setSSubText(const QString &subject);

    QLabel *lblNick = nullptr;
    QLineEdit *txtNick = nullptr;
    QLabel *lSub = nullptr;
    QLineEdit *txtSub = nullptr;
    QPlainTextEdit *txtMessage = nullptr;
    QPushButton *cmbSend = nullptr;

Q_SIGNALS:
    // After a message was sent successfully.
    void sTextwasSended();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void SendClicked();

    RequestChannel &m_channel;
};
