#pragma once

#include "base/UserPrompts.h"

#include <QPointer>
#include <QWidget>

// The boxes of the desktop client: message boxes and the input box of Qt, the report window,
// all over the parent window set here (the main window once it exists). Every text is shown
// as plain text: much of it comes from the server.
class QtUserPrompts : public UserPrompts {
public:
    void SetParentWidget(QWidget *parent) { m_parent = parent; }
    QWidget *ParentWidget() const { return m_parent; }

    PromptAnswer AskBox(const QString &text, const QString &title, PromptButtons buttons,
                        PromptIcon icon, PromptDefault defaultButton) override;
    std::optional<QString> Input(const QString &prompt, const QString &title,
                                 const QString &preset) override;
    void ErrorReport(const QString &titleLine, const QString &body) override;
    void Beep() override;

private:
    QPointer<QWidget> m_parent;
};
