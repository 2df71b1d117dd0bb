#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// Windows-1251, the code page of the server's answers, the local files, the IRC connection
// and percent-encoded request text. Characters it cannot hold become "?".
QByteArray EncodeCp1251(QStringView text);
QString DecodeCp1251(QByteArrayView bytes);
