#include "base/Numbers.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

bool isSkipped(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// Reads &H / &O digits into a value the way the original runtime does: up to 4 digits give a
// 16-bit value, more give a 32-bit one, both signed.
double readRadix(const QString &digits, int base) {
    if (digits.isEmpty())
        return 0;
    bool ok = false;
    const qulonglong v = digits.left(base == 16 ? 8 : 11).toULongLong(&ok, base);
    if (!ok)
        return 0;
    const bool narrow = (base == 16 && digits.size() <= 4) || (base == 8 && v <= 0177777);
    if (narrow)
        return v >= 0x8000 ? double(qint64(v) - 0x10000) : double(v);
    const quint32 wide = quint32(v);
    return double(qint32(wide));
}

} // namespace

double ReadNumber(QStringView text) {
    // Drop the skipped characters first: they may stand anywhere, even inside the number.
    QString s;
    s.reserve(text.size());
    for (QChar c : text) {
        if (!isSkipped(c))
            s.append(c);
    }
    if (s.size() >= 2 && s[0] == u'&') {
        const QChar p = s[1].toUpper();
        const int base = p == u'H' ? 16 : (p == u'O' ? 8 : 0);
        if (base == 0)
            return 0;
        int end = 2;
        while (end < s.size()) {
            const char16_t c = s[end].toUpper().unicode();
            const bool isDigit = base == 16 ? ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F'))
                                            : (c >= u'0' && c <= u'7');
            if (!isDigit)
                break;
            ++end;
        }
        return readRadix(s.mid(2, end - 2), base);
    }

    qsizetype i = 0;
    const qsizetype n = s.size();
    QString num;
    if (i < n && (s[i] == u'+' || s[i] == u'-'))
        num.append(s[i++]);
    bool digits = false;
    while (i < n && s[i].isDigit() && s[i].unicode() < 128) {
        num.append(s[i++]);
        digits = true;
    }
    if (i < n && s[i] == u'.') {
        num.append(s[i++]);
        while (i < n && s[i].isDigit() && s[i].unicode() < 128) {
            num.append(s[i++]);
            digits = true;
        }
    }
    if (!digits)
        return 0;
    if (i < n && (s[i] == u'e' || s[i] == u'E' || s[i] == u'd' || s[i] == u'D')) {
        qsizetype j = i + 1;
        QString exp = QStringLiteral("e");
        if (j < n && (s[j] == u'+' || s[j] == u'-'))
            exp.append(s[j++]);
        bool expDigits = false;
        while (j < n && s[j].isDigit() && s[j].unicode() < 128) {
            exp.append(s[j++]);
            expDigits = true;
        }
        if (expDigits)
            num.append(exp);
    }
    bool ok = false;
    const double v = num.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return 0;
    return v;
}

double RoundHalfEven(double value) {
    if (!std::isfinite(value))
        return value;
    return std::nearbyint(value); // the default rounding mode is to nearest, ties to even
}

std::optional<qint32> ToInt32(double value) {
    const double r = RoundHalfEven(value);
    if (!std::isfinite(r) || r < double(std::numeric_limits<qint32>::min()) ||
        r > double(std::numeric_limits<qint32>::max()))
        return std::nullopt;
    return qint32(r);
}

std::optional<qint16> ToInt16(double value) {
    const double r = RoundHalfEven(value);
    if (!std::isfinite(r) || r < -32768.0 || r > 32767.0)
        return std::nullopt;
    return qint16(r);
}

std::optional<quint8> ToByte(double value) {
    const double r = RoundHalfEven(value);
    if (!std::isfinite(r) || r < 0.0 || r > 255.0)
        return std::nullopt;
    return quint8(r);
}

QString SingleText(float value) {
    // The shortest text that reads back to the same float ("200", "0.1", "1e-07").
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (result.ec != std::errc())
        return QString::number(double(value), 'g', 9);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}
