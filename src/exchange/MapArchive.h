#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

class UserPrompts;

// The MPC map archive: 0x00 "MPCA", the total length, the method (0 stored, 1 zlib), the
// entry count, a 12-byte directory entry per entry (name position, content position, content
// length; positions count from 1 in the data area), then the data area where every entry is
// "MapData" followed by its content. All numbers are 4-byte big-endian. Archives come from
// other players, so a reader trusts none of these numbers.

// Nothing larger is read as a file or unpacked as one entry's text.
inline constexpr qint64 MaxArchiveTextBytes = 256LL * 1024 * 1024;

QByteArray EncodeNumber32(quint32 value);
// The number at `offset`; 0 when fewer than four bytes are there.
quint32 DecodeNumber32(const QByteArray &bytes, qsizetype offset);

// The English text of a zlib result code, empty for 0.
QString ZlibErrorText(int code);

// A failed compression or decompression, as the original raised it.
struct ZlibError {
    qint32 Number = 0;
    QString Source;
    QString Description;
};

// The text's Windows-1251 bytes as a level-9 zlib stream followed by the 16-byte size
// trailer; an empty text gives empty bytes.
QByteArray CompressText(const QString &text, std::optional<ZlibError> &error);
// The reverse. The declared size is checked before anything is unpacked, and the stream is
// inflated in steps so that it can never grow past that size.
QString DecompressText(const QByteArray &bytes, std::optional<ZlibError> &error);

// The whole file; on any failure "Нет доступа к файлу!" and nothing. A file larger than an
// archive may be is refused the same way.
std::optional<QByteArray> ReadWholeFile(UserPrompts &prompts, const QString &path);
// Replaces the file with the bytes in one piece (a failure leaves the old file); on failure
// "Нет доступа к файлу!". True when written.
bool WriteWholeFile(UserPrompts &prompts, const QString &path, const QByteArray &bytes);

// An archive read and checked in memory.
struct MapArchive {
    quint8 Method = 0;
    struct Entry {
        quint32 NamePosition = 0;
        quint32 ContentPosition = 0;
        quint32 ContentLength = 0;
    };
    QList<Entry> Directory;
    QByteArray Data;

    QByteArray Bytes() const;
};

// Checks an archive's bytes: the magic, the total length, the directory inside the file and
// every content inside the data area without overlapping another. Shows the refusal (naming
// `path`) and gives nothing when any check fails.
std::optional<MapArchive> ParseMapArchive(UserPrompts &prompts, const QString &path,
                                          const QByteArray &bytes);

// Adds the text as a new entry: stored, or compressed when the archive's method is 1. False
// (with the message shown) when the method is not one the archive knows or compression fails.
bool AppendArchiveEntry(UserPrompts &prompts, MapArchive &archive, const QString &text);

// Appends the text as a new entry of the archive at `path`; an empty file starts a new
// archive with `method` (an existing archive keeps its own). The file is rewritten whole or
// not at all.
bool AddArchiveEntry(UserPrompts &prompts, const QString &path, const QString &text, quint8 method);

// The text of entry k (from 1); nothing (with its message) when the file cannot be read or is
// no sound archive, there is no such entry or its content cannot be unpacked. An empty file
// reads as an empty text without a message.
std::optional<QString> ReadArchiveEntry(UserPrompts &prompts, const QString &path, qint32 k);
// The same on an archive already read.
std::optional<QString> ArchiveEntryText(UserPrompts &prompts, const QString &path,
                                        const MapArchive &archive, qint32 k);
