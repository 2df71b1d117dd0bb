#include "shell/ui/QtUserPrompts.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Asks through the real box and presses Enter on it as soon as it is open; returns the answer
// and the caption of the button that was the default.
std::pair<PromptAnswer, QString> AskAndPressEnter(PromptButtons buttons, PromptDefault def) {
    QtUserPrompts prompts;
    QString defaultCaption;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        poll.stop();
        if (QPushButton *d = box->defaultButton())
            defaultCaption = d->text();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(box, &enter);
    });
    poll.start(10);
    const PromptAnswer answer =
        prompts.Ask(u"Очистить свою карту?"_s, QString(), buttons, PromptIcon::Question, def);
    return {answer, defaultCaption};
}

} // namespace

TEST(QtUserPromptsTest, enter_answers_no_where_yes_destroys_data_and_the_first_button_elsewhere) {
    struct Case {
        PromptButtons Buttons;
        PromptDefault Default;
        PromptAnswer Expected;
    };
    const Case cases[] = {
        {PromptButtons::YesNo, PromptDefault::No, PromptAnswer::No},
        {PromptButtons::YesNoCancel, PromptDefault::No, PromptAnswer::No},
        {PromptButtons::YesNo, PromptDefault::First, PromptAnswer::Yes},
        {PromptButtons::OkCancel, PromptDefault::No, PromptAnswer::Ok},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.Buttons) * 10 + int(c.Default));
        const auto [answer, caption] = AskAndPressEnter(c.Buttons, c.Default);
        EXPECT_EQ(answer, c.Expected) << caption.toStdString();
        EXPECT_FALSE(caption.isEmpty());
    }
}
