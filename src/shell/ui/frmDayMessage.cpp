#include "shell/ui/frmDayMessage.h"

#include <QGroupBox>
#include <QTextEdit>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

frmDayMessage::frmDayMessage(QWidget *owner) : QDialog(owner, Qt::Tool) {
    setObjectName(u"frmDayMessage"_s);
    setWindowTitle(u"Сообщение дня"_s);
    setModal(false);
    auto *frame = new QGroupBox(this);
    txtMessage = new QTextEdit(frame);
    txtMessage->setObjectName(u"txtMessage"_s);
    txtMessage->setReadOnly(true);
    // The site's text is shown as it is, never as markup.
    txtMessage->setAcceptRichText(false);
    txtMessage->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtMessage->setMinimumSize(360, 220);
    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(txtMessage);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void frmDayMessage::SetText(const QString &text) {
    txtMessage->setPlainText(text);
}
