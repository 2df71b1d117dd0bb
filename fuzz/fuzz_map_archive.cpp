// The map archive reader on arbitrary bytes, and an add-read round trip of arbitrary text
// under both methods.
#include "FuzzSupport.h"
#include "base/Cp1251.h"
#include "base/UserPrompts.h"
#include "exchange/MapArchive.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    fuzz::SilentPrompts prompts;
    if (const std::optional<MapArchive> archive = ParseMapArchive(prompts, QString(), bytes)) {
        for (qint32 k = 1; k <= qMin<qint32>(qint32(archive->Directory.size()), 4); ++k)
            ArchiveEntryText(prompts, QString(), *archive, k);
        // A sound archive reads back the bytes it was made of.
        if (archive->Bytes() != bytes)
            std::abort();
    }

    const QString text = DecodeCp1251(bytes);
    for (quint8 method : {quint8(0), quint8(1)}) {
        MapArchive made;
        made.Method = method;
        fuzz::SilentPrompts quiet;
        if (!AppendArchiveEntry(quiet, made, text) || !AppendArchiveEntry(quiet, made, text))
            std::abort();
        const std::optional<MapArchive> again = ParseMapArchive(quiet, QString(), made.Bytes());
        if (!again)
            std::abort();
        for (qint32 k = 1; k <= 2; ++k) {
            const std::optional<QString> back = ArchiveEntryText(quiet, QString(), *again, k);
            if (!back || EncodeCp1251(*back) != EncodeCp1251(text))
                std::abort();
        }
        if (quiet.Shown != 0 || quiet.Reports != 0)
            std::abort();
    }
    return 0;
}
