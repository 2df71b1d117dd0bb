#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The modal error report: a short title line and a longer text the user can select, copy and
// send to the author. A body may hold a whole server answer of many megabytes, which the text
// box would take minutes to lay out; it shows the beginning, and "Копировать" puts the whole
// text on the clipboard.
class frmShowError : public QDialog {
    Q_OBJECT

public:
    static constexpr qsizetype MaxShownBody = 64 * 1024;

    explicit frmShowError(QWidget *owner = nullptr);

    void SetReport(const QString &titleLine, const QString &body);
    const QString &FullBody() const { return m_body; }

    // What the text box shows of a body: all of it up to MaxShownBody characters, otherwise
    // the beginning and a line that says how much more the copy holds.
    static QString ShownBody(const QString &body);

    QLabel *lShortInfo = nullptr;
    QPushButton *cbCopy = nullptr;
    QPushButton *cbClose = nullptr;
    QLabel *lLabelAbour = nullptr;
    QPlainTextEdit *txtFullInfo = nullptr;

private:
    QString m_body;
};
