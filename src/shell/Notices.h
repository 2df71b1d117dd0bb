#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <optional>

struct RequestChannel;
struct ShellState;

// A notice file of the client's web site ("newsn.txt" or "news.txt"): the marker
// "[RADEVIDOZO]", the number of the message of the day, and a third line (the newest version,
// or the message with "<br>" for its line breaks), separated by CR LF.
struct NoticeFile {
    qint32 Number = 0;
    QString ThirdLine;
};
// Nothing when the first line is not exactly the marker (an empty answer included).
std::optional<NoticeFile> ReadNoticeFile(QStringView text);

// major × 65536 + minor × 256 + revision, each "."-part read leniently.
qint64 VersionNumber(QStringView version);

// The message text as the window shows it: every "<br>" a line break, nothing else read as
// markup.
QString DayMessageText(QStringView thirdLine);

// Fetches the short notice and, when its number is new or `force` is set, the message, which
// the main window then shows; "Сервер новостей недоступен!" when a notice cannot be had, in a
// box the first time in a run and in the status line after that. The number of the message
// shown last is kept in lastDayMessageNumber. The news site is not the game server: its
// failures leave the connection indicator alone.
void ShowDayMessage(RequestChannel &channel, ShellState &shell, qint32 &lastDayMessageNumber,
                    bool force);

// Compares the published version with the client's own and says which is newer.
void CheckForUpdate(RequestChannel &channel, ShellState &shell);
