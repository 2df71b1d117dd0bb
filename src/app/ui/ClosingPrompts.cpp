#include "app/ui/ClosingPrompts.h"

PromptAnswer ClosingPrompts::WayOut(PromptButtons buttons) {
    switch (buttons) {
    case PromptButtons::Ok:
    case PromptButtons::OkSettings:
        return PromptAnswer::Ok;
    case PromptButtons::YesNo:
        return PromptAnswer::No;
    case PromptButtons::OkCancel:
    case PromptButtons::YesNoCancel:
    case PromptButtons::RetryCancel:
        return PromptAnswer::Cancel;
    }
    return PromptAnswer::Cancel;
}

// An open box is counted here as well: the refresh schedule asks these prompts.
PromptAnswer ClosingPrompts::AskBox(const QString &text, const QString &title,
                                    PromptButtons buttons, PromptIcon icon,
                                    PromptDefault defaultButton) {
    if (m_closing)
        return WayOut(buttons);
    const OpenBox open(*this);
    return m_boxes.Ask(text, title, buttons, icon, defaultButton);
}

std::optional<QString> ClosingPrompts::Input(const QString &prompt, const QString &title,
                                             const QString &preset) {
    if (m_closing)
        return std::nullopt;
    const OpenBox open(*this);
    return m_boxes.Input(prompt, title, preset);
}

void ClosingPrompts::ErrorReport(const QString &titleLine, const QString &body) {
    if (m_closing)
        return;
    const OpenBox open(*this);
    m_boxes.ErrorReport(titleLine, body);
}

void ClosingPrompts::Beep() {
    m_boxes.Beep();
}
