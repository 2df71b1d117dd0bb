// The settings file: whatever it holds is read, written back and read again, and the second
// reading gives the settings of the first.
#include "FuzzSupport.h"

#include "base/Settings.h"
#include "base/SettingsStore.h"

#include <cstring>

namespace {

// Every stored setting but the passwords, which are compared on their own.
bool SameSettings(const AppState &a, const AppState &b) {
    // Floats compare by their bits: a stored value must come back exactly.
    const auto same = [](float x, float y) {
        return std::memcmp(&x, &y, sizeof x) == 0;
    };
    return a.UseMd5Login == b.UseMd5Login && a.UseWinHttp == b.UseWinHttp &&
           a.UserName == b.UserName && a.ProxyAddress == b.ProxyAddress &&
           a.ProxyPort == b.ProxyPort && a.ProxyUser == b.ProxyUser &&
           a.ProxyNeedsAuth == b.ProxyNeedsAuth && a.UseProxy == b.UseProxy &&
           a.UseBrowserProxy == b.UseBrowserProxy && a.SavePassword == b.SavePassword &&
           same(a.MapUpdateStamp, b.MapUpdateStamp) && a.ShowFleetNumbers == b.ShowFleetNumbers &&
           a.StarLabelMode == b.StarLabelMode && a.PicturesPath == b.PicturesPath &&
           a.MapX == b.MapX && a.MapY == b.MapY && a.MapZoom == b.MapZoom &&
           same(a.LabelTop, b.LabelTop) && a.LastDayMessageNumber == b.LastDayMessageNumber &&
           a.CheckDayMessage == b.CheckDayMessage && a.UseTray == b.UseTray &&
           a.HideWhenMinimized == b.HideWhenMinimized && a.AutoConnect == b.AutoConnect &&
           a.TransparentWindow == b.TransparentWindow && a.Transparency == b.Transparency &&
           a.NoSaveMap == b.NoSaveMap && a.NoDailyMapUpdate == b.NoDailyMapUpdate &&
           a.NoStarInfoUpdate == b.NoStarInfoUpdate && a.ChatNick == b.ChatNick &&
           a.LoginHost == b.LoginHost && a.GameDomain == b.GameDomain && a.SiteUrl == b.SiteUrl &&
           a.IrcServer == b.IrcServer && a.RequestTimeout == b.RequestTimeout &&
           a.ScrambleKey == b.ScrambleKey;
}

// The passwords survive when the scrambler can carry them; the report tells when it cannot.
bool SamePasswords(const AppState &a, const AppState &b, bool reported) {
    const auto carried = [&a](const QString &secret) {
        const QString key = a.ScrambleKey.isEmpty() ? BuiltInScrambleKey : a.ScrambleKey;
        const std::optional<QString> s = ScramblePassword(secret, key);
        return s && UnscramblePassword(*s, key) == secret;
    };
    const auto same = [&](QString AppState::*field) {
        return !carried(a.*field) || a.*field == b.*field;
    };
    if (!same(&AppState::ProxyPassword) || !same(&AppState::ChatPassword))
        return false;
    if (!a.SavePassword)
        return b.Password.isEmpty();
    return reported || a.Password == b.Password;
}

int fileNumber = 0;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz::EnsureApplication();
    // A file name of its own per input: the settings layer caches files by name.
    const QString base = fuzz::ScratchFolder() + QString::number(++fileNumber);
    const QString given = base + QStringLiteral("-given.ini");
    const QString saved = base + QStringLiteral("-saved.ini");
    fuzz::WriteScratchFile(given,
                           QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));

    fuzz::FuzzClient first;
    {
        IniSettingsStore store(given);
        first.state.Store = &store;
        LoadSettings(first.state, first.state.Store);
        first.state.Store = nullptr;
    }
    {
        IniSettingsStore store(saved);
        first.state.Store = &store;
        SaveSettings(first.state, first.state.Store, first.state);
        first.state.Store = nullptr;
    }
    const bool reported = first.prompts.Reports > 0;

    fuzz::FuzzClient second;
    {
        IniSettingsStore store(saved);
        second.state.Store = &store;
        LoadSettings(second.state, second.state.Store);
        second.state.Store = nullptr;
    }
    FUZZ_CHECK(SameSettings(first.state, second.state));
    FUZZ_CHECK(SamePasswords(first.state, second.state, reported));

    QFile::remove(given);
    QFile::remove(saved);
    return 0;
}
