#pragma once

#include <QSettings>
#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <vector>

class SaveProblems;

// Where passwords go when the desktop has a keyring. Every call may fail; the caller then
// keeps the password in the settings store instead.
class PasswordKeyring {
public:
    virtual ~PasswordKeyring() = default;
    // The secret kept under key; nullopt when none is kept or the keyring does not answer.
    virtual std::optional<QString> ReadSecret(const QString &key) = 0;
    // True when the keyring now holds secret under key.
    virtual bool WriteSecret(const QString &key, const QString &secret) = 0;
    virtual void RemoveSecret(const QString &key) = 0;
};

// The per-user settings store: named text values in the section "SETTINGS". A store that
// cannot be read or written behaves as an empty one; nothing here stops the client.
class SettingsStore {
public:
    virtual ~SettingsStore();

    // The text kept under key, or nullopt when there is none.
    virtual std::optional<QString> Read(const QString &key) const = 0;
    virtual void Write(const QString &key, const QString &value) = 0;
    // Makes the values written so far durable. False when the store could not be written;
    // the stored values are then those of before, and the store's report is told why.
    virtual bool Flush() = 0;

    // The keyring beside the store, or null when passwords stay in the store.
    PasswordKeyring *Keyring() const { return m_keyring.get(); }
    void SetKeyring(std::unique_ptr<PasswordKeyring> keyring) { m_keyring = std::move(keyring); }

    // Told when the store cannot be written; null: nobody is.
    SaveProblems *SaveReport() const { return m_saveReport; }
    void SetSaveReport(SaveProblems *report) { m_saveReport = report; }

private:
    std::unique_ptr<PasswordKeyring> m_keyring;
    SaveProblems *m_saveReport = nullptr;
};

// The store as an INI file. The file is readable by its owner only: it holds the scrambled
// passwords when there is no keyring. A flush replaces the file whole or not at all.
class IniSettingsStore : public SettingsStore {
public:
    explicit IniSettingsStore(const QString &fileName);

    std::optional<QString> Read(const QString &key) const override;
    void Write(const QString &key, const QString &value) override;
    bool Flush() override;

    QString FileName() const { return m_settings.fileName(); }

private:
    bool Failed(const QString &why);

    // The file as read; it never writes the file itself (see Flush).
    QSettings m_settings;
    // Every value written in this run, over the file's.
    std::map<QString, QString> m_written;
};

// A store in memory, for tests and for runs that must not touch the user's files. It keeps
// the order of reads and writes so that a test can check it.
class MemorySettingsStore : public SettingsStore {
public:
    std::optional<QString> Read(const QString &key) const override;
    void Write(const QString &key, const QString &value) override;
    bool Flush() override;

    std::map<QString, QString> Values;
    mutable std::vector<QString> ReadKeys;
    std::vector<QString> WrittenKeys;
    int Flushes = 0;
};

// The settings file: $GALVOR_HOME/settings.ini when GALVOR_HOME is set, otherwise the
// per-user configuration location under the application title.
QString SettingsFileName();

// The keyring of the desktop session (Secret Service through QtKeychain), or null when the
// build has none, there is no session bus, or GALVOR_NO_KEYRING is set. Entries are named
// after scope and the setting's key, so that stores in different folders do not share them.
std::unique_ptr<PasswordKeyring> OpenSystemKeyring(const QString &scope);

// The store Main uses: the settings file with the system keyring beside it when
// useKeyring is set and a keyring is there.
std::unique_ptr<SettingsStore> OpenSettingsStore(bool useKeyring = true);
