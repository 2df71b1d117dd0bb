#include "shell/ui/QtUserPrompts.h"

#include "base/AppInfo.h"
#include "shell/ui/frmShowError.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace {

QMessageBox::Icon boxIcon(PromptIcon icon) {
    switch (icon) {
    case PromptIcon::Information:
        return QMessageBox::Information;
    case PromptIcon::Warning:
        return QMessageBox::Warning;
    case PromptIcon::Error:
        return QMessageBox::Critical;
    case PromptIcon::Question:
        return QMessageBox::Question;
    case PromptIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons boxButtons(PromptButtons buttons) {
    switch (buttons) {
    case PromptButtons::Ok:
    case PromptButtons::OkSettings:
        return QMessageBox::Ok;
    case PromptButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case PromptButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case PromptButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case PromptButtons::RetryCancel:
        return QMessageBox::Retry | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

// The first button is the default, as in the original's boxes.
QMessageBox::StandardButton firstButton(PromptButtons buttons) {
    switch (buttons) {
    case PromptButtons::Ok:
    case PromptButtons::OkSettings:
    case PromptButtons::OkCancel:
        return QMessageBox::Ok;
    case PromptButtons::YesNo:
    case PromptButtons::YesNoCancel:
        return QMessageBox::Yes;
    case PromptButtons::RetryCancel:
        return QMessageBox::Retry;
    }
    return QMessageBox::Ok;
}

PromptAnswer answerOf(int button, PromptButtons buttons) {
    switch (button) {
    case QMessageBox::Ok:
        return PromptAnswer::Ok;
    case QMessageBox::Yes:
        return PromptAnswer::Yes;
    case QMessageBox::No:
        return PromptAnswer::No;
    case QMessageBox::Retry:
        return PromptAnswer::Retry;
    case QMessageBox::Cancel:
        return PromptAnswer::Cancel;
    default:
        // Closed by the window's own button: the box's way out.
        if (buttons == PromptButtons::Ok)
            return PromptAnswer::Ok;
        return buttons == PromptButtons::YesNo ? PromptAnswer::No : PromptAnswer::Cancel;
    }
}

QString captionOr(const QString &title) {
    return title.isEmpty() ? AppTitle : title;
}

} // namespace

PromptAnswer QtUserPrompts::AskBox(const QString &text, const QString &title, PromptButtons buttons,
                                   PromptIcon icon, PromptDefault defaultButton) {
    const OpenBox open(*this);
    QMessageBox box(boxIcon(icon), captionOr(title), text, boxButtons(buttons), m_parent);
    box.setTextFormat(Qt::PlainText);
    const bool noByDefault =
        defaultButton == PromptDefault::No &&
        (buttons == PromptButtons::YesNo || buttons == PromptButtons::YesNoCancel);
    box.setDefaultButton(noByDefault ? QMessageBox::No : firstButton(buttons));
    QPushButton *settings = nullptr;
    if (buttons == PromptButtons::OkSettings)
        settings = box.addButton(QStringLiteral("&Настройки..."), QMessageBox::ActionRole);
    const int answer = box.exec();
    if (settings && box.clickedButton() == settings)
        return PromptAnswer::Settings;
    return answerOf(answer, buttons);
}

std::optional<QString> QtUserPrompts::Input(const QString &prompt, const QString &title,
                                            const QString &preset) {
    const OpenBox open(*this);
    QInputDialog dialog(m_parent);
    dialog.setWindowTitle(captionOr(title));
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setLabelText(prompt);
    dialog.setTextValue(preset);
    for (QLabel *label : dialog.findChildren<QLabel *>())
        label->setTextFormat(Qt::PlainText);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

void QtUserPrompts::ErrorReport(const QString &titleLine, const QString &body) {
    const OpenBox open(*this);
    frmShowError report(m_parent);
    report.SetReport(titleLine, body);
    report.exec();
}

void QtUserPrompts::Beep() {
    QApplication::beep();
}
