#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The modal error report: a short title line and a longer text the user can select, copy and
// send to the author.
class frmShowError : public QDialog {
    Q_OBJECT

public:
    explicit frmShowError(QWidget *owner = nullptr);

    void SetReport(const QString &titleLine, const QString &body);

    QLabel *lShortInfo = nullptr;
    QPushButton *cbClose = nullptr;
    QLabel *lLabelAbour = nullptr;
    QPlainTextEdit *txtFullInfo = nullptr;
};
