#include "app/ui/QtTranslations.h"

#include <QApplication>
#include <QColorDialog>
#include <QDate>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class QtTranslationsTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (QTranslator *t : qApp->findChildren<QTranslator *>()) {
            QCoreApplication::removeTranslator(t);
            delete t;
        }
        QLocale::setDefault(QLocale::c());
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, false);
    }
};

} // namespace

TEST_F(QtTranslationsTest, standard_buttons_speak_russian_and_the_client_texts_stay) {
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!QFileInfo::exists(folder + u"/qtbase_ru.qm"_s))
        GTEST_SKIP() << "Qt's Russian translations are not installed";
    const QStringList loaded = UseRussianQtTexts(*qApp);
    EXPECT_TRUE(loaded.contains(u"qtbase"_s)) << loaded.join(u' ').toStdString();
    EXPECT_EQ(QLocale().language(), QLocale::Russian);

    QMessageBox box(QMessageBox::Question, u"Ошибка карты"_s, u"Продолжить загрузку карты?"_s,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel | QMessageBox::Ok);
    const struct {
        QMessageBox::StandardButton button;
        QString text;
    } cases[] = {{QMessageBox::Yes, u"&Да"_s},
                 {QMessageBox::No, u"&Нет"_s},
                 {QMessageBox::Cancel, u"Отмена"_s},
                 {QMessageBox::Ok, u"OK"_s}};
    for (const auto &c : cases) {
        ASSERT_NE(box.button(c.button), nullptr);
        EXPECT_EQ(box.button(c.button)->text().toStdString(), c.text.toStdString());
    }
    EXPECT_EQ(box.text(), u"Продолжить загрузку карты?"_s);
}

TEST_F(QtTranslationsTest, a_folder_without_catalogues_loads_none_and_keeps_english) {
    EXPECT_TRUE(UseRussianQtTexts(*qApp, u"/nonexistent"_s).isEmpty());
    QMessageBox box(QMessageBox::Question, {}, {}, QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), u"Cancel"_s);
}

// The standard dialogs are Qt's own, in Russian whatever the machine's locale: a file chooser,
// the colour chooser, dates.
TEST_F(QtTranslationsTest, the_standard_dialogs_and_dates_speak_russian) {
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!QFileInfo::exists(folder + u"/qtbase_ru.qm"_s))
        GTEST_SKIP() << "Qt's Russian translations are not installed";
    UseRussianQtTexts(*qApp);
    EXPECT_TRUE(QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs));

    QFileDialog files(nullptr, u"Файл карты"_s);
    files.setAcceptMode(QFileDialog::AcceptSave);
    EXPECT_EQ(files.labelText(QFileDialog::Accept).toStdString(), "&Сохранить");
    EXPECT_EQ(files.labelText(QFileDialog::Reject).toStdString(), "Отмена");
    EXPECT_EQ(files.labelText(QFileDialog::FileName).toStdString(), "&Имя файла:");

    QColorDialog colours;
    QStringList captions;
    for (const QLabel *label : colours.findChildren<QLabel *>())
        captions << label->text();
    EXPECT_TRUE(captions.contains(u"&Красный:"_s)) << captions.join(u" | "_s).toStdString();

    EXPECT_EQ(QLocale().toString(QDate(2026, 3, 7), u"d MMMM yyyy"_s).toStdString(),
              "7 марта 2026");
    EXPECT_EQ(QLocale().dayName(1).toStdString(), "понедельник");
}
