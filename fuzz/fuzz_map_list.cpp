// The "Maplist.txt" file: read, written and read again it must give the same catalogue, both
// in memory and through the data folder's file; every name read is in the form the file
// keeps, and a star named with the whole input reads back with its name cleaned.
#include "FuzzSupport.h"

#include "base/FieldLimits.h"
#include "starmap/StarCatalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = DecodeCp1251(bytes);

    qint32 failures = 0;
    const StarCatalogue first = ParseMapList(text, [&failures](qint32) {
        ++failures;
        return true;
    });
    FUZZ_CHECK(first.Count() == MapListLineCount(text));
    FUZZ_CHECK(failures <= 9 * first.Count());
    for (qint32 i = 1; i <= first.UpperBound(); ++i)
        FUZZ_CHECK(IsStoredForm(first.Name(i), FieldLimits::StarName, u":"));
    const QString written = MapListText(first);
    const StarCatalogue second = ParseMapList(DecodeCp1251(EncodeCp1251(written)));
    FUZZ_CHECK(second == first);

    StarCatalogue named;
    StarRecord star;
    star.Number = 57;
    star.Name = text;
    star.X = -1;
    named.Append(star);
    star.Name = StoredStarName(text);
    StarCatalogue cleaned;
    cleaned.Append(star);
    FUZZ_CHECK(ParseMapList(DecodeCp1251(EncodeCp1251(MapListText(named)))) == cleaned);

    // Through the file, with every question after a failed field answered "no".
    fuzz::FuzzClient client;
    const QString path = client.state.DataFolder + QStringLiteral("Maplist.txt");
    fuzz::WriteScratchFile(path, bytes);
    LoadMapList(client.state, client.state.settings(), client.state.services());
    const StarCatalogue loaded = client.state.StarList;
    SaveMapList(client.state, client.state.settings(), client.state.services());
    client.state.StarList = StarCatalogue();
    LoadMapList(client.state, client.state.settings(), client.state.services());
    FUZZ_CHECK(client.state.StarList == loaded);
    QFile::remove(path);
    return 0;
}
