#pragma once

#include <QDialog>

class QTextEdit;

// The message of the day: a small tool window with the message as plain text.
class frmDayMessage : public QDialog {
    Q_OBJECT
public:
    explicit frmDayMessage(QWidget *owner = nullptr);
    Q_INVOKABLE void SetText(const QString &text);

    QTextEdit *txtMessage = nullptr;
};
