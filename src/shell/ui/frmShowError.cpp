#include "shell/ui/frmShowError.h"

#include <QClipboard>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace {

// The game's palette: dark backgrounds, text (0, 200, 255), titles (200, 184, 0), lines and
// boxes (64, 76, 110).
const QString reportStyle = uR"(
QDialog { background-color: rgb(0, 0, 0); }
QLabel { color: rgb(0, 200, 255); }
QLabel#lShortInfo { color: rgb(200, 184, 0); font-weight: bold; }
QPlainTextEdit {
    background-color: rgb(0, 0, 128); color: rgb(0, 200, 255);
    border: 1px solid rgb(64, 76, 110);
    selection-background-color: rgb(64, 76, 110); selection-color: rgb(255, 255, 255);
}
QPushButton {
    background-color: rgb(0, 0, 128); color: rgb(0, 200, 255);
    border: 1px solid rgb(64, 76, 110); padding: 3px 14px;
}
QPushButton:hover, QPushButton:focus { border-color: rgb(0, 200, 255); }
QPushButton:pressed { background-color: rgb(64, 76, 110); }
)"_s;

} // namespace

frmShowError::frmShowError(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                         Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(u"frmShowError"_s);
    setWindowTitle(u"Ошибка в програме"_s);
    setModal(true);
    setStyleSheet(reportStyle);

    lShortInfo = new QLabel(u"Описание ошибки"_s, this);
    lShortInfo->setObjectName(u"lShortInfo"_s);
    lShortInfo->setTextFormat(Qt::PlainText);
    lShortInfo->setWordWrap(true);

    cbCopy = new QPushButton(u"&Копировать"_s, this);
    cbCopy->setObjectName(u"cbCopy"_s);
    connect(cbCopy, &QPushButton::clicked, this, [this] {
        if (QClipboard *clipboard = QGuiApplication::clipboard())
            clipboard->setText(m_body);
    });

    cbClose = new QPushButton(u"&Закрыть"_s, this);
    cbClose->setObjectName(u"cbClose"_s);
    cbClose->setDefault(true);
    connect(cbClose, &QPushButton::clicked, this, &QDialog::accept);

    lLabelAbour = new QLabel(u"Данные для выявления причины ошибки:"_s, this);
    lLabelAbour->setObjectName(u"lLabelAbour"_s);
    lLabelAbour->setTextFormat(Qt::PlainText);

    txtFullInfo = new QPlainTextEdit(this);
    txtFullInfo->setObjectName(u"txtFullInfo"_s);
    txtFullInfo->setReadOnly(true);
    txtFullInfo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    txtFullInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtFullInfo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtFullInfo->setLineWrapMode(QPlainTextEdit::WidgetWidth);

    auto *layout = new QGridLayout(this);
    layout->addWidget(lShortInfo, 0, 0);
    layout->addWidget(cbCopy, 0, 1, Qt::AlignRight | Qt::AlignTop);
    layout->addWidget(cbClose, 0, 2, Qt::AlignRight | Qt::AlignTop);
    layout->addWidget(lLabelAbour, 1, 0, 1, 3);
    layout->addWidget(txtFullInfo, 2, 0, 1, 3);
    layout->setColumnStretch(0, 1);
    layout->setRowStretch(2, 1);

    // Fixed size, no minimize or maximize button. A modal dialog with an owner is centred on
    // it when shown.
    setFixedSize(480, 320);
}

QString frmShowError::ShownBody(const QString &body) {
    if (body.size() <= MaxShownBody)
        return body;
    qsizetype cut = MaxShownBody;
    if (body[cut - 1].isHighSurrogate())
        --cut;
    return body.left(cut) + u"\r\n\r\n[Показаны первые "_s + QString::number(cut) + u" из "_s +
           QString::number(body.size()) + u" знаков. Весь текст копирует кнопка «Копировать».]"_s;
}

void frmShowError::SetReport(const QString &titleLine, const QString &body) {
    lShortInfo->setText(titleLine);
    m_body = body;
    txtFullInfo->setPlainText(ShownBody(body));
}
