#include "base/Cp1251.h"

#include <QStringDecoder>
#include <QStringEncoder>

QByteArray EncodeCp1251(QStringView text) {
    QStringEncoder encoder("windows-1251", QStringConverter::Flag::Stateless);
    if (!encoder.isValid())
        return text.toLatin1();
    QByteArray out = encoder.encode(text);
    // The converter marks what the code page cannot hold with SUB (0x1A); the client's files
    // and requests have always used "?" there. The code page is single-byte, so output and
    // input line up unless the text holds surrogate pairs.
    if (out.size() == text.size()) {
        for (qsizetype i = 0; i < out.size(); ++i) {
            if (out[i] == '\x1A' && text[i] != QChar(0x1A))
                out[i] = '?';
        }
        return out;
    }
    QByteArray fixed;
    fixed.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            fixed.append('?');
            ++i;
            continue;
        }
        const QByteArray one = encoder.encode(text.mid(i, 1));
        fixed.append(one.size() == 1 && !(one[0] == '\x1A' && text[i] != QChar(0x1A)) ? one[0]
                                                                                      : '?');
    }
    return fixed;
}

QString DecodeCp1251(QByteArrayView bytes) {
    QStringDecoder decoder("windows-1251", QStringConverter::Flag::Stateless);
    if (!decoder.isValid())
        return QString::fromLatin1(bytes);
    return decoder.decode(bytes);
}
