#pragma once

#include <QString>
#include <QStringView>

#include <optional>

class AppState;

// The scrambler's key when the store has no "SCRAMBLEKEY" of its own: 64 printable ASCII
// characters, the same for every store the client must read back.
extern const QString BuiltInScrambleKey;

// True for a usable scrambler key: exactly 64 printable ASCII characters.
bool IsValidScrambleKey(QStringView key);

// The reversible scrambler of stored passwords. Characters count by their Windows-1251 codes;
// the result holds codes 1 to 255. A text longer than the key (64 characters) fails.
std::optional<QString> ScramblePassword(QStringView text, QStringView key = BuiltInScrambleKey);
std::optional<QString> UnscramblePassword(QStringView text, QStringView key = BuiltInScrambleKey);

// Reads every setting from state.Store into the state, value by value: a missing value gives
// its default, a value that does not convert leaves the state's initial value. Passwords come
// from the store's keyring when it holds them.
void LoadSettings(AppState &state);

// Writes every setting back, then checks that the game password survives the scrambler and
// shows the password report when it does not.
void SaveSettings(AppState &state);
