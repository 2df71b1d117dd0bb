#include "exchange/MapArchive.h"

#include "support/ScriptedPrompts.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <zlib.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class MapArchiveTest : public ::testing::Test {
protected:
    QString Path(const QString &name = u"map.mpc"_s) const { return dir.filePath(name); }

    QByteArray Bytes(const QString &name = u"map.mpc"_s) const {
        QFile f(Path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    void Write(const QByteArray &bytes, const QString &name = u"map.mpc"_s) {
        QFile f(Path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    void Touch() { Write({}); }

    QTemporaryDir dir;
    ScriptedPrompts prompts;
};

QByteArray hex(const char *text) {
    return QByteArray::fromHex(text);
}

// A hand-made archive with method `method` and the given directory over `data`.
QByteArray handMade(quint8 method, const QList<std::array<quint32, 3>> &directory,
                    const QByteArray &data) {
    QByteArray out = QByteArrayLiteral("\0MPCA");
    out += EncodeNumber32(quint32(14 + 12 * directory.size() + data.size()));
    out += char(method);
    out += EncodeNumber32(quint32(directory.size()));
    for (const auto &e : directory)
        out += EncodeNumber32(e[0]) + EncodeNumber32(e[1]) + EncodeNumber32(e[2]);
    return out + data;
}

// A zlib stream of `text` with a trailer that declares `declared` bytes.
QByteArray streamWithTrailer(const QByteArray &text, const QByteArray &declared) {
    uLongf size = compressBound(uLong(text.size()));
    QByteArray out(qsizetype(size), '\0');
    compress2(reinterpret_cast<Bytef *>(out.data()), &size,
              reinterpret_cast<const Bytef *>(text.constData()), uLong(text.size()), 9);
    out.resize(qsizetype(size));
    QByteArray trailer(5, '\0');
    trailer += declared;
    trailer.resize(16, '\0');
    return out + trailer;
}

} // namespace

TEST_F(MapArchiveTest, one_stored_entry_abc_is_the_36_byte_archive_and_a_second_makes_57) {
    Touch();
    ASSERT_TRUE(AddArchiveEntry(prompts, Path(), u"abc"_s, 0));
    EXPECT_EQ(Bytes(), QByteArrayLiteral("\0MPCA") +
                           hex("00000024"
                               "00"
                               "00000001"
                               "00000001"
                               "00000008"
                               "00000003") +
                           "MapDataabc");

    ASSERT_TRUE(AddArchiveEntry(prompts, Path(), u"xy"_s, 0));
    const QByteArray two = Bytes();
    EXPECT_EQ(two.size(), 57);
    EXPECT_EQ(DecodeNumber32(two, 5), 57u);
    EXPECT_EQ(DecodeNumber32(two, 10), 2u);
    EXPECT_EQ(two.mid(26, 12), hex("0000000b"
                                   "00000012"
                                   "00000002"));

    EXPECT_EQ(ReadArchiveEntry(prompts, Path(), 1), u"abc"_s);
    EXPECT_EQ(ReadArchiveEntry(prompts, Path(), 2), u"xy"_s);
    EXPECT_TRUE(prompts.Boxes.empty());
}

TEST_F(MapArchiveTest, a_method_1_entry_is_the_stream_and_the_size_trailer_and_reads_back) {
    Touch();
    QString text;
    for (int i = 0; i < 100; ++i)
        text += u"Звезда №%1;"_s.arg(i % 10); // ten bytes each in Windows-1251
    ASSERT_EQ(text.size(), 1000);
    ASSERT_TRUE(AddArchiveEntry(prompts, Path(), text, 1));
    const QByteArray bytes = Bytes();
    EXPECT_EQ(bytes[9], '\1');
    const QByteArray trailer = bytes.right(16);
    EXPECT_EQ(trailer, QByteArray(5, '\0') + "1000" + QByteArray(7, '\0'));
    EXPECT_EQ(ReadArchiveEntry(prompts, Path(), 1), text);

    // The archive keeps its method: a stored entry asked for is compressed too.
    ASSERT_TRUE(AddArchiveEntry(prompts, Path(), u"abc"_s, 0));
    EXPECT_EQ(Bytes().right(16), QByteArray(5, '\0') + "3" + QByteArray(10, '\0'));
    EXPECT_EQ(ReadArchiveEntry(prompts, Path(), 2), u"abc"_s);
}

TEST_F(MapArchiveTest, an_empty_text_is_an_empty_entry_under_both_methods) {
    for (quint8 method : {quint8(0), quint8(1)}) {
        Touch();
        ASSERT_TRUE(AddArchiveEntry(prompts, Path(), QString(), method));
        EXPECT_EQ(Bytes().size(), 14 + 12 + 7);
        EXPECT_EQ(ReadArchiveEntry(prompts, Path(), 1), QString());
    }
}

TEST_F(MapArchiveTest, a_damaged_trailer_is_error_99) {
    std::optional<ZlibError> error;
    QByteArray packed = CompressText(u"hello"_s, error);
    ASSERT_FALSE(error);
    packed[packed.size() - 16] = 'x';
    DecompressText(packed, error);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Number, 99);
    EXPECT_EQ(error->Source, u"ZDecompressByteArray"_s);
    EXPECT_EQ(error->Description, u"Compressed file appears to be invalid or corrupted"_s);
}

TEST_F(MapArchiveTest, hostile_archives_are_refused_with_a_message_and_read_nothing) {
    const QByteArray twoEntries = handMade(0, {{1, 8, 3}, {11, 18, 2}}, "MapDataabcMapDataxy");
    QByteArray truncated = twoEntries;
    truncated.chop(1);
    QByteArray countTooLarge = twoEntries;
    countTooLarge.replace(10, 4, EncodeNumber32(0x7FFFFFFF));
    const QByteArray bigText(300, 'a');
    struct Case {
        const char *what;
        QByteArray bytes;
        qint32 entry;
        QString message;
    } cases[] = {
        {"not an archive", "MPCA and more", 1, u"не является архивом MPC!"_s},
        {"truncated download", truncated, 1, u"Ошибка длины файла"_s},
        {"directory past the end", countTooLarge, 1, u"оглавление выходит за конец файла"_s},
        {"content outside the data", handMade(0, {{1, 8, 300}}, "MapDataabc"), 1,
         u"за пределы данных"_s},
        {"position 0", handMade(0, {{1, 0, 3}}, "MapDataabc"), 1, u"за пределы данных"_s},
        {"overlapping entries", handMade(0, {{1, 8, 5}, {11, 10, 2}}, "MapDataabcMapDataxy"), 1,
         u"перекрываются"_s},
        {"entry beyond the count", twoEntries, 3, u"нет записи 3"_s},
        {"entry 0", twoEntries, 0, u"нет записи 0"_s},
        {"declared size over 256 MiB",
         handMade(1, {{1, 8, 0}}, "MapData" + streamWithTrailer("abc", "268435457")), 1,
         u"больше 256 МБ"_s},
        {"inflates past its size",
         handMade(1, {{1, 8, 0}}, "MapData" + streamWithTrailer(bigText, "100")), 1,
         u"Not enough room in the output buffer"_s},
        {"unknown method", handMade(7, {{1, 8, 3}}, "MapDataabc"), 1, u"неизвестным методом"_s},
    };
    for (Case &c : cases) {
        // The stream entries get their true length now that the stream is built.
        if (c.bytes.startsWith(QByteArrayLiteral("\0MPCA")) && DecodeNumber32(c.bytes, 10) == 1 &&
            DecodeNumber32(c.bytes, 22) == 0)
            c.bytes.replace(22, 4, EncodeNumber32(quint32(c.bytes.size() - 14 - 12 - 7)));
        Write(c.bytes);
        prompts.Boxes.clear();
        EXPECT_EQ(ReadArchiveEntry(prompts, Path(), c.entry), std::nullopt) << c.what;
        ASSERT_EQ(prompts.Boxes.size(), 1u) << c.what;
        EXPECT_TRUE(prompts.Boxes[0].Text.contains(c.message))
            << c.what << ": " << prompts.Boxes[0].Text.toStdString();
    }
}

TEST_F(MapArchiveTest, adding_to_a_refused_archive_leaves_the_file_as_it_was) {
    const QByteArray cases[] = {handMade(2, {{1, 8, 3}}, "MapDataabc"),
                                handMade(0, {{1, 8, 30}}, "MapDataabc"), "not an archive"};
    for (const QByteArray &bytes : cases) {
        Write(bytes);
        prompts.Boxes.clear();
        EXPECT_FALSE(AddArchiveEntry(prompts, Path(), u"xy"_s, 0));
        EXPECT_EQ(Bytes(), bytes);
        EXPECT_EQ(prompts.Boxes.size(), 1u);
    }
}

TEST_F(MapArchiveTest, files_that_cannot_be_read_or_written_show_the_access_message) {
    EXPECT_EQ(ReadArchiveEntry(prompts, Path(u"missing.mpc"_s), 1), std::nullopt);
    EXPECT_FALSE(AddArchiveEntry(prompts, dir.filePath(u"no/such/folder/map.mpc"_s), u"a"_s, 0));
    ASSERT_EQ(prompts.Boxes.size(), 2u);
    for (const auto &box : prompts.Boxes) {
        EXPECT_EQ(box.Text, u"Нет доступа к файлу!"_s);
        EXPECT_EQ(box.Title, u"Критическая ошибка"_s);
        EXPECT_EQ(box.Icon, PromptIcon::Error);
    }
    // An empty file is no archive yet: nothing, without a word.
    prompts.Boxes.clear();
    Touch();
    EXPECT_EQ(ReadArchiveEntry(prompts, Path(), 1), QString());
    EXPECT_TRUE(prompts.Boxes.empty());
}
