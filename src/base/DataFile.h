#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <QtGlobal>

struct ClientSettings;

// Whole-file reading and writing of the client's data files, with failures as the runtime
// error numbers the reports show (0 = success). A path that is not absolute is refused: it
// would mean the current directory. Where a writer takes `why`, a failure also says there why,
// in the player's words ("на диске нет места").

// The permissions of every file the client keeps: the player's messages, scans and logs are
// nobody else's on a shared machine.
inline constexpr QFileDevice::Permissions DataFilePermissions =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// While it lives, what the process makes is owner-only from its creation: for makers that take
// no permissions (QLockFile, QSaveFile's temporary, QSettings' lock file). The umask is the
// process's; the client makes its files on one thread.
class OwnerOnlyCreation {
public:
    OwnerOnlyCreation();
    ~OwnerOnlyCreation();
    OwnerOnlyCreation(const OwnerOnlyCreation &) = delete;
    OwnerOnlyCreation &operator=(const OwnerOnlyCreation &) = delete;

private:
    unsigned m_saved;
};

// Reads the whole file, creating it empty (owner-only) when it is missing.
qint32 ReadDataFile(const QString &path, QByteArray &into);

// Replaces the file's content in one piece: the new bytes go to a temporary file that is
// renamed over the old one, so a write that fails half-way (a full disk) leaves the previous
// file as it was. The new file is owner-only, whatever the old one was.
qint32 ReplaceDataFile(const QString &path, const QByteArray &bytes, QString *why = nullptr);

// Adds the bytes at the end of the file (made owner-only when new), all of them or none: a
// write that fails part-way is cut back to what the file held.
qint32 AppendDataFile(const QString &path, const QByteArray &bytes, QString *why = nullptr);

// A file the player saves to a place of their choosing, replaced the same safe way, with the
// permissions the desktop gives a new file (an existing file keeps its own).
qint32 ReplaceExportFile(const QString &path, const QByteArray &bytes);

// The file `name` of the settings' data folder, replaced or appended to as above. A failure
// is told to the settings' SaveReport (once per file and run) and returned.
qint32 SaveDataFile(const ClientSettings &settings, const QString &name, const QByteArray &bytes);
qint32 AppendToDataFile(const ClientSettings &settings, const QString &name,
                        const QByteArray &bytes);

// Why a write failed with the system's error number, in the player's words.
QString WriteProblemText(int systemError);
