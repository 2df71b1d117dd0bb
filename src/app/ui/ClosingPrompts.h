#pragma once

#include "base/UserPrompts.h"

// The client's prompts: the boxes of the prompts it is given, except while an accepted close
// saves the client's files. Nothing may keep that close waiting: the player has left, and a
// desktop that logs out ends a client that does not end soon. Meanwhile a question takes its
// way out (No, Cancel), as the close on a signal does with a box that is open, and a report
// is not shown: what the close could not save is told by the save report, on stderr.
class ClosingPrompts : public UserPrompts {
public:
    explicit ClosingPrompts(UserPrompts &boxes) : m_boxes(boxes) {}

    // From the start of the close's saving to its end.
    void SetClosing(bool closing) { m_closing = closing; }
    bool Closing() const { return m_closing; }

    PromptAnswer AskBox(const QString &text, const QString &title, PromptButtons buttons,
                        PromptIcon icon, PromptDefault defaultButton) override;
    std::optional<QString> Input(const QString &prompt, const QString &title,
                                 const QString &preset) override;
    void ErrorReport(const QString &titleLine, const QString &body) override;
    void Beep() override;

    // The answer a box gives when it is closed without a choice.
    static PromptAnswer WayOut(PromptButtons buttons);

private:
    UserPrompts &m_boxes;
    bool m_closing = false;
};
