#include "shell/ui/cSysTray.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class SysTrayTest : public ::testing::Test {
protected:
    SysTrayTest() {
        tray.Milliseconds = [this] {
            return now;
        };
        auto record = [this](const char *name) {
            return [this, name](qint16 button, qint32 id) {
                events << QString::fromLatin1(name) + QString::number(button) + u'/' +
                              QString::number(id);
            };
        };
        QObject::connect(&tray, &cSysTray::MouseDown, record("down"));
        QObject::connect(&tray, &cSysTray::MouseUp, record("up"));
        QObject::connect(&tray, &cSysTray::MouseDblClick, record("dbl"));
    }
    std::string Events() {
        const std::string s = events.join(u' ').toStdString();
        events.clear();
        return s;
    }

    cSysTray tray;
    qint64 now = 10000;
    QStringList events;
};

TEST_F(SysTrayTest, starts_out_of_the_tray_with_its_own_icon_and_tip) {
    EXPECT_FALSE(tray.InTray());
    EXPECT_FALSE(tray.Icon()->isVisible());
    EXPECT_FALSE(tray.TrayIcon().isNull());
    EXPECT_EQ(tray.TrayTip().toStdString(), "Torvek's System Tray Icon Control");
}

TEST_F(SysTrayTest, the_tip_shows_its_first_63_characters) {
    const QString tip = QString(70, u'x').replace(62, 8, u"12345678"_s);
    tray.SetTrayTip(tip);
    tray.SetInTray(true);
    EXPECT_EQ(tray.Icon()->toolTip(), tip.left(63));
    EXPECT_EQ(tray.TrayTip(), tip);
    tray.SetTrayTip(u"short"_s); // while registered it changes at once
    EXPECT_EQ(tray.Icon()->toolTip().toStdString(), "short");
}

TEST_F(SysTrayTest, in_tray_registers_once_and_unregisters) {
    tray.SetInTray(true);
    tray.SetInTray(true);
    EXPECT_TRUE(tray.IsRegistered());
    EXPECT_TRUE(tray.Icon()->isVisible());
    tray.SetInTray(false);
    EXPECT_FALSE(tray.IsRegistered());
    EXPECT_FALSE(tray.Icon()->isVisible());
}

TEST_F(SysTrayTest, a_null_icon_is_ignored) {
    const qint64 key = tray.TrayIcon().cacheKey();
    tray.SetTrayIcon(QIcon());
    EXPECT_EQ(tray.TrayIcon().cacheKey(), key);
}

TEST_F(SysTrayTest, a_double_click_with_either_button_raises_the_double_click_event) {
    tray.Activate(QSystemTrayIcon::Trigger);
    EXPECT_EQ(Events(), "down1/0 up1/0");
    tray.Activate(QSystemTrayIcon::DoubleClick);
    EXPECT_EQ(Events(), "dbl1/0 up1/0");
    tray.Activate(QSystemTrayIcon::Context);
    now += 100;
    tray.Activate(QSystemTrayIcon::Context);
    EXPECT_EQ(Events(), "down2/0 up2/0 dbl2/0 up2/0");
}

TEST_F(SysTrayTest, two_right_clicks_far_apart_are_two_clicks) {
    tray.Activate(QSystemTrayIcon::Context);
    now += 5000;
    tray.Activate(QSystemTrayIcon::Context);
    EXPECT_EQ(Events(), "down2/0 up2/0 down2/0 up2/0");
    now += 100; // a third click right after the second pairs with it
    tray.Activate(QSystemTrayIcon::Context);
    now += 100; // and a fourth starts afresh
    tray.Activate(QSystemTrayIcon::Context);
    EXPECT_EQ(Events(), "dbl2/0 up2/0 down2/0 up2/0");
}

} // namespace
