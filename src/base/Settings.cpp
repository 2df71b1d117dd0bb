#include "base/Settings.h"

#include "base/Cp1251.h"
#include "base/ErrorReport.h"
#include "base/Numbers.h"
#include "base/RuntimeErrors.h"
#include "base/SettingsStore.h"

#include <algorithm>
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
// they go through the keyring and the scrambler. Loading and saving go in two different
// orders of the same keys: each row holds its place in both, so a key is written once.
struct SettingDef {
    QString Key;
    int LoadPosition = 0;
    int SavePosition = 0;
    std::function<void(ClientSettings &)> ApplyDefault;
    std::function<void(ClientSettings &, const QString &)> FromText;
    std::function<QString(const ClientSettings &)> ToText;
    QString ClientSettings::*Secret = nullptr;
    bool (*KeepSecret)(const ClientSettings &) = nullptr; // null: always kept
};

// usable, when given, refuses values that convert but make no sense.
template <typename T>
SettingDef setting(const QString &key, int loadPosition, int savePosition, T ClientSettings::*field,
                   std::type_identity_t<T> def, bool (*usable)(std::type_identity_t<T>) = nullptr) {
    SettingDef d;
    d.Key = key;
    d.LoadPosition = loadPosition;
    d.SavePosition = savePosition;
    d.ApplyDefault = [field, def](ClientSettings &s) {
        s.*field = def;
    };
    d.FromText = [field, usable](ClientSettings &s, const QString &text) {
        const std::optional<T> v = fromText<T>(text);
        if (v && (!usable || usable(*v)))
            s.*field = *v;
    };
    d.ToText = [field](const ClientSettings &s) {
        return toText(s.*field);
    };
    return d;
}

SettingDef derivedText(const QString &key, int loadPosition, int savePosition,
                       QString ClientSettings::*field, QString (*def)(const ClientSettings &)) {
    SettingDef d = setting(key, loadPosition, savePosition, field, QString());
    d.ApplyDefault = [field, def](ClientSettings &s) {
        s.*field = def(s);
    };
    return d;
}

SettingDef scrambled(const QString &key, int loadPosition, int savePosition,
                     QString ClientSettings::*field,
                     bool (*keep)(const ClientSettings &) = nullptr) {
    SettingDef d;
    d.Key = key;
    d.LoadPosition = loadPosition;
    d.SavePosition = savePosition;
    d.Secret = field;
    d.KeepSecret = keep;
    return d;
}

const std::vector<SettingDef> &settingsTable() {
    static const std::vector<SettingDef> table = {
        setting(u"USEMD5"_s, 1, 1, &ClientSettings::UseMd5Login, false),
        setting(u"CONTYPE"_s, 2, 2, &ClientSettings::UseWinHttp, false),
        scrambled(gamePasswordName, 3, 3, &ClientSettings::Password,
                  [](const ClientSettings &s) { return s.SavePassword; }),
        setting(u"GLVUSERNAME"_s, 4, 4, &ClientSettings::UserName, QString()),
        setting(u"GLVPROXIADDR"_s, 5, 5, &ClientSettings::ProxyAddress, QString()),
        scrambled(u"PROXYPAWW"_s, 6, 6, &ClientSettings::ProxyPassword),
        setting(u"PROXYPORT"_s, 7, 7, &ClientSettings::ProxyPort, 1080),
        setting(u"PROXYUSER"_s, 8, 8, &ClientSettings::ProxyUser, QString()),
        setting(u"PROXYREQ"_s, 9, 9, &ClientSettings::ProxyNeedsAuth, false),
        setting(u"USEPROXY"_s, 10, 10, &ClientSettings::UseProxy, false),
        setting(u"BROWSPROXY"_s, 11, 11, &ClientSettings::UseBrowserProxy, false),
        setting(u"SAVEPASS"_s, 12, 12, &ClientSettings::SavePassword, false),
        setting(u"MAPUP"_s, 16, 13, &ClientSettings::MapUpdateStamp, 0.0f),
        setting(u"SHOWFLAB"_s, 13, 14, &ClientSettings::ShowFleetNumbers, false),
        setting(u"SHOWSLAB"_s, 14, 15, &ClientSettings::StarLabelMode, 0),
        // A Windows drive path means nothing here: the pictures lie in the data folder.
        derivedText(
            u"PACSPATH"_s, 15, 16, &ClientSettings::PicturesPath,
            [](const ClientSettings &s) -> QString { return s.DataFolder + u"pictures/"_s; }),
        setting(u"MAPX"_s, 17, 17, &ClientSettings::MapX, 0),
        setting(u"MAPY"_s, 18, 18, &ClientSettings::MapY, 0),
        setting(u"MAPZ"_s, 19, 19, &ClientSettings::MapZoom, 300),
        setting(u"LABELTOP"_s, 22, 20, &ClientSettings::LabelTop, 200.0f),
        setting(u"MESSNEW"_s, 20, 21, &ClientSettings::LastDayMessageNumber, 0),
        setting(u"POPUP"_s, 21, 22, &ClientSettings::CheckDayMessage, true),
        setting(u"TRAY"_s, 23, 23, &ClientSettings::UseTray, true),
        setting(u"MINIMIZ"_s, 25, 24, &ClientSettings::HideWhenMinimized, false),
        setting(u"AUTOLOAD"_s, 24, 25, &ClientSettings::AutoConnect, false),
        setting(u"TRWIN"_s, 26, 26, &ClientSettings::TransparentWindow, false),
        setting(u"TRWINV"_s, 27, 27, &ClientSettings::Transparency, 255),
        setting(u"NOSAVEMAP"_s, 28, 28, &ClientSettings::NoSaveMap, false),
        setting(u"NOUPDATEMAP"_s, 29, 29, &ClientSettings::NoDailyMapUpdate, false),
        setting(u"NOUPDATEMAPINFO"_s, 30, 30, &ClientSettings::NoStarInfoUpdate, false),
        // Read after "GLVUSERNAME": the chat nick defaults to the login name.
        derivedText(u"CHATNICK"_s, 31, 31, &ClientSettings::ChatNick,
                    [](const ClientSettings &s) { return s.UserName; }),
        scrambled(u"CHATPASS"_s, 32, 32, &ClientSettings::ChatPassword),
        setting(u"LOGINHOST"_s, 33, 33, &ClientSettings::LoginHost, u"www.galvor.example"_s),
        setting(u"GAMEDOMAIN"_s, 34, 34, &ClientSettings::GameDomain, u"galvor.example"_s),
        setting(u"SITEURL"_s, 35, 35, &ClientSettings::SiteUrl, u"http://client.galvor.example"_s),
        setting(u"IRCSERVER"_s, 36, 36, &ClientSettings::IrcServer, u"irc.galvor.example"_s),
        // A timeout below one second would fail every request.
        setting(u"REQUESTTIMEOUT"_s, 37, 37, &ClientSettings::RequestTimeout, 30,
                [](qint32 seconds) { return seconds >= 1; }),
        // A whole request's deadline in seconds and the largest answer in MiB; below 1 no
        // request could succeed.
        setting(u"REQUESTDEADLINE"_s, 38, 38, &ClientSettings::RequestDeadline, 180,
                [](qint32 seconds) { return seconds >= 1; }),
        setting(u"MAXANSWERMB"_s, 39, 39, &ClientSettings::MaxAnswerMB, 64,
                [](qint32 mib) { return mib >= 1 && mib <= 4096; }),
        setting(u"ALERTFLEETS"_s, 40, 40, &ClientSettings::AlertFleets, true),
        setting(u"ALERTQUEUES"_s, 41, 41, &ClientSettings::AlertQueues, true),
        setting(u"ALERTMESSAGES"_s, 42, 42, &ClientSettings::AlertMessages, true),
        setting(u"ALERTCHAT"_s, 43, 43, &ClientSettings::AlertChat, true),
        setting(u"ALERTSOUND"_s, 44, 44, &ClientSettings::AlertSound, false),
        // Only a section of the left menu: any other number would open on an empty area.
        setting(u"LASTSECTION"_s, 45, 45, &ClientSettings::LastSection, 1, IsMenuSection),
    };
    return table;
}

// The table in the order of one of its position columns.
std::vector<const SettingDef *> inOrder(int SettingDef::*position) {
    std::vector<const SettingDef *> order;
    for (const SettingDef &d : settingsTable())
        order.push_back(&d);
    std::sort(order.begin(), order.end(), [position](const SettingDef *a, const SettingDef *b) {
        return a->*position < b->*position;
    });
    return order;
}

QString effectiveKey(const ClientSettings &settings) {
    return IsValidScrambleKey(settings.ScrambleKey) ? settings.ScrambleKey : BuiltInScrambleKey;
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

void loadSecret(ClientSettings &settings, SettingsStore *store, const SettingDef &def,
                const QString &key) {
    const std::optional<QString> stored = store ? store->Read(def.Key) : std::nullopt;
    PasswordKeyring *keyring = store ? store->Keyring() : nullptr;
    if (keyring) {
        if (std::optional<QString> secret = keyring->ReadSecret(def.Key)) {
            settings.*def.Secret = *secret;
            return;
        }
    }
    if (!stored) {
        settings.*def.Secret = QString();
        return;
    }
    if (const std::optional<QString> plain = UnscramblePassword(*stored, key))
        settings.*def.Secret = *plain;
}

// Returns true when the keyring holds the secret (the store then holds an empty text).
bool saveSecret(const ClientSettings &settings, SettingsStore &store, const SettingDef &def,
                const QString &key) {
    const QString &secret = settings.*def.Secret;
    PasswordKeyring *keyring = store.Keyring();
    const bool keep = !def.KeepSecret || def.KeepSecret(settings);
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

bool IsMenuSection(qint32 section) {
    return (section >= 1 && section <= 6) || section == 8 || section == 11;
}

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

std::vector<SettingPlace> SettingsTablePlaces() {
    std::vector<SettingPlace> places;
    for (const SettingDef &d : settingsTable())
        places.push_back({d.Key, d.LoadPosition, d.SavePosition});
    return places;
}

void LoadSettings(ClientSettings &settings, SettingsStore *store) {
    // The key comes first: the passwords are unscrambled with it. A stored key that is not
    // 64 printable characters would scramble wrongly, so the built-in one stands in.
    const std::optional<QString> storedKey = store ? store->Read(scrambleKeyName) : std::nullopt;
    settings.ScrambleKey = storedKey && IsValidScrambleKey(*storedKey) ? *storedKey : QString();
    const QString key = effectiveKey(settings);

    for (const SettingDef *def : inOrder(&SettingDef::LoadPosition)) {
        if (def->Secret) {
            loadSecret(settings, store, *def, key);
            continue;
        }
        const std::optional<QString> text = store ? store->Read(def->Key) : std::nullopt;
        if (text)
            def->FromText(settings, *text);
        else
            def->ApplyDefault(settings);
    }
}

void SaveSettings(const ClientSettings &settings, SettingsStore *store, const Services &services) {
    const QString key = effectiveKey(settings);
    bool passwordInKeyring = false;
    if (store) {
        for (const SettingDef *def : inOrder(&SettingDef::SavePosition)) {
            if (def->Secret) {
                const bool inKeyring = saveSecret(settings, *store, *def, key);
                if (def->Key == gamePasswordName)
                    passwordInKeyring = inKeyring;
                continue;
            }
            store->Write(def->Key, def->ToText(settings));
        }
        // The built-in key is never written: a store without one keeps following the client.
        if (!settings.ScrambleKey.isEmpty() && IsValidScrambleKey(settings.ScrambleKey))
            store->Write(scrambleKeyName, settings.ScrambleKey);
        store->Flush();
    }

    // The keyring keeps any text; the scrambler only what fits its key and code page.
    if (passwordInKeyring)
        return;
    const std::optional<QString> s = ScramblePassword(settings.Password, key);
    const std::optional<QString> back = s ? UnscramblePassword(*s, key) : std::nullopt;
    if (!back || *back != settings.Password)
        ShowErrorReport(services, ReportKind::PasswordScrambler, RuntimeError::None, QString());
}
