#include "components/Md5.h"

#include "base/Cp1251.h"

#include <QCryptographicHash>

QString Md5::MD5_string(const QString &text) {
    return QString::fromLatin1(
        QCryptographicHash::hash(EncodeCp1251(text), QCryptographicHash::Md5).toHex());
}
