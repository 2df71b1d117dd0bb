// MarkupToText over any text: it must end, never grow the text, and give what the repeated
// removal it stands for gives (checked on small inputs, where the slow way is cheap).
#include "base/Cp1251.h"
#include "protocol/MarkupToText.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

namespace {

QString slowMarkupToText(const QString &text) {
    QString out = text;
    for (const MarkupReplacement &row : MarkupReplacements())
        out.replace(row.from.toString(), row.to.toString());
    for (;;) {
        qsizetype p = -1;
        for (const QStringView k : MarkupOpenings()) {
            if ((p = out.indexOf(k)) >= 0)
                break;
        }
        if (p < 0)
            return out;
        const qsizetype q = out.indexOf(u'>', p);
        out = q < 0 ? out.left(p) : out.left(p) + out.mid(q + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString text =
        DecodeCp1251(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    const QString result = MarkupToText(text);
    if (result.size() > text.size())
        std::abort();
    if (text.size() <= 4096 && result != slowMarkupToText(text))
        std::abort();
    return 0;
}
