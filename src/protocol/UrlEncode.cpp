#include "protocol/UrlEncode.h"

#include "base/Cp1251.h"

QString UrlEncode(const QString &text, bool spaceAsPlus) {
    static constexpr char hex[] = "0123456789ABCDEF";
    const QByteArray bytes = EncodeCp1251(text);
    QString out;
    out.reserve(bytes.size() * 3);
    for (const char c : bytes) {
        const auto code = static_cast<unsigned char>(c);
        if ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z') ||
            (code >= 'a' && code <= 'z')) {
            out += QLatin1Char(char(code));
        } else if (code == ' ' && spaceAsPlus) {
            out += u'+';
        } else {
            out += u'%';
            out += QLatin1Char(hex[code >> 4]);
            out += QLatin1Char(hex[code & 0xF]);
        }
    }
    return out;
}
