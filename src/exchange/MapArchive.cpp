#include "exchange/MapArchive.h"

#include "base/AppInfo.h"
#include "base/Cp1251.h"
#include "base/DataFile.h"
#include "base/UserPrompts.h"

#include <QFile>

#include <algorithm>
#include <cmath>

#include <zlib.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const QByteArray Magic = QByteArrayLiteral("\0MPCA");
const QByteArray EntryName = QByteArrayLiteral("MapData");
constexpr qsizetype HeaderSize = 14;
constexpr qsizetype DirectoryEntrySize = 12;
constexpr qsizetype TrailerSize = 16;

void showAccessError(UserPrompts &prompts) {
    prompts.Message(u"Нет доступа к файлу!"_s, u"Критическая ошибка"_s, PromptIcon::Error);
}

void showArchiveError(UserPrompts &prompts, const QString &text) {
    prompts.Message(text, AppTitle, PromptIcon::Error);
}

QByteArray sizeTrailer(qsizetype size) {
    QByteArray trailer(5, '\0');
    trailer += QByteArray::number(qlonglong(size));
    trailer.resize(TrailerSize, '\0');
    return trailer;
}

ZlibError zlibFailure(int code, const QString &source) {
    return ZlibError{code, source, ZlibErrorText(code)};
}

ZlibError corrupted(const QString &description) {
    return ZlibError{99, u"ZDecompressByteArray"_s, description};
}

// Inflates into at most `size` bytes, growing the output as the stream really produces it, so
// a hostile size costs only what the data deliver.
int boundedInflate(const QByteArray &stream, qsizetype size, QByteArray &out) {
    z_stream z = {};
    if (inflateInit(&z) != Z_OK)
        return Z_MEM_ERROR;
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(stream.constData()));
    z.avail_in = uInt(stream.size());
    out.resize(std::min<qsizetype>(size, std::max<qsizetype>(stream.size() * 4, 64 * 1024)));
    qsizetype produced = 0;
    int result = Z_OK;
    while (true) {
        if (produced == out.size()) {
            if (out.size() == size) {
                // Full: anything more in the stream would pass the declared size.
                unsigned char probe = 0;
                z.next_out = &probe;
                z.avail_out = 1;
                result = inflate(&z, Z_NO_FLUSH);
                result = (result == Z_STREAM_END && z.avail_out == 1) ? Z_STREAM_END : Z_BUF_ERROR;
                break;
            }
            out.resize(std::min<qsizetype>(size, out.size() * 2));
        }
        z.next_out = reinterpret_cast<Bytef *>(out.data() + produced);
        z.avail_out = uInt(out.size() - produced);
        result = inflate(&z, Z_NO_FLUSH);
        produced = out.size() - qsizetype(z.avail_out);
        if (result == Z_STREAM_END)
            break;
        if (result == Z_BUF_ERROR && z.avail_in == 0) {
            // The stream stops before its end.
            result = Z_DATA_ERROR;
            break;
        }
        if (result != Z_OK && result != Z_BUF_ERROR)
            break;
    }
    inflateEnd(&z);
    out.resize(produced);
    return result == Z_STREAM_END ? Z_OK : result;
}

} // namespace

QByteArray EncodeNumber32(quint32 value) {
    QByteArray bytes(4, '\0');
    bytes[0] = char((value >> 24) & 0xFF);
    bytes[1] = char((value >> 16) & 0xFF);
    bytes[2] = char((value >> 8) & 0xFF);
    bytes[3] = char(value & 0xFF);
    return bytes;
}

quint32 DecodeNumber32(const QByteArray &bytes, qsizetype offset) {
    if (offset < 0 || offset + 4 > bytes.size())
        return 0;
    const auto b = [&bytes, offset](int i) {
        return quint32(quint8(bytes[offset + i]));
    };
    return b(0) * 16777216u + b(1) * 65536u + b(2) * 256u + b(3);
}

QString ZlibErrorText(int code) {
    switch (code) {
    case 0:
        return {};
    case 1:
        return u"Data stream reached the end of the stream"_s;
    case 2:
        return u"A preset dictionary is needed"_s;
    case 99:
        return u"A processing error occured"_s;
    case -1:
        return u"A file system error has occured"_s;
    case -2:
        return u"A function parameter is invalid *OR* The stream state was inconsistent"_s;
    case -3:
        return u"Input data was corrupted"_s;
    case -4:
        return u"Not enough memory"_s;
    case -5:
        return u"Not enough room in the output buffer"_s;
    case -6:
        return u"The zlib library version is incompatible with the version assumed by the caller"_s;
    default:
        return u"An unknown error occured"_s;
    }
}

QByteArray CompressText(const QString &text, std::optional<ZlibError> &error) {
    error.reset();
    const QByteArray bytes = EncodeCp1251(text);
    const qsizetype n = bytes.size();
    if (n == 0)
        return {};
    uLongf size = uLongf(std::lround(double(n) + double(n) * 0.001 + 15.0));
    QByteArray out(qsizetype(size), '\0');
    const int result = compress2(reinterpret_cast<Bytef *>(out.data()), &size,
                                 reinterpret_cast<const Bytef *>(bytes.constData()), uLong(n), 9);
    if (result != Z_OK) {
        error = zlibFailure(result, u"ZCompressByteArray >> ZLIB.Compress()"_s);
        return {};
    }
    out.resize(qsizetype(size));
    return out + sizeTrailer(n);
}

QString DecompressText(const QByteArray &bytes, std::optional<ZlibError> &error) {
    error.reset();
    if (bytes.isEmpty())
        return {};
    const QString invalid = u"Compressed file appears to be invalid or corrupted"_s;
    if (bytes.size() < TrailerSize) {
        error = corrupted(invalid);
        return {};
    }
    const QByteArray trailer = bytes.right(TrailerSize);
    if (!trailer.startsWith(QByteArray(5, '\0'))) {
        error = corrupted(invalid);
        return {};
    }
    QByteArray digits = trailer.mid(5);
    digits.truncate(digits.indexOf('\0') < 0 ? digits.size() : digits.indexOf('\0'));
    const bool allDigits =
        !digits.isEmpty() &&
        std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
    bool ok = false;
    const qlonglong size = allDigits ? digits.toLongLong(&ok) : 0;
    if (!ok) {
        error = corrupted(invalid);
        return {};
    }
    if (size > MaxArchiveTextBytes) {
        error = corrupted(u"Объявленный размер текста больше 256 МБ"_s);
        return {};
    }
    QByteArray out;
    const int result = boundedInflate(bytes.left(bytes.size() - TrailerSize), qsizetype(size), out);
    if (result != Z_OK) {
        error = zlibFailure(result, u"ZCompressByteArray >> ZLIB.Uncompress()"_s);
        return {};
    }
    return DecodeCp1251(out);
}

std::optional<QByteArray> ReadWholeFile(UserPrompts &prompts, const QString &path) {
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly) || file.size() > MaxArchiveTextBytes) {
        showAccessError(prompts);
        return std::nullopt;
    }
    QByteArray bytes = file.read(MaxArchiveTextBytes + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > MaxArchiveTextBytes) {
        showAccessError(prompts);
        return std::nullopt;
    }
    return bytes;
}

bool WriteWholeFile(UserPrompts &prompts, const QString &path, const QByteArray &bytes) {
    if (path.isEmpty() || ReplaceExportFile(path, bytes) != 0) {
        showAccessError(prompts);
        return false;
    }
    return true;
}

QByteArray MapArchive::Bytes() const {
    const qsizetype total = HeaderSize + DirectoryEntrySize * Directory.size() + Data.size();
    QByteArray out;
    out.reserve(total);
    out += Magic;
    out += EncodeNumber32(quint32(total));
    out += char(Method);
    out += EncodeNumber32(quint32(Directory.size()));
    for (const Entry &e : Directory) {
        out += EncodeNumber32(e.NamePosition);
        out += EncodeNumber32(e.ContentPosition);
        out += EncodeNumber32(e.ContentLength);
    }
    out += Data;
    return out;
}

std::optional<MapArchive> ParseMapArchive(UserPrompts &prompts, const QString &path,
                                          const QByteArray &bytes) {
    if (!bytes.startsWith(Magic)) {
        showArchiveError(prompts, u"Файл "_s + path + u" не является архивом MPC!"_s);
        return std::nullopt;
    }
    if (bytes.size() < HeaderSize || qint64(DecodeNumber32(bytes, 5)) != bytes.size()) {
        showArchiveError(prompts, u"Ошибка длины файла "_s + path +
                                      u"! Возможно он скачен не полностью или поврежден"_s);
        return std::nullopt;
    }
    const qint64 count = DecodeNumber32(bytes, 10);
    const qint64 dataStart = HeaderSize + DirectoryEntrySize * count;
    if (dataStart > bytes.size()) {
        showArchiveError(prompts, u"Архив "_s + path +
                                      u" повреждён: его оглавление выходит за конец файла."_s);
        return std::nullopt;
    }
    MapArchive archive;
    archive.Method = quint8(bytes[9]);
    archive.Data = bytes.mid(qsizetype(dataStart));
    archive.Directory.reserve(qsizetype(count));
    for (qint64 i = 0; i < count; ++i) {
        const qsizetype at = HeaderSize + qsizetype(i) * DirectoryEntrySize;
        archive.Directory.append(MapArchive::Entry{DecodeNumber32(bytes, at),
                                                   DecodeNumber32(bytes, at + 4),
                                                   DecodeNumber32(bytes, at + 8)});
    }
    // Every content lies inside the data area, and no two share a byte.
    QList<std::pair<qint64, qint64>> spans;
    for (const MapArchive::Entry &e : archive.Directory) {
        const qint64 begin = qint64(e.ContentPosition) - 1;
        const qint64 end = begin + qint64(e.ContentLength);
        if (e.ContentLength > 0 && (begin < 0 || end > archive.Data.size())) {
            showArchiveError(prompts, u"Архив "_s + path +
                                          u" повреждён: запись указывает за пределы данных."_s);
            return std::nullopt;
        }
        if (e.ContentLength > 0)
            spans.append({begin, end});
    }
    std::sort(spans.begin(), spans.end());
    for (qsizetype i = 1; i < spans.size(); ++i) {
        if (spans[i].first < spans[i - 1].second) {
            showArchiveError(prompts,
                             u"Архив "_s + path + u" повреждён: его записи перекрываются."_s);
            return std::nullopt;
        }
    }
    return archive;
}

bool AppendArchiveEntry(UserPrompts &prompts, MapArchive &archive, const QString &text) {
    QByteArray content;
    if (archive.Method == 0) {
        content = EncodeCp1251(text);
    } else if (archive.Method == 1) {
        std::optional<ZlibError> error;
        content = CompressText(text, error);
        if (error) {
            prompts.Message(u"Ошибка: "_s + error->Description, AppTitle);
            return false;
        }
    } else {
        showArchiveError(prompts, u"Архив записан неизвестным методом ("_s +
                                      QString::number(archive.Method) +
                                      u"); запись не добавлена."_s);
        return false;
    }
    const qint64 total = HeaderSize + DirectoryEntrySize * (archive.Directory.size() + 1) +
                         archive.Data.size() + EntryName.size() + content.size();
    if (total >= (qint64(1) << 31)) {
        prompts.Message(u"Ошибка: архив стал бы больше 2 ГБ"_s, AppTitle);
        return false;
    }
    MapArchive::Entry entry;
    entry.NamePosition = quint32(archive.Data.size() + 1);
    archive.Data += EntryName;
    entry.ContentPosition = quint32(archive.Data.size() + 1);
    entry.ContentLength = quint32(content.size());
    archive.Data += content;
    archive.Directory.append(entry);
    return true;
}

bool AddArchiveEntry(UserPrompts &prompts, const QString &path, const QString &text,
                     quint8 method) {
    const std::optional<QByteArray> bytes = ReadWholeFile(prompts, path);
    if (!bytes)
        return false;
    MapArchive archive;
    if (bytes->isEmpty()) {
        archive.Method = method;
    } else {
        std::optional<MapArchive> read = ParseMapArchive(prompts, path, *bytes);
        if (!read)
            return false;
        archive = std::move(*read);
    }
    if (!AppendArchiveEntry(prompts, archive, text))
        return false;
    return WriteWholeFile(prompts, path, archive.Bytes());
}

std::optional<QString> ArchiveEntryText(UserPrompts &prompts, const QString &path,
                                        const MapArchive &archive, qint32 k) {
    if (k < 1 || k > archive.Directory.size()) {
        showArchiveError(prompts,
                         u"В архиве "_s + path + u" нет записи "_s + QString::number(k) + u"."_s);
        return std::nullopt;
    }
    const MapArchive::Entry &e = archive.Directory[k - 1];
    const QByteArray content =
        e.ContentLength == 0
            ? QByteArray()
            : archive.Data.mid(qsizetype(e.ContentPosition) - 1, qsizetype(e.ContentLength));
    if (archive.Method == 0)
        return DecodeCp1251(content);
    if (archive.Method != 1) {
        showArchiveError(prompts, u"Архив "_s + path + u" записан неизвестным методом ("_s +
                                      QString::number(archive.Method) + u")."_s);
        return std::nullopt;
    }
    std::optional<ZlibError> error;
    QString text = DecompressText(content, error);
    if (error) {
        prompts.Message(u"Ошибка: запись "_s + QString::number(k) + u" архива "_s + path +
                            u" не распакована ("_s + error->Description + u")"_s,
                        AppTitle, PromptIcon::Error);
        return std::nullopt;
    }
    return text;
}

std::optional<QString> ReadArchiveEntry(UserPrompts &prompts, const QString &path, qint32 k) {
    const std::optional<QByteArray> bytes = ReadWholeFile(prompts, path);
    if (!bytes)
        return std::nullopt;
    if (bytes->isEmpty())
        return QString();
    const std::optional<MapArchive> archive = ParseMapArchive(prompts, path, *bytes);
    if (!archive)
        return std::nullopt;
    return ArchiveEntryText(prompts, path, *archive, k);
}
