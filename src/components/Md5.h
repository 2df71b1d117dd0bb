#pragma once

#include "components/Transport.h"

// The MD5 component: the digest of the text's Windows-1251 bytes as lower-case hex.
class Md5 : public Md5Component {
public:
    QString MD5_string(const QString &text) override;
};
