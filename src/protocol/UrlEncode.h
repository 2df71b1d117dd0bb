#pragma once

#include <QString>

// Percent-encoding of free text for a request, over the Windows-1251 codes: letters and
// digits stay, a blank is "+" or "%20", everything else is "%" and two upper-case hex digits.
QString UrlEncode(const QString &text, bool spaceAsPlus);
