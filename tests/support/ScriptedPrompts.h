#pragma once

#include "base/UserPrompts.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <vector>

// Records every box the client shows and answers from a script. An unscripted question is
// answered with the first button's "no" (No, Cancel), an unscripted input box with Cancel.
class ScriptedPrompts : public UserPrompts {
public:
    struct Shown {
        QString Text;
        QString Title;
        PromptButtons Buttons;
        PromptIcon Icon;
        PromptDefault Default = PromptDefault::First;
    };
    struct Report {
        QString TitleLine;
        QString Body;
    };

    std::vector<Shown> Boxes;
    std::vector<Report> Reports;
    std::vector<QString> InputPrompts;
    int Beeps = 0;

    std::deque<PromptAnswer> Answers;
    // Answers of input boxes in turn; a null QString() stands for Cancel.
    std::deque<QString> Inputs;
    // Called while a report is open (to observe state at that moment).
    std::function<void()> DuringReport;
    // Called while a message or question box is open.
    std::function<void()> DuringBox;

    PromptAnswer AskBox(const QString &text, const QString &title, PromptButtons buttons,
                        PromptIcon icon, PromptDefault defaultButton) override {
        const OpenBox open(*this);
        Boxes.push_back({text, title, buttons, icon, defaultButton});
        if (DuringBox)
            DuringBox();
        if (buttons == PromptButtons::Ok)
            return PromptAnswer::Ok;
        if (!Answers.empty()) {
            const PromptAnswer a = Answers.front();
            Answers.pop_front();
            return a;
        }
        return buttons == PromptButtons::YesNo ? PromptAnswer::No : PromptAnswer::Cancel;
    }
    std::optional<QString> Input(const QString &prompt, const QString &title,
                                 const QString &) override {
        InputPrompts.push_back(prompt + u'|' + title);
        if (Inputs.empty())
            return std::nullopt;
        const QString v = Inputs.front();
        Inputs.pop_front();
        if (v.isNull())
            return std::nullopt;
        return v;
    }
    void ErrorReport(const QString &titleLine, const QString &body) override {
        const OpenBox open(*this);
        Reports.push_back({titleLine, body});
        if (DuringReport)
            DuringReport();
    }
    void Beep() override { ++Beeps; }

    QStringList Texts() const {
        QStringList out;
        for (const auto &b : Boxes)
            out << b.Text;
        return out;
    }
};
