#include "app/Settings.h"

#include "app/AppState.h"
#include "app/Cp1251.h"
#include "app/ErrorReport.h"
#include "app/Numbers.h"
#include "app/RuntimeErrors.h"
#include "app/SettingsStore.h"

#include <cmath>
#include <functional>
#include <limits>
#include <type_traits>
#include <vector>

using namespace Qt::Literals::StringLiterals;

const QString BuiltInScrambleKey =
    u"6,0,/JlWx:a/G9;YAgA%Vi-6MnqxL|.Yqd$YPofy(_BBGj&{P$@Hn5MUj#nF1:aG"_s;

namespace {

const QString scrambleKeyName = u"SCRAMBLEKEY"_s;
const QString gamePasswordName = u"GLVPASS"_s;

// Text to value the way the original runtime converts a stored text: "True"/"False" in any
// case, or a number, where anything but zero is true.
std::optional<bool> boolFromText(const QString &text) {
    const QString t = text.trimmed();
    if (t.compare(u"True"_s, Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(u"False"_s, Qt::CaseInsensitive) == 0)
        return false;
    if (t.startsWith(u"&H"_s, Qt::CaseInsensitive) || t.startsWith(u"&O"_s, Qt::CaseInsensitive)) {
        bool ok = false;
        t.mid(2).toLongLong(&ok, t[1].toUpper() == u'H' ? 16 : 8);
        if (!ok)
            return std::nullopt;
        return ReadNumber(t) != 0;
    }
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v != 0;
}

// A stored text converts to a number only when it starts with one; the rest of the text is
// read leniently. Letters alone fail, so they keep the blank value rather than read as 0.
bool startsWithNumber(QStringView text) {
    // The lenient reader skips blanks, tabs and line feeds anywhere; so does this test.
    QString t;
    for (QChar c : text) {
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r')
            t.append(c);
    }
    const auto isDigit = [](QChar c) {
        return c >= u'0' && c <= u'9';
    };
    if (t.startsWith(u"&H"_s, Qt::CaseInsensitive))
        return t.size() > 2 &&
               (isDigit(t[2]) || (t[2].toUpper() >= u'A' && t[2].toUpper() <= u'F'));
    if (t.startsWith(u"&O"_s, Qt::CaseInsensitive))
        return t.size() > 2 && t[2] >= u'0' && t[2] <= u'7';
    qsizetype i = 0;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-'))
        ++i;
    if (i < t.size() && t[i] == u'.')
        ++i;
    return i < t.size() && isDigit(t[i]);
}

std::optional<qint32> int32FromText(const QString &text) {
    if (!startsWithNumber(text))
        return std::nullopt;
    return ReadInt32(text);
}

std::optional<quint8> byteFromText(const QString &text) {
    if (!startsWithNumber(text))
        return std::nullopt;
    return ReadByte(text);
}

std::optional<float> singleFromText(const QString &text) {
    if (!startsWithNumber(text))
        return std::nullopt;
    // A store written on a Windows with a decimal comma holds "200,5".
    QString t = text;
    if (!t.contains(u'.')) {
        const qsizetype comma = t.indexOf(u',');
        if (comma >= 0)
            t[comma] = u'.';
    }
    const double v = ReadNumber(t);
    if (!std::isfinite(v) || std::fabs(v) > double(std::numeric_limits<float>::max()))
        return std::nullopt;
    return float(v);
}

template <typename T> std::optional<T> fromText(const QString &text) {
    if constexpr (std::is_same_v<T, bool>)
        return boolFromText(text);
    else if constexpr (std::is_same_v<T, qint32>)
        return int32FromText(text);
    else if constexpr (std::is_same_v<T, quint8>)
        return byteFromText(text);
    else if constexpr (std::is_same_v<T, float>)
        return singleFromText(text);
    else
        return text;
}

QString toText(bool v) {
    return v ? u"True"_s : u"False"_s;
}
QString toText(qint32 v) {
    return QString::number(v);
}
QString toText(quint8 v) {
    return QString::number(v);
}
QString toText(float v) {
    return SingleText(v);
}
QString toText(const QString &v) {
    return v;
}

// One setting: its key, how a stored text reaches the state, how the state becomes the text,
// and what a missing value gives. Scrambled settings (the passwords) keep the field itself:
// they go through the keyring and the scrambler.
struct SettingDef {
    QString Key;
    std::function<void(AppState &)> ApplyDefault;
    std::function<void(AppState &, const QString &)> FromText;
    std::function<QString(const AppState &)> ToText;
    QString AppState::*Secret = nullptr;
    bool (*KeepSecret)(const AppState &) = nullptr; // null: always kept
};

// usable, when given, refuses values that convert but make no sense.
template <typename T>
SettingDef setting(const QString &key, T AppState::*field, std::type_identity_t<T> def,
                   bool (*usable)(std::type_identity_t<T>) = nullptr) {
    SettingDef d;
    d.Key = key;
    d.ApplyDefault = [field, def](AppState &s) {
        s.*field = def;
    };
    d.FromText = [field, usable](AppState &s, const QString &text) {
        const std::optional<T> v = fromText<T>(text);
        if (v && (!usable || usable(*v)))
            s.*field = *v;
    };
    d.ToText = [field](const AppState &s) {
        return toText(s.*field);
    };
    return d;
}

SettingDef derivedText(const QString &key, QString AppState::*field,
                       QString (*def)(const AppState &)) {
    SettingDef d = setting(key, field, QString());
    d.ApplyDefault = [field, def](AppState &s) {
        s.*field = def(s);
    };
    return d;
}

SettingDef scrambled(const QString &key, QString AppState::*field,
                     bool (*keep)(const AppState &) = nullptr) {
    SettingDef d;
    d.Key = key;
    d.Secret = field;
    d.KeepSecret = keep;
    return d;
}

const std::vector<SettingDef> &settingsTable() {
    static const std::vector<SettingDef> table = {
        setting(u"USEMD5"_s, &AppState::UseMd5Login, false),
        setting(u"CONTYPE"_s, &AppState::UseWinHttp, false),
        scrambled(gamePasswordName, &AppState::Password,
                  [](const AppState &s) { return s.SavePassword; }),
        setting(u"GLVUSERNAME"_s, &AppState::UserName, QString()),
        setting(u"GLVPROXIADDR"_s, &AppState::ProxyAddress, QString()),
        scrambled(u"PROXYPAWW"_s, &AppState::ProxyPassword),
        setting(u"PROXYPORT"_s, &AppState::ProxyPort, 1080),
        setting(u"PROXYUSER"_s, &AppState::ProxyUser, QString()),
        setting(u"PROXYREQ"_s, &AppState::ProxyNeedsAuth, false),
        setting(u"USEPROXY"_s, &AppState::UseProxy, false),
        setting(u"BROWSPROXY"_s, &AppState::UseBrowserProxy, false),
        setting(u"SAVEPASS"_s, &AppState::SavePassword, false),
        setting(u"MAPUP"_s, &AppState::MapUpdateStamp, 0.0f),
        setting(u"SHOWFLAB"_s, &AppState::ShowFleetNumbers, false),
        setting(u"SHOWSLAB"_s, &AppState::StarLabelMode, 0),
        // A Windows drive path means nothing here: the pictures lie in the data folder.
        derivedText(u"PACSPATH"_s, &AppState::PicturesPath,
                    [](const AppState &s) -> QString { return s.DataFolder + u"pictures/"_s; }),
        setting(u"MAPX"_s, &AppState::MapX, 0),
        setting(u"MAPY"_s, &AppState::MapY, 0),
        setting(u"MAPZ"_s, &AppState::MapZoom, 300),
        setting(u"LABELTOP"_s, &AppState::LabelTop, 200.0f),
        setting(u"MESSNEW"_s, &AppState::LastDayMessageNumber, 0),
        setting(u"POPUP"_s, &AppState::CheckDayMessage, true),
        setting(u"TRAY"_s, &AppState::UseTray, true),
        setting(u"MINIMIZ"_s, &AppState::HideWhenMinimized, false),
        setting(u"AUTOLOAD"_s, &AppState::AutoConnect, false),
        setting(u"TRWIN"_s, &AppState::TransparentWindow, false),
        setting(u"TRWINV"_s, &AppState::Transparency, 255),
        setting(u"NOSAVEMAP"_s, &AppState::NoSaveMap, false),
        setting(u"NOUPDATEMAP"_s, &AppState::NoDailyMapUpdate, false),
        setting(u"NOUPDATEMAPINFO"_s, &AppState::NoStarInfoUpdate, false),
        // Read after "GLVUSERNAME": the chat nick defaults to the login name.
        derivedText(u"CHATNICK"_s, &AppState::ChatNick,
                    [](const AppState &s) { return s.UserName; }),
        scrambled(u"CHATPASS"_s, &AppState::ChatPassword),
        setting(u"LOGINHOST"_s, &AppState::LoginHost, u"www.galvor.example"_s),
        setting(u"GAMEDOMAIN"_s, &AppState::GameDomain, u"galvor.example"_s),
        setting(u"SITEURL"_s, &AppState::SiteUrl, u"http://client.galvor.example"_s),
        setting(u"IRCSERVER"_s, &AppState::IrcServer, u"irc.galvor.example"_s),
        // A timeout below one second would fail every request.
        setting(u"REQUESTTIMEOUT"_s, &AppState::RequestTimeout, 30,
                [](qint32 seconds) { return seconds >= 1; }),
        // A whole request's deadline in seconds and the largest answer in MiB; below 1 no
        // request could succeed.
        setting(u"REQUESTDEADLINE"_s, &AppState::RequestDeadline, 180,
                [](qint32 seconds) { return seconds >= 1; }),
        setting(u"MAXANSWERMB"_s, &AppState::MaxAnswerMB, 64,
                [](qint32 mib) { return mib >= 1 && mib <= 4096; }),
        setting(u"ALERTFLEETS"_s, &AppState::AlertFleets, true),
        setting(u"ALERTQUEUES"_s, &AppState::AlertQueues, true),
        setting(u"ALERTMESSAGES"_s, &AppState::AlertMessages, true),
        setting(u"ALERTCHAT"_s, &AppState::AlertChat, true),
        setting(u"ALERTSOUND"_s, &AppState::AlertSound, false),
    };
    return table;
}

// Loading and saving go in two different orders of the same keys; the table holds each key
// once.
constexpr const char16_t *loadOrder[] = {
    u"USEMD5",         u"CONTYPE",
    u"GLVPASS",        u"GLVUSERNAME",
    u"GLVPROXIADDR",   u"PROXYPAWW",
    u"PROXYPORT",      u"PROXYUSER",
    u"PROXYREQ",       u"USEPROXY",
    u"BROWSPROXY",     u"SAVEPASS",
    u"SHOWFLAB",       u"SHOWSLAB",
    u"PACSPATH",       u"MAPUP",
    u"MAPX",           u"MAPY",
    u"MAPZ",           u"MESSNEW",
    u"POPUP",          u"LABELTOP",
    u"TRAY",           u"AUTOLOAD",
    u"MINIMIZ",        u"TRWIN",
    u"TRWINV",         u"NOSAVEMAP",
    u"NOUPDATEMAP",    u"NOUPDATEMAPINFO",
    u"CHATNICK",       u"CHATPASS",
    u"LOGINHOST",      u"GAMEDOMAIN",
    u"SITEURL",        u"IRCSERVER",
    u"REQUESTTIMEOUT", u"REQUESTDEADLINE",
    u"MAXANSWERMB",    u"ALERTFLEETS",
    u"ALERTQUEUES",    u"ALERTMESSAGES",
    u"ALERTCHAT",      u"ALERTSOUND",
};

constexpr const char16_t *saveOrder[] = {
    u"USEMD5",         u"CONTYPE",
    u"GLVPASS",        u"GLVUSERNAME",
    u"GLVPROXIADDR",   u"PROXYPAWW",
    u"PROXYPORT",      u"PROXYUSER",
    u"PROXYREQ",       u"USEPROXY",
    u"BROWSPROXY",     u"SAVEPASS",
    u"MAPUP",          u"SHOWFLAB",
    u"SHOWSLAB",       u"PACSPATH",
    u"MAPX",           u"MAPY",
    u"MAPZ",           u"LABELTOP",
    u"MESSNEW",        u"POPUP",
    u"TRAY",           u"MINIMIZ",
    u"AUTOLOAD",       u"TRWIN",
    u"TRWINV",         u"NOSAVEMAP",
    u"NOUPDATEMAP",    u"NOUPDATEMAPINFO",
    u"CHATNICK",       u"CHATPASS",
    u"LOGINHOST",      u"GAMEDOMAIN",
    u"SITEURL",        u"IRCSERVER",
    u"REQUESTTIMEOUT", u"REQUESTDEADLINE",
    u"MAXANSWERMB",    u"ALERTFLEETS",
    u"ALERTQUEUES",    u"ALERTMESSAGES",
    u"ALERTCHAT",      u"ALERTSOUND",
};

const SettingDef &definition(const char16_t *key) {
    const QString k = QString::fromUtf16(key);
    for (const SettingDef &d : settingsTable()) {
        if (d.Key == k)
            return d;
    }
    Q_UNREACHABLE();
}

QString effectiveKey(const AppState &state) {
    return IsValidScrambleKey(state.ScrambleKey) ? state.ScrambleKey : BuiltInScrambleKey;
}

// The Windows-1251 code of one character, as the original's character codes are.
int codeOf(QChar c) {
    const QByteArray b = EncodeCp1251(QStringView(&c, 1));
    return b.size() == 1 ? quint8(b[0]) : '?';
}

QChar charOf(int code) {
    const char byte = char(quint8(code));
    const QString s = DecodeCp1251(QByteArrayView(&byte, 1));
    return s.size() == 1 ? s[0] : QChar(u'?');
}

void loadSecret(AppState &state, const SettingDef &def, const QString &key) {
    SettingsStore *store = state.Store;
    const std::optional<QString> stored = store ? store->Read(def.Key) : std::nullopt;
    PasswordKeyring *keyring = store ? store->Keyring() : nullptr;
    if (keyring) {
        if (std::optional<QString> secret = keyring->ReadSecret(def.Key)) {
            state.*def.Secret = *secret;
            return;
        }
    }
    if (!stored) {
        state.*def.Secret = QString();
        return;
    }
    if (const std::optional<QString> plain = UnscramblePassword(*stored, key))
        state.*def.Secret = *plain;
}

// Returns true when the keyring holds the secret (the store then holds an empty text).
bool saveSecret(AppState &state, SettingsStore &store, const SettingDef &def, const QString &key) {
    const QString &secret = state.*def.Secret;
    PasswordKeyring *keyring = store.Keyring();
    const bool keep = !def.KeepSecret || def.KeepSecret(state);
    if (!keep || secret.isEmpty()) {
        if (keyring)
            keyring->RemoveSecret(def.Key);
        store.Write(def.Key, QString());
        return false;
    }
    if (keyring && keyring->WriteSecret(def.Key, secret)) {
        store.Write(def.Key, QString());
        return true;
    }
    // A text the scrambler cannot take leaves the previous stored text; the check after
    // saving reports it.
    if (const std::optional<QString> s = ScramblePassword(secret, key))
        store.Write(def.Key, *s);
    return false;
}

} // namespace

bool IsValidScrambleKey(QStringView key) {
    if (key.size() != 64)
        return false;
    for (QChar c : key) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    }
    return true;
}

std::optional<QString> ScramblePassword(QStringView text, QStringView key) {
    if (text.size() > key.size())
        return std::nullopt;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int s = codeOf(text[i]) + codeOf(key[i]);
        out.append(charOf(s < 256 ? s : s - 255));
    }
    return out;
}

std::optional<QString> UnscramblePassword(QStringView text, QStringView key) {
    if (text.size() > key.size())
        return std::nullopt;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int d = codeOf(text[i]) - codeOf(key[i]);
        out.append(charOf(d > 0 ? d : d + 255));
    }
    return out;
}

void LoadSettings(AppState &state) {
    SettingsStore *store = state.Store;
    // The key comes first: the passwords are unscrambled with it. A stored key that is not
    // 64 printable characters would scramble wrongly, so the built-in one stands in.
    const std::optional<QString> storedKey = store ? store->Read(scrambleKeyName) : std::nullopt;
    state.ScrambleKey = storedKey && IsValidScrambleKey(*storedKey) ? *storedKey : QString();
    const QString key = effectiveKey(state);

    for (const char16_t *name : loadOrder) {
        const SettingDef &def = definition(name);
        if (def.Secret) {
            loadSecret(state, def, key);
            continue;
        }
        const std::optional<QString> text = store ? store->Read(def.Key) : std::nullopt;
        if (text)
            def.FromText(state, *text);
        else
            def.ApplyDefault(state);
    }
}

void SaveSettings(AppState &state) {
    const QString key = effectiveKey(state);
    bool passwordInKeyring = false;
    if (SettingsStore *store = state.Store) {
        for (const char16_t *name : saveOrder) {
            const SettingDef &def = definition(name);
            if (def.Secret) {
                const bool inKeyring = saveSecret(state, *store, def, key);
                if (def.Key == gamePasswordName)
                    passwordInKeyring = inKeyring;
                continue;
            }
            store->Write(def.Key, def.ToText(state));
        }
        // The built-in key is never written: a store without one keeps following the client.
        if (!state.ScrambleKey.isEmpty() && IsValidScrambleKey(state.ScrambleKey))
            store->Write(scrambleKeyName, state.ScrambleKey);
        store->Flush();
    }

    // The keyring keeps any text; the scrambler only what fits its key and code page.
    if (passwordInKeyring)
        return;
    const std::optional<QString> s = ScramblePassword(state.Password, key);
    const std::optional<QString> back = s ? UnscramblePassword(*s, key) : std::nullopt;
    if (!back || *back != state.Password)
        ShowErrorReport(state, ReportKind::PasswordScrambler, RuntimeError::None, QString());
}
