// The "Maplist.txt" file: read, written and read again it must give the same catalogue, both
// in memory and through the data folder's file.
#include "FuzzSupport.h"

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
    const QString written = MapListText(first);
    const StarCatalogue second = ParseMapList(DecodeCp1251(EncodeCp1251(written)));
    FUZZ_CHECK(second == first);

    // Through the file, with every question after a failed field answered "no".
    fuzz::FuzzClient client;
    const QString path = client.state.DataFolder + QStringLiteral("Maplist.txt");
    fuzz::WriteScratchFile(path, bytes);
    LoadMapList(client.state);
    const StarCatalogue loaded = client.state.StarList;
    SaveMapList(client.state);
    client.state.StarList = StarCatalogue();
    LoadMapList(client.state);
    FUZZ_CHECK(client.state.StarList == loaded);
    QFile::remove(path);
    return 0;
}
