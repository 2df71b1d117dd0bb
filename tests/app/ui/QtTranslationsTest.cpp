#include "app/ui/QtTranslations.h"

#include <QApplication>
#include <QFileInfo>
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
