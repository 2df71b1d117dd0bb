#include "shell/ui/frmShowError.h"
#include "shell/ui/QtUserPrompts.h"

#include <QApplication>
#include <QClipboard>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// Runs check on the modal window once it is open; check closes it.
void whenModalOpens(std::function<void(QWidget *)> check) {
    QTimer::singleShot(0, qApp, [check] {
        QWidget *modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        check(modal);
        // A failed check must not leave the test waiting on an open window.
        if (modal->isVisible())
            modal->close();
    });
}

} // namespace

TEST(frmShowError, shows_its_captions_and_the_report_as_plain_text) {
    frmShowError report;
    EXPECT_EQ(report.windowTitle(), u"Ошибка в програме"_s);
    EXPECT_EQ(report.lShortInfo->text(), u"Описание ошибки"_s);
    EXPECT_EQ(report.cbClose->text(), u"&Закрыть"_s);
    EXPECT_EQ(report.lLabelAbour->text(), u"Данные для выявления причины ошибки:"_s);

    const QString body = u"<b>строка</b>\r\nОшибки рантайм: нет"_s;
    report.SetReport(u"Ошибка загрузки карты [5] <i>"_s, body);
    EXPECT_EQ(report.lShortInfo->text(), u"Ошибка загрузки карты [5] <i>"_s);
    EXPECT_EQ(report.lShortInfo->textFormat(), Qt::PlainText);
    EXPECT_EQ(report.txtFullInfo->toPlainText(), u"<b>строка</b>\nОшибки рантайм: нет"_s);
    EXPECT_TRUE(report.txtFullInfo->isReadOnly());
    EXPECT_TRUE(report.txtFullInfo->textInteractionFlags() & Qt::TextSelectableByMouse);
    EXPECT_EQ(report.txtFullInfo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

    EXPECT_EQ(report.minimumSize(), report.maximumSize());
    EXPECT_FALSE(report.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(report.windowFlags() & Qt::WindowMaximizeButtonHint);
}

TEST(frmShowError, close_button_sits_top_right_above_the_text) {
    frmShowError report;
    report.show();
    QApplication::processEvents();
    const QRect button = report.cbClose->geometry();
    EXPECT_GT(button.left(), report.width() / 2);
    EXPECT_LT(button.bottom(), report.txtFullInfo->geometry().top());
    EXPECT_LT(report.lShortInfo->geometry().top(), report.lLabelAbour->geometry().top());
}

TEST(frmShowError, a_huge_body_shows_its_beginning_and_copies_whole) {
    // Ten megabytes of answer; the last character of the shown part would split a pair.
    QString body = QString(frmShowError::MaxShownBody - 1, u'x') +
                   QString::fromUcs4(U"\U0001F680") + QString(10 << 20, u';');
    frmShowError report;
    report.SetReport(u"Ошибка загрузки информации в базу данных флота [3]"_s, body);

    const QString shown = report.txtFullInfo->toPlainText();
    EXPECT_LT(shown.size(), frmShowError::MaxShownBody + 200);
    EXPECT_TRUE(shown.startsWith(QString(frmShowError::MaxShownBody - 1, u'x') + u'\n'));
    EXPECT_TRUE(shown.contains(QString::number(body.size()))) << "says how long the whole is";
    EXPECT_EQ(frmShowError::ShownBody(u"short"_s), u"short"_s);

    EXPECT_EQ(report.cbCopy->text(), u"&Копировать"_s);
    QGuiApplication::clipboard()->clear();
    report.cbCopy->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text().size(), body.size());
}

TEST(QtUserPrompts, a_box_counts_as_open_only_while_it_is_shown) {
    QtUserPrompts prompts;
    int openSeen = -1;
    whenModalOpens([&](QWidget *modal) {
        openSeen = prompts.OpenBoxes();
        modal->close();
    });
    prompts.ErrorReport(u"Ошибка [3]"_s, u"тело"_s);
    EXPECT_EQ(openSeen, 1);
    whenModalOpens([&](QWidget *modal) {
        openSeen = prompts.OpenBoxes();
        qobject_cast<QMessageBox *>(modal)->button(QMessageBox::No)->click();
    });
    prompts.Ask(u"Повторить логин?"_s, QString(), PromptButtons::YesNo, PromptIcon::Question);
    EXPECT_EQ(openSeen, 1);
    EXPECT_EQ(prompts.OpenBoxes(), 0);
}

TEST(QtUserPrompts, error_report_opens_modally_over_its_parent_until_closed) {
    QWidget owner;
    owner.setGeometry(100, 100, 900, 700);
    owner.show();
    QtUserPrompts prompts;
    prompts.SetParentWidget(&owner);

    bool seen = false;
    whenModalOpens([&](QWidget *modal) {
        auto *report = qobject_cast<frmShowError *>(modal);
        ASSERT_NE(report, nullptr);
        seen = true;
        EXPECT_EQ(report->parentWidget(), &owner);
        EXPECT_EQ(report->lShortInfo->text(), u"Ошибка сохранения карты [6]"_s);
        EXPECT_EQ(report->txtFullInfo->toPlainText(), u"тело отчёта"_s);
        const QPoint offset = report->geometry().center() - owner.geometry().center();
        EXPECT_LE(offset.manhattanLength(), 40) << "centred on its owner";
        report->cbClose->click();
    });
    prompts.ErrorReport(u"Ошибка сохранения карты [6]"_s, u"тело отчёта"_s);
    EXPECT_TRUE(seen);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(QtUserPrompts, questions_show_plain_text_and_report_the_button) {
    struct Case {
        PromptButtons Buttons;
        QMessageBox::StandardButton Click;
        PromptAnswer Expected;
    };
    const Case cases[] = {
        {PromptButtons::YesNo, QMessageBox::No, PromptAnswer::No},
        {PromptButtons::YesNoCancel, QMessageBox::Cancel, PromptAnswer::Cancel},
        {PromptButtons::RetryCancel, QMessageBox::Retry, PromptAnswer::Retry},
        {PromptButtons::OkCancel, QMessageBox::Ok, PromptAnswer::Ok},
    };
    QtUserPrompts prompts;
    for (const Case &c : cases) {
        whenModalOpens([&](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->textFormat(), Qt::PlainText);
            EXPECT_EQ(box->text(), u"<b>Отправить</b> зонд?"_s);
            EXPECT_EQ(box->windowTitle(), u"Torvek's Galvor Client"_s);
            EXPECT_EQ(box->icon(), QMessageBox::Question);
            QAbstractButton *button = box->button(c.Click);
            ASSERT_NE(button, nullptr);
            button->click();
        });
        EXPECT_EQ(
            prompts.Ask(u"<b>Отправить</b> зонд?"_s, QString(), c.Buttons, PromptIcon::Question),
            c.Expected);
    }
}

TEST(QtUserPrompts, input_box_returns_the_text_or_nothing_on_cancel) {
    QtUserPrompts prompts;
    whenModalOpens([](QWidget *modal) {
        auto *dialog = qobject_cast<QInputDialog *>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->textValue(), u"Sol"_s);
        for (QLabel *label : dialog->findChildren<QLabel *>())
            EXPECT_EQ(label->textFormat(), Qt::PlainText);
        dialog->setTextValue(u"Вега"_s);
        dialog->accept();
    });
    EXPECT_EQ(prompts.Input(u"Имя звезды:"_s, u"Поиск"_s, u"Sol"_s), u"Вега"_s);

    whenModalOpens([](QWidget *modal) {
        auto *dialog = qobject_cast<QInputDialog *>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->reject();
    });
    EXPECT_EQ(prompts.Input(u"Имя звезды:"_s, u"Поиск"_s, u"Sol"_s), std::nullopt);
}
