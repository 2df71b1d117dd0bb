#pragma once

#include <QString>

// A field that holds every control character and every separator the client's files and
// answers use, between ordinary letters (Cyrillic ones too), for round trips through a writer.
inline QString EveryControlAndSeparator() {
    QString text = QStringLiteral("Ник");
    for (char16_t c = 0; c < 0x20; ++c)
        text += QChar(c);
    text += QStringLiteral("\r\n;:#%&=<#>##^^ end");
    return text;
}
