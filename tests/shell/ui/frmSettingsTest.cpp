#include "shell/ui/frmSettings.h"

#include "app/AppState.h"
#include "app/ui/DesktopLifecycle.h"
#include "base/Settings.h"
#include "base/SettingsStore.h"
#include "components/PluginHost.h"
#include "shell/ui/frmMain.h"
#include "support/ClientWindow.h"
#include "support/FakeClock.h"
#include "support/FakeTransport.h"
#include "support/ScriptedPrompts.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>

#include <QPointer>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class RecordingHost : public NullPluginHost {
public:
    void SettingsDialogOpened(QObject *dialog) override { Opened = dialog; }
    void SettingsAccepted() override {
        AcceptedWithPort = Store ? Store->Values[u"PROXYPORT"_s] : QString();
    }
    void PluginListClicked(qint16 row) override { Rows << row; }
    QObject *Opened = nullptr;
    QString AcceptedWithPort;
    MemorySettingsStore *Store = nullptr;
    QList<qint16> Rows;
};

class SettingsDialogTest : public ::testing::Test, protected ClientWindow {
protected:
    SettingsDialogTest() {
        store.Values[u"GLVUSERNAME"_s] = u"demo"_s;
        store.Values[u"PROXYPORT"_s] = u"8080"_s;
        state.Factory.Register(ProgId::PluginHost,
                               [] { return std::make_unique<RecordingHost>(); });
        Start();
        host = static_cast<RecordingHost *>(state.PluginHost.get());
        host->Store = &store;
        store.WrittenKeys.clear();
    }

    frmSettings *Open() {
        window->OpenSettingsDialog();
        return window->findChild<frmSettings *>(u"frmSettings"_s);
    }

    // The dialog deletes itself once closed: it is watched from its opening on.
    static void Close(const QPointer<frmSettings> &alive) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(!alive || !alive->isVisible());
    }

    RecordingHost *host = nullptr;
};

} // namespace

TEST_F(SettingsDialogTest, opens_once_on_its_first_page_with_the_state_in_its_controls) {
    frmSettings *dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), u"Настройки клиента"_s);
    EXPECT_EQ(dialog->sList->count(), 5);
    EXPECT_EQ(dialog->sList->item(4)->text(), u"Оповещения"_s);
    EXPECT_EQ(dialog->sFrame->currentIndex(), 0);
    EXPECT_EQ(dialog->txtUserName->text(), u"demo"_s);
    EXPECT_EQ(dialog->txtProxyPort->text(), u"8080"_s);
    EXPECT_EQ(dialog->txtPassword->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dialog->txtProxyPassword->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dialog->txtChatPassword->echoMode(), QLineEdit::Password);
    EXPECT_EQ(host->Opened, dialog);
    // A second call brings the same window forward.
    window->OpenSettingsDialog();
    EXPECT_EQ(window->findChildren<frmSettings *>().size(), 1);
    dialog->sList->setCurrentRow(3);
    EXPECT_EQ(dialog->sFrame->currentIndex(), 3);
}

TEST_F(SettingsDialogTest, the_enabling_rules_follow_the_boxes) {
    QPointer<frmSettings> d = Open();
    EXPECT_FALSE(d->fProxiConfig->isEnabled());
    d->chUserProxy->setChecked(true);
    EXPECT_TRUE(d->fProxiConfig->isEnabled());
    EXPECT_FALSE(d->fProxyAusText->isEnabled());

    d->chConnecttype[1]->setChecked(true);
    d->chBrouserProxy->setChecked(true);
    d->chUserProxyAuth->setChecked(true);
    EXPECT_FALSE(d->fProxyAddressRow->isEnabled());
    EXPECT_TRUE(d->fProxyAusText->isEnabled());
    d->chConnecttype[0]->setChecked(true);
    EXPECT_FALSE(d->chBrouserProxy->isChecked());
    EXPECT_FALSE(d->chBrouserProxy->isEnabled());
    EXPECT_FALSE(d->chUserProxyAuth->isChecked());
    EXPECT_FALSE(d->chUserProxyAuth->isEnabled());

    EXPECT_FALSE(d->chAutoLoad->isEnabled());
    d->chSavePass->setChecked(true);
    d->chAutoLoad->setChecked(true);
    d->chSavePass->setChecked(false);
    EXPECT_FALSE(d->chAutoLoad->isChecked());
    EXPECT_FALSE(d->chAutoLoad->isEnabled());

    d->chSysTray->setChecked(true);
    d->chMiniz->setChecked(true);
    d->chSysTray->setChecked(false);
    EXPECT_FALSE(d->chMiniz->isEnabled());
    EXPECT_TRUE(d->chMiniz->isChecked());
}

TEST_F(SettingsDialogTest, ok_takes_the_values_stores_every_key_once_and_rounds_the_port) {
    QPointer<frmSettings> d = Open();
    d->txtProxyPort->setText(u"8080.6"_s);
    d->optShowLabel[2]->setChecked(true);
    d->txtChatNick->setText(u"Капитан"_s);
    d->chAlertQueues->setChecked(false);
    d->chAlertSound->setChecked(true);
    d->lPlugins->setCurrentRow(1);
    Q_EMIT d->lPlugins->itemClicked(d->lPlugins->item(1));
    d->OkClicked();
    Close(d);

    EXPECT_EQ(state.ProxyPort, 8081);
    EXPECT_EQ(state.StarLabelMode, 2);
    EXPECT_EQ(state.ChatNick, u"Капитан"_s);
    EXPECT_EQ(store.Values[u"PROXYPORT"_s], u"8081"_s);
    EXPECT_TRUE(state.AlertFleets);
    EXPECT_EQ(store.Values[u"ALERTQUEUES"_s], u"False"_s);
    EXPECT_EQ(store.Values[u"ALERTSOUND"_s], u"True"_s);
    // The host hears of the accept before the values are stored.
    EXPECT_EQ(host->AcceptedWithPort, u"8080"_s);
    EXPECT_EQ(host->Rows, QList<qint16>{2});
    std::map<QString, int> writes;
    for (const QString &key : store.WrittenKeys)
        ++writes[key];
    EXPECT_GE(writes.size(), 32u);
    for (const auto &[key, count] : writes)
        EXPECT_EQ(count, 1) << key.toStdString();
}

TEST_F(SettingsDialogTest, refused_inputs_keep_the_dialog_open_and_store_nothing) {
    const std::pair<QLineEdit * frmSettings::*, QString> cases[] = {
        {&frmSettings::txtProxyPort, u"70000"_s},
        {&frmSettings::txtRequestTimeout, u"0"_s},
        {&frmSettings::txtLoginHost, u"host/cgi-bin"_s},
        {&frmSettings::txtProxyAdr, u"proxy host"_s},
        {&frmSettings::txtSiteUrl, u"client.example"_s},
        {&frmSettings::txtMaxAnswer, u"0"_s},
        {&frmSettings::txtRequestDeadline, u"-3"_s},
    };
    QPointer<frmSettings> d = Open();
    for (const auto &[field, text] : cases) {
        const QString before = (d->*field)->text();
        (d->*field)->setText(text);
        d->sList->setCurrentRow(2);
        d->OkClicked();
        EXPECT_TRUE(d->isVisible()) << text.toStdString();
        EXPECT_EQ(d->sFrame->currentIndex(), 0) << text.toStdString();
        auto *message = d->findChild<QLabel *>((d->*field)->objectName() + u"Message"_s);
        ASSERT_NE(message, nullptr);
        EXPECT_FALSE(message->isHidden()) << text.toStdString();
        EXPECT_FALSE(message->text().isEmpty());
        EXPECT_TRUE(store.WrittenKeys.empty()) << text.toStdString();
        (d->*field)->setText(before);
    }
    d->OkClicked();
    EXPECT_FALSE(store.WrittenKeys.empty());
}

TEST_F(SettingsDialogTest, cancel_after_a_preview_restores_the_opacity_and_stores_nothing) {
    const qreal before = window->windowOpacity();
    QPointer<frmSettings> d = Open();
    d->chTrans->setChecked(true);
    d->TranspScroll->setValue(100);
    EXPECT_NEAR(window->windowOpacity(), 100 / 255.0, 0.01);
    d->CancelClicked();
    Close(d);
    EXPECT_DOUBLE_EQ(window->windowOpacity(), before);
    EXPECT_FALSE(state.TransparentWindow);
    EXPECT_TRUE(store.WrittenKeys.empty());
}

TEST_F(SettingsDialogTest, opens_again_on_the_page_last_used) {
    QPointer<frmSettings> d = Open();
    d->sList->setCurrentRow(3);
    d->CancelClicked();
    Close(d);
    d = Open();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->sFrame->currentIndex(), 3);
    EXPECT_EQ(d->sList->currentRow(), 3);
}

// The account dialog (the first run, a refused password) leads to play: its OK logs in at
// once and fetches what the section on show needs; the dialog opened from the menu does not.
TEST_F(SettingsDialogTest,
       the_account_dialog_puts_the_keyboard_in_the_password_and_its_ok_logs_in) {
    FakeTransport &server = InstallFakeTransport(state);
    state.SessionKey.clear();
    server.Route(u"\\?Log="_s, u"er=0&hs=K1&dm=s1"_s);
    server.Answer = [](const QString &) {
        return u"er=0"_s;
    };

    QPointer<frmSettings> d = Open();
    d->sList->setCurrentRow(2);
    d->OkClicked();
    QCoreApplication::processEvents();
    EXPECT_TRUE(server.Calls.empty()) << "an ordinary OK logs nobody in";
    Close(d);

    window->OpenAccountSettings();
    d = window->findChild<frmSettings *>(u"frmSettings"_s);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->sFrame->currentIndex(), 0);
    EXPECT_EQ(d->focusWidget(), d->txtPassword) << "the name is there; the password is wanted";
    d->txtPassword->setText(u"secret"_s);
    d->OkClicked();
    QCoreApplication::processEvents();
    ASSERT_GE(server.Calls.size(), 2u);
    EXPECT_TRUE(server.Calls[0].Url.contains(u"?Log=demo&Pas=secret"_s))
        << server.Calls[0].Url.toStdString();
    EXPECT_EQ(state.SessionKey, u"K1"_s);
    EXPECT_EQ(server.GameParameters().value(0), u"o1=1&o2=1"_s);
}

TEST(FirstRunTest, without_an_account_the_settings_open_on_the_name) {
    ClientWindow client;
    client.Start();
    QCoreApplication::processEvents();
    auto *d = client.window->findChild<frmSettings *>(u"frmSettings"_s);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->focusWidget(), d->txtUserName);
}
