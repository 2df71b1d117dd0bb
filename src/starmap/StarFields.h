#pragma once

#include "base/Numbers.h"

#include <QStringView>
#include <QtGlobal>

#include <optional>

// Field readers of the star lists. The catalogue has hundreds of thousands of numbers, and
// nearly all of them are plain decimal text; those are read here directly. Anything else
// (blanks, decimals, exponents, "&H", overlong digits) goes to the full lenient reader, so
// the result is always the lenient reader's.
namespace starfields {

inline std::optional<qint32> ReadInt32(QStringView text) {
    const qsizetype n = text.size();
    qsizetype i = (n > 0 && text[0] == u'-') ? 1 : 0;
    // Up to nine digits always fit in 32 bits.
    if (n > i && n - i <= 9) {
        qint32 value = 0;
        for (; i < n; ++i) {
            const char16_t c = text[i].unicode();
            if (c < u'0' || c > u'9')
                break;
            value = value * 10 + qint32(c - u'0');
        }
        if (i == n)
            return text[0] == u'-' ? -value : value;
    }
    return ::ReadInt32(text);
}

inline std::optional<quint8> ReadByte(QStringView text) {
    if (text.size() == 1) {
        const char16_t c = text[0].unicode();
        if (c >= u'0' && c <= u'9')
            return quint8(c - u'0');
    }
    return ::ReadByte(text);
}

// Splits `text` at `separator` into at most `max` views; returns how many parts it found
// (an empty text has none).
inline qsizetype SplitInto(QStringView text, QChar separator, QStringView *parts, qsizetype max) {
    if (text.isEmpty())
        return 0;
    qsizetype count = 0;
    qsizetype start = 0;
    while (count < max) {
        const qsizetype end = text.indexOf(separator, start);
        if (end < 0) {
            parts[count++] = text.sliced(start);
            break;
        }
        parts[count++] = text.sliced(start, end - start);
        start = end + 1;
    }
    return count;
}

} // namespace starfields
