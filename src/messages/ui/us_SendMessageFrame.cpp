#include "messages/ui/us_SendMessageFrame.h"

#include "messages/MessageSection.h"
#include "shell/ui/GameLook.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace {

QLabel *whiteLabel(const QString &text, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    label->setFont(BoldFormFont());
    label->setStyleSheet(u"color: white; background: transparent;"_s);
    return label;
}

} // namespace

us_SendMessageFrame::us_SendMessageFrame(RequestChannel &channel, QWidget *parent)
    : QWidget(parent), m_channel(channel) {
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    setPalette(palette);

    lblNick = whiteLabel(u"Получатель:"_s, this);
    lblNick->setObjectName(u"lblNick"_s);
    txtNick = new QLineEdit(this);
    txtNick->setObjectName(u"txtNick"_s);
    lSub = whiteLabel(u"Тема:"_s, this);
    lSub->setObjectName(u"lSub"_s);
    txtSub = new QLineEdit(this);
    txtSub->setObjectName(u"txtSub"_s);
    txtMessage = new QPlainTextEdit(this);
    txtMessage->setObjectName(u"txtMessage"_s);
    txtMessage->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtMessage->setStyleSheet(u"QPlainTextEdit { background: black; color: rgb(0,200,255);"
                              u" border: 1px solid rgb(64,76,110); }"
                              u"QPlainTextEdit:focus { border: 1px solid rgb(0,200,255); }"_s);
    cmbSend = new QPushButton(u"&Отправить"_s, this);
    cmbSend->setObjectName(u"cmbSend"_s);
    connect(cmbSend, &QPushButton::clicked, this, &us_SendMessageFrame::SendClicked);

    // The designed places; resizeEvent sets the lefts and widths.
    lblNick->setGeometry(30, 12, 125, 16);
    txtNick->setGeometry(30, 28, 125, 21);
    lSub->setGeometry(163, 12, 200, 16);
    txtSub->setGeometry(163, 28, 200, 21);
    txtMessage->setGeometry(30, 56, 300, 169);
    cmbSend->setGeometry(241, 232, 90, 25);
}

QString us_SendMessageFrame::sNickname() const {
    return txtNick->text();
}

void us_SendMessageFrame::setSNickname(const QString &nick) {
    txtNick->setText(nick);
}

QString us_SendMessageFrame::sSubText() const {
    return txtSub->text();
}

void us_SendMessageFrame::setSSubText(const QString &subject) {
    txtSub->setText(subject);
}

void us_SendMessageFrame::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    const int w = width();
    txtMessage->setGeometry(30, txtMessage->y(), qMax(w - 60, 0), txtMessage->height());
    txtNick->move(30, txtNick->y());
    const int subX = txtNick->width() + 38;
    txtSub->setGeometry(subX, txtSub->y(), qMax(w - subX - 30, 0), txtSub->height());
    lblNick->move(txtNick->x(), lblNick->y());
    lSub->move(txtSub->x(), lSub->y());
    cmbSend->move(txtMessage->width() - 59, cmbSend->y());
}

void us_SendMessageFrame::SendClicked() {
    // The text goes out with the CR LF line breaks of the game's own text boxes.
    QString text = txtMessage->toPlainText().replace(u'\n', u"\r\n"_s);
    const QString before = text;
    const bool sent = SendMessageFromFrame(m_channel, txtNick->text(), txtSub->text(), text);
    if (text != before)
        txtMessage->setPlainText(QString(text).replace(u"\r\n"_s, u"\n"_s));
    if (sent)
        Q_EMIT sTextwasSended();
}
