// MarkupToText over any text: it must end, never grow the text, and give what the repeated
// removal it stands for gives (checked on small inputs, where the slow way is cheap).
#include "base/Cp1251.h"
#include "protocol/MarkupToText.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

namespace {

QString slowMarkupToText(const QString &text) {
    static const char16_t *const fixed[][2] = {{u"<br>", u"\n"},
                                               {u"<br/>", u"\n"},
                                               {u"<br />", u"\n"},
                                               {u"<p>", u""},
                                               {u"</p>", u"\n"},
                                               {u"<div>", u""},
                                               {u"</div>", u"\n"},
                                               {u"</li>", u"\n"},
                                               {u"</u>", u""},
                                               {u"</b>", u""},
                                               {u"<i>", u""},
                                               {u"</i>", u""},
                                               {u"<u>", u""},
                                               {u"<b>", u""},
                                               {u"<li>", u""},
                                               {u"</font>", u""},
                                               {u"</a>:<hr style=\"height:1px\">", u""},
                                               {u"<a>", u""},
                                               {u"</a>", u""},
                                               {u"<dd>", u""},
                                               {u"<tr>", u""},
                                               {u"<td>", u""},
                                               {u"</tr>", u"\n"},
                                               {u"</td>", u""},
                                               {u"<th>", u" "},
                                               {u"</th>", u". "},
                                               {u"</table>", u""}};
    QString out = text;
    for (const auto &row : fixed)
        out.replace(QString::fromUtf16(row[0]), QString::fromUtf16(row[1]));
    const QString kinds[] = {QStringLiteral("<a href=\""), QStringLiteral("<table "),
                             QStringLiteral("<td "), QStringLiteral("<font")};
    for (;;) {
        qsizetype p = -1;
        for (const QString &k : kinds) {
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
