#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <optional>

// The lenient number reading used for every number from a server answer, a file line or an
// input box: blanks, tabs and line feeds are skipped, the longest leading numeric part is
// taken ("&H" hexadecimal, "&O" octal), and a text without a leading number reads as 0.
double ReadNumber(QStringView text);

// Rounds halves to even (2.5 gives 2, 3.5 gives 4).
double RoundHalfEven(double value);

// Conversions that fail instead of wrapping.
std::optional<qint32> ToInt32(double value);
std::optional<quint8> ToByte(double value);
std::optional<qint16> ToInt16(double value);

// ReadNumber followed by the conversion.
inline std::optional<qint32> ReadInt32(QStringView text) {
    return ToInt32(ReadNumber(text));
}
inline std::optional<quint8> ReadByte(QStringView text) {
    return ToByte(ReadNumber(text));
}
// Single-precision reading, as the original's Single variables hold.
inline float ReadSingle(QStringView text) {
    return float(ReadNumber(text));
}

// The short decimal text of a Single that ReadNumber reads back to the same value.
QString SingleText(float value);
