#pragma once

#include <QString>

#include <optional>

// OkSettings: OK and a button that opens the settings dialog (for a refused login).
enum class PromptButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, OkSettings };
enum class PromptIcon { None, Information, Warning, Error, Question };
enum class PromptAnswer { Ok, Cancel, Yes, No, Retry, Settings };

// Every box the client shows to the user goes through here, so that tests can script the
// answers and see what was shown. Texts are always shown as plain text.
class UserPrompts {
public:
    virtual ~UserPrompts() = default;
    virtual PromptAnswer Ask(const QString &text, const QString &title, PromptButtons buttons,
                             PromptIcon icon) = 0;
    // An input box; nullopt when the user cancels.
    virtual std::optional<QString> Input(const QString &prompt, const QString &title,
                                         const QString &preset) = 0;
    // The modal error report window: its title line and its body.
    virtual void ErrorReport(const QString &titleLine, const QString &body) = 0;
    virtual void Beep() = 0;

    void Message(const QString &text, const QString &title, PromptIcon icon = PromptIcon::None) {
        Ask(text, title, PromptButtons::Ok, icon);
    }
};
