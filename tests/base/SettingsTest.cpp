#include "base/Settings.h"
#include "app/AppState.h"
#include "base/Cp1251.h"
#include "base/SaveProblems.h"
#include "base/SettingsStore.h"
#include "support/FakeClock.h"
#include "support/FileSupport.h"
#include "support/ScriptedPrompts.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString passwordReportTitle = u"Ошибка кодировния/декодирования пароля [1]"_s;

// The keys in the order the client reads them (its scrambler key first) and writes them.
const QStringList clientLoadOrder = {
    u"USEMD5"_s,     u"CONTYPE"_s,   u"GLVPASS"_s,   u"GLVUSERNAME"_s, u"GLVPROXIADDR"_s,
    u"PROXYPAWW"_s,  u"PROXYPORT"_s, u"PROXYUSER"_s, u"PROXYREQ"_s,    u"USEPROXY"_s,
    u"BROWSPROXY"_s, u"SAVEPASS"_s,  u"SHOWFLAB"_s,  u"SHOWSLAB"_s,    u"PACSPATH"_s,
    u"MAPUP"_s,      u"MAPX"_s,      u"MAPY"_s,      u"MAPZ"_s,        u"MESSNEW"_s,
    u"POPUP"_s,      u"LABELTOP"_s,  u"TRAY"_s,      u"AUTOLOAD"_s,    u"MINIMIZ"_s,
    u"TRWIN"_s,      u"TRWINV"_s,    u"NOSAVEMAP"_s, u"NOUPDATEMAP"_s, u"NOUPDATEMAPINFO"_s,
    u"CHATNICK"_s,   u"CHATPASS"_s};
const QStringList clientSaveOrder = {
    u"USEMD5"_s,     u"CONTYPE"_s,   u"GLVPASS"_s,   u"GLVUSERNAME"_s, u"GLVPROXIADDR"_s,
    u"PROXYPAWW"_s,  u"PROXYPORT"_s, u"PROXYUSER"_s, u"PROXYREQ"_s,    u"USEPROXY"_s,
    u"BROWSPROXY"_s, u"SAVEPASS"_s,  u"MAPUP"_s,     u"SHOWFLAB"_s,    u"SHOWSLAB"_s,
    u"PACSPATH"_s,   u"MAPX"_s,      u"MAPY"_s,      u"MAPZ"_s,        u"LABELTOP"_s,
    u"MESSNEW"_s,    u"POPUP"_s,     u"TRAY"_s,      u"MINIMIZ"_s,     u"AUTOLOAD"_s,
    u"TRWIN"_s,      u"TRWINV"_s,    u"NOSAVEMAP"_s, u"NOUPDATEMAP"_s, u"NOUPDATEMAPINFO"_s,
    u"CHATNICK"_s,   u"CHATPASS"_s};
const QStringList extraKeys = {
    u"LOGINHOST"_s,       u"GAMEDOMAIN"_s,  u"SITEURL"_s,     u"IRCSERVER"_s,   u"REQUESTTIMEOUT"_s,
    u"REQUESTDEADLINE"_s, u"MAXANSWERMB"_s, u"ALERTFLEETS"_s, u"ALERTQUEUES"_s, u"ALERTMESSAGES"_s,
    u"ALERTCHAT"_s,       u"ALERTSOUND"_s,  u"LASTSECTION"_s};

// A 64-character key whose first character has the code 100.
const QString keyStartingWithD = u"d"_s + QString(63, u'!');

class FakeKeyring : public PasswordKeyring {
public:
    std::map<QString, QString> Secrets;
    bool Answers = true;

    std::optional<QString> ReadSecret(const QString &key) override {
        const auto it = Secrets.find(key);
        if (!Answers || it == Secrets.end())
            return std::nullopt;
        return it->second;
    }
    bool WriteSecret(const QString &key, const QString &secret) override {
        if (!Answers)
            return false;
        Secrets[key] = secret;
        return true;
    }
    void RemoveSecret(const QString &key) override {
        if (Answers)
            Secrets.erase(key);
    }
};

class SettingsTest : public ::testing::Test {
protected:
    SettingsTest() : state(clock, prompts) {
        state.Store = &store;
        state.DataFolder = u"/home/player/.local/share/galvor-client/"_s;
    }

    // A fresh run of the client over the same store.
    std::unique_ptr<AppState> reload() {
        auto next = std::make_unique<AppState>(clock, prompts);
        next->Store = state.Store;
        next->DataFolder = state.DataFolder;
        LoadSettings(*next, next->Store);
        return next;
    }

    QString scrambled(const QString &text) { return ScramblePassword(text).value(); }

    FakeClock clock;
    ScriptedPrompts prompts;
    MemorySettingsStore store;
    AppState state;
};

// A setting's value as a test compares it.
template <typename T> std::function<QString(const AppState &)> shown(T ClientSettings::*field) {
    return [field](const AppState &s) {
        if constexpr (std::is_same_v<T, bool>)
            return s.*field ? u"True"_s : u"False"_s;
        else
            return QString::number(s.*field);
    };
}

// Gives every setting a value other than its default.
void fillEverySetting(AppState &s) {
    s.UseMd5Login = true;
    s.UseWinHttp = true;
    s.Password = u"Orion-7 пароль"_s;
    s.UserName = u"Torvek"_s;
    s.ProxyAddress = u"proxy.local"_s;
    s.ProxyPassword = u"pr0xy"_s;
    s.ProxyPort = 3128;
    s.ProxyUser = u"scout"_s;
    s.ProxyNeedsAuth = true;
    s.UseProxy = true;
    s.UseBrowserProxy = true;
    s.SavePassword = true;
    s.MapUpdateStamp = 1332000.25f;
    s.ShowFleetNumbers = true;
    s.StarLabelMode = 2;
    s.PicturesPath = u"/srv/galvor pictures/"_s;
    s.MapX = -120;
    s.MapY = 45;
    s.MapZoom = 150;
    s.LabelTop = 3105.5f;
    s.LastDayMessageNumber = 17;
    s.CheckDayMessage = false;
    s.UseTray = false;
    s.HideWhenMinimized = true;
    s.AutoConnect = true;
    s.TransparentWindow = true;
    s.Transparency = 7;
    s.NoSaveMap = true;
    s.NoDailyMapUpdate = true;
    s.NoStarInfoUpdate = true;
    s.ChatNick = u"Torvek_"_s;
    s.ChatPassword = u"чат"_s;
    s.LoginHost = u"login.test"_s;
    s.GameDomain = u"game.test"_s;
    s.SiteUrl = u"http://site.test"_s;
    s.IrcServer = u"irc.test"_s;
    s.RequestTimeout = 12;
    s.RequestDeadline = 45;
    s.MaxAnswerMB = 8;
    s.AlertFleets = false;
    s.AlertQueues = false;
    s.AlertMessages = false;
    s.AlertChat = false;
    s.AlertSound = true;
    s.LastSection = 11;
}

void expectSameSettings(const AppState &a, const AppState &b) {
    EXPECT_EQ(a.UseMd5Login, b.UseMd5Login);
    EXPECT_EQ(a.UseWinHttp, b.UseWinHttp);
    EXPECT_EQ(a.Password, b.Password);
    EXPECT_EQ(a.UserName, b.UserName);
    EXPECT_EQ(a.ProxyAddress, b.ProxyAddress);
    EXPECT_EQ(a.ProxyPassword, b.ProxyPassword);
    EXPECT_EQ(a.ProxyPort, b.ProxyPort);
    EXPECT_EQ(a.ProxyUser, b.ProxyUser);
    EXPECT_EQ(a.ProxyNeedsAuth, b.ProxyNeedsAuth);
    EXPECT_EQ(a.UseProxy, b.UseProxy);
    EXPECT_EQ(a.UseBrowserProxy, b.UseBrowserProxy);
    EXPECT_EQ(a.SavePassword, b.SavePassword);
    EXPECT_EQ(a.MapUpdateStamp, b.MapUpdateStamp);
    EXPECT_EQ(a.ShowFleetNumbers, b.ShowFleetNumbers);
    EXPECT_EQ(a.StarLabelMode, b.StarLabelMode);
    EXPECT_EQ(a.PicturesPath, b.PicturesPath);
    EXPECT_EQ(a.MapX, b.MapX);
    EXPECT_EQ(a.MapY, b.MapY);
    EXPECT_EQ(a.MapZoom, b.MapZoom);
    EXPECT_EQ(a.LabelTop, b.LabelTop);
    EXPECT_EQ(a.LastDayMessageNumber, b.LastDayMessageNumber);
    EXPECT_EQ(a.CheckDayMessage, b.CheckDayMessage);
    EXPECT_EQ(a.UseTray, b.UseTray);
    EXPECT_EQ(a.HideWhenMinimized, b.HideWhenMinimized);
    EXPECT_EQ(a.AutoConnect, b.AutoConnect);
    EXPECT_EQ(a.TransparentWindow, b.TransparentWindow);
    EXPECT_EQ(a.Transparency, b.Transparency);
    EXPECT_EQ(a.NoSaveMap, b.NoSaveMap);
    EXPECT_EQ(a.NoDailyMapUpdate, b.NoDailyMapUpdate);
    EXPECT_EQ(a.NoStarInfoUpdate, b.NoStarInfoUpdate);
    EXPECT_EQ(a.ChatNick, b.ChatNick);
    EXPECT_EQ(a.ChatPassword, b.ChatPassword);
    EXPECT_EQ(a.LoginHost, b.LoginHost);
    EXPECT_EQ(a.GameDomain, b.GameDomain);
    EXPECT_EQ(a.SiteUrl, b.SiteUrl);
    EXPECT_EQ(a.IrcServer, b.IrcServer);
    EXPECT_EQ(a.RequestTimeout, b.RequestTimeout);
    EXPECT_EQ(a.RequestDeadline, b.RequestDeadline);
    EXPECT_EQ(a.MaxAnswerMB, b.MaxAnswerMB);
    EXPECT_EQ(a.AlertFleets, b.AlertFleets);
    EXPECT_EQ(a.AlertQueues, b.AlertQueues);
    EXPECT_EQ(a.AlertMessages, b.AlertMessages);
    EXPECT_EQ(a.AlertChat, b.AlertChat);
    EXPECT_EQ(a.AlertSound, b.AlertSound);
    EXPECT_EQ(a.LastSection, b.LastSection);
}

} // namespace

TEST_F(SettingsTest, empty_store_gives_the_defaults) {
    LoadSettings(state, state.Store);
    EXPECT_FALSE(state.UseMd5Login);
    EXPECT_FALSE(state.UseWinHttp);
    EXPECT_EQ(state.Password, QString());
    EXPECT_EQ(state.ProxyPort, 1080);
    EXPECT_FALSE(state.SavePassword);
    EXPECT_EQ(state.MapUpdateStamp, 0.0f);
    EXPECT_EQ(state.StarLabelMode, 0);
    EXPECT_EQ(state.PicturesPath, u"/home/player/.local/share/galvor-client/pictures/"_s);
    EXPECT_EQ(state.MapZoom, 300);
    EXPECT_EQ(state.LabelTop, 200.0f);
    EXPECT_TRUE(state.CheckDayMessage);
    EXPECT_TRUE(state.UseTray);
    EXPECT_FALSE(state.HideWhenMinimized);
    EXPECT_FALSE(state.AutoConnect);
    EXPECT_EQ(state.Transparency, 255);
    EXPECT_EQ(state.ChatNick, QString());
    EXPECT_EQ(state.LoginHost, u"www.galvor.example"_s);
    EXPECT_EQ(state.GameDomain, u"galvor.example"_s);
    EXPECT_EQ(state.SiteUrl, u"http://client.galvor.example"_s);
    EXPECT_EQ(state.IrcServer, u"irc.galvor.example"_s);
    EXPECT_EQ(state.RequestTimeout, 30);
    EXPECT_EQ(state.RequestDeadline, 180);
    EXPECT_EQ(state.MaxAnswerMB, 64);
    EXPECT_TRUE(state.AlertFleets && state.AlertQueues && state.AlertMessages && state.AlertChat);
    EXPECT_FALSE(state.AlertSound);
    EXPECT_EQ(state.ScrambleKey, QString());
    EXPECT_FALSE(state.KeepConnectionLog);
}

TEST_F(SettingsTest, chat_nick_defaults_to_the_user_name_just_read) {
    store.Values[u"GLVUSERNAME"_s] = u"Torvek"_s;
    LoadSettings(state, state.Store);
    EXPECT_EQ(state.ChatNick, u"Torvek"_s);

    store.Values[u"CHATNICK"_s] = QString();
    LoadSettings(state, state.Store);
    EXPECT_EQ(state.ChatNick, QString()) << "a stored empty nick is a value, not a missing one";
}

TEST_F(SettingsTest, keys_are_read_and_written_in_the_client_order) {
    LoadSettings(state, state.Store);
    const QStringList loaded = QStringList{u"SCRAMBLEKEY"_s} + clientLoadOrder + extraKeys;
    EXPECT_EQ(QStringList(store.ReadKeys.begin(), store.ReadKeys.end()), loaded);

    SaveSettings(state, state.Store, state);
    EXPECT_EQ(QStringList(store.WrittenKeys.begin(), store.WrittenKeys.end()),
              clientSaveOrder + extraKeys)
        << "the built-in scrambler key is never written";
    EXPECT_EQ(store.Flushes, 1);
}

TEST(SettingsTable, names_each_key_once_with_one_place_in_each_order) {
    const std::vector<SettingPlace> places = SettingsTablePlaces();
    const int n = int(places.size());
    std::set<QString> keys;
    std::set<int> loads;
    std::set<int> saves;
    for (const SettingPlace &p : places) {
        EXPECT_TRUE(keys.insert(p.Key).second) << "key twice: " << qPrintable(p.Key);
        EXPECT_TRUE(p.LoadPosition >= 1 && p.LoadPosition <= n &&
                    loads.insert(p.LoadPosition).second)
            << qPrintable(p.Key) << " load place " << p.LoadPosition;
        EXPECT_TRUE(p.SavePosition >= 1 && p.SavePosition <= n &&
                    saves.insert(p.SavePosition).second)
            << qPrintable(p.Key) << " save place " << p.SavePosition;
    }
    EXPECT_EQ(n, clientLoadOrder.size() + extraKeys.size());
}

TEST_F(SettingsTest, every_key_survives_a_save_and_a_load) {
    fillEverySetting(state);
    SaveSettings(state, state.Store, state);
    EXPECT_TRUE(prompts.Reports.empty());

    EXPECT_EQ(store.Values[u"USEMD5"_s], u"True"_s);
    EXPECT_EQ(store.Values[u"POPUP"_s], u"False"_s);
    EXPECT_EQ(store.Values[u"PROXYPORT"_s], u"3128"_s);
    EXPECT_EQ(store.Values[u"LABELTOP"_s], u"3105.5"_s);
    EXPECT_EQ(store.Values[u"TRWINV"_s], u"7"_s);
    EXPECT_EQ(store.Values[u"GLVPASS"_s], scrambled(u"Orion-7 пароль"_s));
    EXPECT_NE(store.Values[u"GLVPASS"_s], u"Orion-7 пароль"_s);

    expectSameSettings(*reload(), state);
}

TEST_F(SettingsTest, stored_texts_convert_like_the_original_runtime) {
    struct Case {
        QString Key;
        QString Text;
        std::function<QString(const AppState &)> Field;
        QString Expected;
    };
    const Case cases[] = {
        // A text that does not convert keeps the blank value, not the table's default.
        {u"PROXYPORT"_s, u"abc"_s, shown(&AppState::ProxyPort), u"0"_s},
        {u"MAPZ"_s, u"zoom"_s, shown(&AppState::MapZoom), u"0"_s},
        {u"POPUP"_s, u"maybe"_s, shown(&AppState::CheckDayMessage), u"False"_s},
        {u"POPUP"_s, QString(), shown(&AppState::CheckDayMessage), u"False"_s},
        {u"TRWINV"_s, u"256"_s, shown(&AppState::Transparency), u"0"_s},
        {u"TRWINV"_s, u"-1"_s, shown(&AppState::Transparency), u"0"_s},
        {u"LABELTOP"_s, u"1e39"_s, shown(&AppState::LabelTop), u"0"_s},
        {u"REQUESTTIMEOUT"_s, u"soon"_s, shown(&AppState::RequestTimeout), u"30"_s},
        {u"REQUESTTIMEOUT"_s, u"0"_s, shown(&AppState::RequestTimeout), u"30"_s},
        {u"MAXANSWERMB"_s, u"0"_s, shown(&AppState::MaxAnswerMB), u"64"_s},
        {u"MAXANSWERMB"_s, u"99999"_s, shown(&AppState::MaxAnswerMB), u"64"_s},
        // A section the left menu does not have keeps the overview.
        {u"LASTSECTION"_s, u"7"_s, shown(&AppState::LastSection), u"1"_s},
        {u"LASTSECTION"_s, u"12"_s, shown(&AppState::LastSection), u"1"_s},
        {u"LASTSECTION"_s, u"8"_s, shown(&AppState::LastSection), u"8"_s},
        {u"MAPY"_s, u"-"_s, shown(&AppState::MapY), u"0"_s},
        {u"MAPY"_s, u"&Hzz"_s, shown(&AppState::MapY), u"0"_s},
        // Numbers are read leniently and rounded half to even.
        {u"PROXYPORT"_s, u" 8080 "_s, shown(&AppState::ProxyPort), u"8080"_s},
        {u"PROXYPORT"_s, u"&H50"_s, shown(&AppState::ProxyPort), u"80"_s},
        {u"PROXYPORT"_s, u"8080 x"_s, shown(&AppState::ProxyPort), u"8080"_s},
        {u"MAPY"_s, u"-.5e1"_s, shown(&AppState::MapY), u"-5"_s},
        {u"MAPX"_s, u"2.5"_s, shown(&AppState::MapX), u"2"_s},
        {u"MAPX"_s, u"-3.5"_s, shown(&AppState::MapX), u"-4"_s},
        {u"TRWINV"_s, u"255"_s, shown(&AppState::Transparency), u"255"_s},
        {u"LABELTOP"_s, u"3105,5"_s, shown(&AppState::LabelTop), u"3105.5"_s},
        // Booleans: the words in any case, or a number where non-zero is true.
        {u"USEMD5"_s, u"true"_s, shown(&AppState::UseMd5Login), u"True"_s},
        {u"USEMD5"_s, u"TRUE"_s, shown(&AppState::UseMd5Login), u"True"_s},
        {u"POPUP"_s, u"fAlSe"_s, shown(&AppState::CheckDayMessage), u"False"_s},
        {u"USEMD5"_s, u"-1"_s, shown(&AppState::UseMd5Login), u"True"_s},
        {u"USEMD5"_s, u"0.5"_s, shown(&AppState::UseMd5Login), u"True"_s},
        {u"POPUP"_s, u"0"_s, shown(&AppState::CheckDayMessage), u"False"_s},
        {u"USEMD5"_s, u"Yes"_s, shown(&AppState::UseMd5Login), u"False"_s},
        {u"USEMD5"_s, u"1x"_s, shown(&AppState::UseMd5Login), u"False"_s},
    };
    for (const Case &c : cases) {
        MemorySettingsStore one;
        one.Values[c.Key] = c.Text;
        AppState fresh(clock, prompts);
        fresh.Store = &one;
        LoadSettings(fresh, fresh.Store);
        EXPECT_EQ(c.Field(fresh), c.Expected) << qPrintable(c.Key) << "=" << qPrintable(c.Text);
    }
}

TEST_F(SettingsTest, without_save_pass_the_game_password_is_stored_empty) {
    store.Values[u"GLVPASS"_s] = scrambled(u"old"_s);
    state.Password = u"secret"_s;
    state.ChatPassword = u"chat"_s;
    state.ProxyPassword = u"proxy"_s;
    state.SavePassword = false;
    SaveSettings(state, state.Store, state);
    EXPECT_EQ(store.Values[u"GLVPASS"_s], QString());
    EXPECT_EQ(store.Values[u"CHATPASS"_s], scrambled(u"chat"_s));
    EXPECT_EQ(store.Values[u"PROXYPAWW"_s], scrambled(u"proxy"_s));
    EXPECT_TRUE(prompts.Reports.empty());

    const auto next = reload();
    EXPECT_EQ(next->Password, QString());
    EXPECT_EQ(next->ChatPassword, u"chat"_s);
    EXPECT_EQ(next->ProxyPassword, u"proxy"_s);
}

TEST(Scrambler, wraps_sums_past_255_and_differences_below_1) {
    // Code 200 ("И" in Windows-1251) at a key position with code 100: 300 gives 45.
    const QString letter = DecodeCp1251("\xC8");
    const std::optional<QString> s = ScramblePassword(letter, keyStartingWithD);
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(*s, u"-"_s);
    EXPECT_EQ(UnscramblePassword(*s, keyStartingWithD), letter);
}

TEST(Scrambler, every_code_page_character_survives_the_built_in_key) {
    QByteArray all;
    for (int code = 1; code < 256; ++code)
        all.append(char(code));
    for (qsizetype from = 0; from < all.size(); from += 64) {
        const QString text = DecodeCp1251(all.mid(from, 64));
        const std::optional<QString> s = ScramblePassword(text);
        ASSERT_TRUE(s.has_value());
        EXPECT_NE(*s, text);
        EXPECT_EQ(UnscramblePassword(*s), text) << "from code " << from + 1;
    }
}

TEST(Scrambler, takes_at_most_64_characters) {
    EXPECT_TRUE(ScramblePassword(QString(64, u'x')).has_value());
    EXPECT_FALSE(ScramblePassword(QString(65, u'x')).has_value());
    EXPECT_FALSE(UnscramblePassword(QString(65, u'x')).has_value());
    EXPECT_EQ(ScramblePassword(QString()), QString());
}

TEST_F(SettingsTest, a_password_of_64_characters_is_stored_one_of_65_is_reported) {
    state.SavePassword = true;
    state.Password = QString(64, u'p');
    SaveSettings(state, state.Store, state);
    EXPECT_TRUE(prompts.Reports.empty());
    EXPECT_EQ(reload()->Password, QString(64, u'p'));
    const QString stored64 = store.Values[u"GLVPASS"_s];

    state.Password = QString(65, u'q');
    SaveSettings(state, state.Store, state);
    EXPECT_EQ(store.Values[u"GLVPASS"_s], stored64) << "the previous text stays";
    ASSERT_EQ(prompts.Reports.size(), 1u);
    EXPECT_EQ(prompts.Reports[0].TitleLine, passwordReportTitle);
    EXPECT_TRUE(prompts.Reports[0].Body.startsWith(u"Произошла ошибка кодирования"_s));
}

TEST_F(SettingsTest, a_password_outside_the_code_page_is_reported) {
    state.SavePassword = true;
    state.Password = u"星"_s;
    SaveSettings(state, state.Store, state);
    ASSERT_EQ(prompts.Reports.size(), 1u);
    EXPECT_EQ(prompts.Reports[0].TitleLine, passwordReportTitle);
}

TEST_F(SettingsTest, a_stored_scramble_key_is_used_and_kept) {
    store.Values[u"SCRAMBLEKEY"_s] = keyStartingWithD;
    store.Values[u"GLVPASS"_s] = ScramblePassword(u"mine"_s, keyStartingWithD).value();
    LoadSettings(state, state.Store);
    EXPECT_EQ(state.ScrambleKey, keyStartingWithD);
    EXPECT_EQ(state.Password, u"mine"_s);

    state.SavePassword = true;
    state.Password = u"next"_s;
    store.Values.clear();
    SaveSettings(state, state.Store, state);
    EXPECT_EQ(store.Values[u"SCRAMBLEKEY"_s], keyStartingWithD);
    EXPECT_EQ(store.Values[u"GLVPASS"_s], ScramblePassword(u"next"_s, keyStartingWithD).value());
}

TEST_F(SettingsTest, a_malformed_scramble_key_is_ignored) {
    const QStringList bad = {QString(63, u'k'), QString(65, u'k'), u"ж"_s + QString(63, u'k'),
                             u"\t"_s + QString(63, u'k')};
    for (const QString &key : bad) {
        store.Values[u"SCRAMBLEKEY"_s] = key;
        store.Values[u"GLVPASS"_s] = scrambled(u"mine"_s);
        LoadSettings(state, state.Store);
        EXPECT_EQ(state.ScrambleKey, QString());
        EXPECT_EQ(state.Password, u"mine"_s) << "the built-in key stands in";
    }
}

TEST_F(SettingsTest, an_older_store_is_read) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(u"settings.ini"_s);
    ASSERT_TRUE(QFile::copy(
        QStringLiteral(GALVOR_SOURCE_DIR "/tests/base/fixtures/older-settings.ini"), file));
    IniSettingsStore ini(file);
    state.Store = &ini;
    LoadSettings(state, state.Store);

    AppState expected(clock, prompts);
    fillEverySetting(expected);
    // What the older client wrote differently from the filled values.
    expected.UseWinHttp = false;
    expected.UseBrowserProxy = false;
    expected.MapUpdateStamp = 1332000.0f;
    expected.PicturesPath = u"c:\\galvor\\"_s;
    expected.Transparency = 200;
    expected.NoSaveMap = false;
    expected.NoStarInfoUpdate = false;
    // It knew nothing of these.
    expected.LoginHost = u"www.galvor.example"_s;
    expected.GameDomain = u"galvor.example"_s;
    expected.SiteUrl = u"http://client.galvor.example"_s;
    expected.IrcServer = u"irc.galvor.example"_s;
    expected.RequestTimeout = 30;
    expected.RequestDeadline = 180;
    expected.MaxAnswerMB = 64;
    expected.AlertFleets = expected.AlertQueues = expected.AlertMessages = expected.AlertChat =
        true;
    expected.AlertSound = false;
    expected.LastSection = 1;
    expectSameSettings(state, expected);
    EXPECT_EQ(ini.Read(u"FORMSTATE"_s), u"2"_s);
    EXPECT_EQ(ini.Read(u"FORMWIDTH"_s), u"9600"_s);
}

TEST_F(SettingsTest, keyring_holds_the_passwords_and_the_store_empty_texts) {
    auto keyring = std::make_unique<FakeKeyring>();
    FakeKeyring &k = *keyring;
    store.SetKeyring(std::move(keyring));
    fillEverySetting(state);
    SaveSettings(state, state.Store, state);

    EXPECT_EQ(k.Secrets[u"GLVPASS"_s], u"Orion-7 пароль"_s);
    EXPECT_EQ(k.Secrets[u"PROXYPAWW"_s], u"pr0xy"_s);
    EXPECT_EQ(k.Secrets[u"CHATPASS"_s], u"чат"_s);
    for (const QString &key : {u"GLVPASS"_s, u"PROXYPAWW"_s, u"CHATPASS"_s})
        EXPECT_EQ(store.Values[key], QString()) << qPrintable(key);
    expectSameSettings(*reload(), state);
}

TEST_F(SettingsTest, keyring_value_wins_over_the_store_and_the_store_fills_in) {
    auto keyring = std::make_unique<FakeKeyring>();
    keyring->Secrets[u"GLVPASS"_s] = u"from keyring"_s;
    store.SetKeyring(std::move(keyring));
    store.Values[u"GLVPASS"_s] = scrambled(u"from store"_s);
    store.Values[u"CHATPASS"_s] = scrambled(u"chat from store"_s);
    LoadSettings(state, state.Store);
    EXPECT_EQ(state.Password, u"from keyring"_s);
    EXPECT_EQ(state.ChatPassword, u"chat from store"_s);
}

TEST_F(SettingsTest, keyring_that_does_not_answer_leaves_the_scrambled_store) {
    auto keyring = std::make_unique<FakeKeyring>();
    keyring->Answers = false;
    store.SetKeyring(std::move(keyring));
    state.SavePassword = true;
    state.Password = u"secret"_s;
    SaveSettings(state, state.Store, state);
    EXPECT_EQ(store.Values[u"GLVPASS"_s], scrambled(u"secret"_s));
    EXPECT_EQ(reload()->Password, u"secret"_s);
}

TEST_F(SettingsTest, keyring_forgets_the_game_password_without_save_pass) {
    auto keyring = std::make_unique<FakeKeyring>();
    FakeKeyring &k = *keyring;
    k.Secrets[u"GLVPASS"_s] = u"old"_s;
    store.SetKeyring(std::move(keyring));
    state.SavePassword = false;
    state.Password = u"secret"_s;
    state.ChatPassword = u"chat"_s;
    SaveSettings(state, state.Store, state);
    EXPECT_EQ(k.Secrets.count(u"GLVPASS"_s), 0u);
    EXPECT_EQ(store.Values[u"GLVPASS"_s], QString());
    EXPECT_EQ(k.Secrets[u"CHATPASS"_s], u"chat"_s);
    EXPECT_EQ(reload()->Password, QString());
}

TEST_F(SettingsTest, keyring_keeps_a_password_the_scrambler_cannot_take) {
    store.SetKeyring(std::make_unique<FakeKeyring>());
    state.SavePassword = true;
    state.Password = QString(65, u'q');
    SaveSettings(state, state.Store, state);
    EXPECT_TRUE(prompts.Reports.empty());
    EXPECT_EQ(reload()->Password, QString(65, u'q'));
}

class SettingsFileTest : public ::testing::Test {
protected:
    SettingsFileTest() : state(clock, prompts) {
        m_oldHome = qgetenv("GALVOR_HOME");
        qputenv("GALVOR_HOME", home.path().toLocal8Bit());
    }
    ~SettingsFileTest() override {
        if (m_oldHome.isNull())
            qunsetenv("GALVOR_HOME");
        else
            qputenv("GALVOR_HOME", m_oldHome);
    }

    QTemporaryDir home;
    FakeClock clock;
    ScriptedPrompts prompts;
    AppState state;

private:
    QByteArray m_oldHome;
};

TEST_F(SettingsFileTest, file_in_galvor_home_holds_every_key_for_its_owner_only) {
    const QString file = home.filePath(u"settings.ini"_s);
    {
        auto store = OpenSettingsStore(false);
        state.Store = store.get();
        fillEverySetting(state);
        SaveSettings(state, state.Store, state);
        state.Store = nullptr;
    }
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_EQ(QFile::permissions(file) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    QSettings raw(file, QSettings::IniFormat);
    raw.beginGroup(u"SETTINGS"_s);
    QStringList keys = raw.childKeys();
    keys.sort();
    QStringList expected = clientSaveOrder + extraKeys;
    expected.sort();
    EXPECT_EQ(keys, expected);

    // Scrambled texts hold control characters; they must come back whole from the file.
    auto store = OpenSettingsStore(false);
    AppState next(clock, prompts);
    next.Store = store.get();
    LoadSettings(next, next.Store);
    expectSameSettings(next, state);
}

TEST_F(SettingsFileTest, keyring_is_skipped_without_a_session_bus_or_when_turned_off) {
    const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    EXPECT_EQ(OpenSettingsStore()->Keyring(), nullptr);
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
    qputenv("GALVOR_NO_KEYRING", "1");
    EXPECT_EQ(OpenSettingsStore()->Keyring(), nullptr);
    qunsetenv("GALVOR_NO_KEYRING");
    if (bus.isNull())
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    else
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus);
}

// QSettings alone would rename a cut-off file over the whole one and call it a success.
TEST_F(SettingsFileTest, a_flush_past_the_file_size_limit_keeps_the_old_file_and_is_told_once) {
    const QString file = home.filePath(u"settings.ini"_s);
    {
        IniSettingsStore store(file);
        for (int i = 0; i < 150; ++i)
            store.Write(u"OLD%1"_s.arg(i), u"a value of about forty characters, %1"_s.arg(i));
        ASSERT_TRUE(store.Flush());
    }
    const QByteArray old = FileBytes(file);
    ASSERT_GT(old.size(), 4096);

    SaveProblems problems;
    IniSettingsStore store(file);
    store.SetSaveReport(&problems);
    store.Write(u"GLVUSERNAME"_s, u"игрок"_s);
    {
        FileSizeLimit limit(4096);
        EXPECT_FALSE(store.Flush());
        EXPECT_FALSE(store.Flush()); // the close's flush after the dialog's
    }
    EXPECT_EQ(FileBytes(file), old);
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files), QStringList{u"settings.ini"_s});
    EXPECT_EQ(problems.Told(), QStringList{SaveProblems::MessageText(
                                   file, u"файл больше, чем разрешено записывать"_s)});
    // The client goes on with what it was told.
    EXPECT_EQ(store.Read(u"GLVUSERNAME"_s), u"игрок"_s);

    ASSERT_TRUE(store.Flush());
    IniSettingsStore again(file);
    EXPECT_EQ(again.Read(u"GLVUSERNAME"_s), u"игрок"_s);
    EXPECT_EQ(again.Read(u"OLD149"_s), u"a value of about forty characters, 149"_s);
    EXPECT_EQ(QFile::permissions(file) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}
