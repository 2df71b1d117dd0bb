/*
 * Converts text to and from Windows-1251 and takes raw queries apart. splitQuery cuts before it
 * decodes, so an encoded & or = inside a value can't split it; the values findItem points to are
 * still encoded and need percentDecode.
 */
#include "WireText.h"

#include <QCryptographicHash>
#include <QStringDecoder>
#include <QStringEncoder>

namespace wire {

QByteArray toCp1251(const QString &text) {
    QStringEncoder encoder("windows-1251", QStringConverter::Flag::Stateless);
    return encoder.encode(text);
}

QString fromCp1251(const QByteArray &bytes) {
    QStringDecoder decoder("windows-1251", QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

QString percentDecode(const QByteArray &encoded) {
    QByteArray withBlanks = encoded;
    // Must come before decoding, or an encoded plus would turn into a blank too: a+b%2Bc gives "a
    // b+c".
    withBlanks.replace('+', ' ');
    const QByteArray bytes = QByteArray::fromPercentEncoding(withBlanks);
    bool beyondAscii = false;
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            beyondAscii = true;
            break;
        }
    }
    if (beyondAscii) {
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        // The decoder runs when its result becomes a QString, so hasError() means something only
        // after this line.
        const QString text = utf8.decode(bytes);
        if (!utf8.hasError())
            return text;
    }
    return fromCp1251(bytes);
}

QString md5Hex(const QString &text) {
    return QString::fromLatin1(
        QCryptographicHash::hash(toCp1251(text), QCryptographicHash::Md5).toHex());
}

QueryItems splitQuery(const QByteArray &rawQuery) {
    QueryItems items;
    for (const QByteArray &part : rawQuery.split('&')) {
        if (part.isEmpty())
            continue;
        // Only the first = cuts: k=a=b gives the value a=b, and a part without one is a key with
        // an empty value.
        const qsizetype eq = part.indexOf('=');
        const QByteArray key = eq < 0 ? part : part.left(eq);
        const QByteArray value = eq < 0 ? QByteArray() : part.mid(eq + 1);
        items.append({QString::fromLatin1(QByteArray::fromPercentEncoding(key)), value});
    }
    return items;
}

// The first match wins; the pointer holds only while items stays unchanged.
const QByteArray *findItem(const QueryItems &items, QStringView key) {
    for (const auto &item : items) {
        if (item.first.compare(key, Qt::CaseInsensitive) == 0)
            return &item.second;
    }
    return nullptr;
}

} // namespace wire
