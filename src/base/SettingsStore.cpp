#include "base/SettingsStore.h"

#include "base/AppInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#ifdef GALVOR_HAVE_KEYCHAIN
#include <qt6keychain/keychain.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace {

QString storeKey(const QString &key) {
    return u"SETTINGS/"_s + key;
}

constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

#ifdef GALVOR_HAVE_KEYCHAIN

// QtKeychain jobs answer through the event loop; the settings are read and written at
// moments where the caller waits anyway, so each job runs in a local loop. User input is held
// back meanwhile, so no command can start under a half-loaded or half-saved store.
class SystemKeyring : public PasswordKeyring {
public:
    explicit SystemKeyring(QString scope) : m_scope(std::move(scope)) {}

    std::optional<QString> ReadSecret(const QString &key) override {
        if (!m_available)
            return std::nullopt;
        QKeychain::ReadPasswordJob job(AppTitle);
        if (!run(job, key))
            return std::nullopt;
        return job.textData();
    }

    bool WriteSecret(const QString &key, const QString &secret) override {
        if (!m_available)
            return false;
        QKeychain::WritePasswordJob job(AppTitle);
        job.setTextData(secret);
        return run(job, key);
    }

    void RemoveSecret(const QString &key) override {
        if (!m_available)
            return;
        QKeychain::DeletePasswordJob job(AppTitle);
        run(job, key);
    }

private:
    bool run(QKeychain::Job &job, const QString &key) {
        if (!QCoreApplication::instance())
            return false;
        job.setAutoDelete(false);
        job.setInsecureFallback(false);
        job.setKey(m_scope.isEmpty() ? key : m_scope + u'|' + key);
        QEventLoop loop;
        bool done = false;
        QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
            done = true;
            loop.quit();
        });
        job.start();
        if (!done)
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        switch (job.error()) {
        case QKeychain::NoError:
            return true;
        case QKeychain::EntryNotFound:
        case QKeychain::AccessDeniedByUser:
        case QKeychain::CouldNotDeleteEntry:
            return false;
        default:
            // No keyring behind the bus: do not ask again during this run, every job would
            // only add its own delay.
            m_available = false;
            return false;
        }
    }

    QString m_scope;
    bool m_available = true;
};

#endif

} // namespace

SettingsStore::~SettingsStore() = default;

IniSettingsStore::IniSettingsStore(const QString &fileName)
    : m_settings(fileName, QSettings::IniFormat) {}

std::optional<QString> IniSettingsStore::Read(const QString &key) const {
    const QString k = storeKey(key);
    if (!m_settings.contains(k))
        return std::nullopt;
    const QVariant v = m_settings.value(k);
    // An INI value with unquoted commas reads as a list; as a setting it is one text.
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(u", "_s);
    return v.toString();
}

void IniSettingsStore::Write(const QString &key, const QString &value) {
    m_settings.setValue(storeKey(key), value);
}

bool IniSettingsStore::Flush() {
    const QString name = m_settings.fileName();
    // Create the file owner-only before the first write: the new file is then never readable
    // by others, not even for the moment before its permissions are set.
    if (!QFile::exists(name)) {
        QDir().mkpath(QFileInfo(name).absolutePath());
        QFile file(name);
        if (file.open(QIODevice::WriteOnly, ownerOnly))
            file.close();
    }
    m_settings.sync();
    QFile::setPermissions(name, ownerOnly);
    return m_settings.status() == QSettings::NoError;
}

std::optional<QString> MemorySettingsStore::Read(const QString &key) const {
    ReadKeys.push_back(key);
    const auto it = Values.find(key);
    if (it == Values.end())
        return std::nullopt;
    return it->second;
}

void MemorySettingsStore::Write(const QString &key, const QString &value) {
    WrittenKeys.push_back(key);
    Values[key] = value;
}

bool MemorySettingsStore::Flush() {
    ++Flushes;
    return true;
}

QString SettingsFileName() {
    const QString home = qEnvironmentVariable("GALVOR_HOME");
    if (!home.isEmpty())
        return QDir(home).absoluteFilePath(u"settings.ini"_s);
    return QSettings(QSettings::IniFormat, QSettings::UserScope, AppTitle).fileName();
}

std::unique_ptr<PasswordKeyring> OpenSystemKeyring(const QString &scope) {
#ifdef GALVOR_HAVE_KEYCHAIN
    // Without a session bus a keyring job only fails after trying to start one.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") ||
        !qEnvironmentVariableIsEmpty("GALVOR_NO_KEYRING"))
        return nullptr;
    return std::make_unique<SystemKeyring>(scope);
#else
    Q_UNUSED(scope);
    return nullptr;
#endif
}

std::unique_ptr<SettingsStore> OpenSettingsStore(bool useKeyring) {
    auto store = std::make_unique<IniSettingsStore>(SettingsFileName());
    if (useKeyring) {
        // The per-user store has one keyring entry per key; a store under GALVOR_HOME names
        // its entries after its file, so a test or demo home never reads the user's password.
        const QString scope =
            qEnvironmentVariableIsEmpty("GALVOR_HOME") ? QString() : store->FileName();
        store->SetKeyring(OpenSystemKeyring(scope));
    }
    return store;
}
