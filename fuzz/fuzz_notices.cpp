// The notice files of the client's web site on arbitrary bytes.
#include "base/Cp1251.h"
#include "shell/Notices.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString text = DecodeCp1251(QByteArrayView(data, qsizetype(size)));
    if (const std::optional<NoticeFile> notice = ReadNoticeFile(text)) {
        VersionNumber(notice->ThirdLine);
        const QString shown = DayMessageText(notice->ThirdLine);
        // What the window shows is bounded whatever the site sends.
        if (shown.size() > 2 * 256 * 1024)
            std::abort();
    }
    VersionNumber(text);
    return 0;
}
