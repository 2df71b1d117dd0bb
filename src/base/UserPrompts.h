#pragma once

#include <QString>

#include <optional>

// OkSettings: OK and a button that opens the settings dialog (for a refused login).
enum class PromptButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, OkSettings };
enum class PromptIcon { None, Information, Warning, Error, Question };
enum class PromptAnswer { Ok, Cancel, Yes, No, Retry, Settings };
// Which button Enter presses: the first (as in the original's boxes), or "Нет" for a question
// whose "Да" destroys data.
enum class PromptDefault { First, No };

// Every box the client shows to the user goes through here, so that tests can script the
// answers and see what was shown. Texts are always shown as plain text.
class UserPrompts {
public:
    virtual ~UserPrompts() = default;
    PromptAnswer Ask(const QString &text, const QString &title, PromptButtons buttons,
                     PromptIcon icon, PromptDefault defaultButton = PromptDefault::First) {
        return AskBox(text, title, buttons, icon, defaultButton);
    }
    // The question or message box itself.
    virtual PromptAnswer AskBox(const QString &text, const QString &title, PromptButtons buttons,
                                PromptIcon icon, PromptDefault defaultButton) = 0;
    // An input box; nullopt when the user cancels.
    virtual std::optional<QString> Input(const QString &prompt, const QString &title,
                                         const QString &preset) = 0;
    // The modal error report window: its title line and its body.
    virtual void ErrorReport(const QString &titleLine, const QString &body) = 0;
    virtual void Beep() = 0;

    void Message(const QString &text, const QString &title, PromptIcon icon = PromptIcon::None) {
        Ask(text, title, PromptButtons::Ok, icon);
    }

    // How many modal boxes are open now. The timer keeps ticking behind a box, so the
    // refresh schedule asks this and waits: no second box stacks behind the first.
    int OpenBoxes() const { return m_openBoxes; }

protected:
    // Held by an implementation while its box is open.
    class OpenBox {
    public:
        explicit OpenBox(UserPrompts &prompts) : m_prompts(prompts) { ++m_prompts.m_openBoxes; }
        ~OpenBox() { --m_prompts.m_openBoxes; }
        OpenBox(const OpenBox &) = delete;
        OpenBox &operator=(const OpenBox &) = delete;

    private:
        UserPrompts &m_prompts;
    };

private:
    int m_openBoxes = 0;
};
