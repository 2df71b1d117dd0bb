#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

// Tells the player of each file that could not be saved (a full disk, a file size limit, a
// folder that cannot be written), once per run and file: the file and why. A file that fails
// at every save would otherwise repeat its message at every write of a log line or every close.
// Each message goes to the standard error stream (where the desktop keeps a program's
// complaints, and the only place left while the client closes) and to Show when set.
class SaveProblems {
public:
    // Where a message shows besides stderr (the status line of the running client).
    std::function<void(const QString &message)> Show;

    // Tells of the file unless it was told of before in this run; true when told now.
    bool Report(const QString &path, const QString &why);

    // Every message told so far, in order.
    const QStringList &Told() const { return m_told; }

    // The message of one file: its path, why, and that the file is as it was before.
    static QString MessageText(const QString &path, const QString &why);

private:
    QSet<QString> m_files;
    QStringList m_told;
};
