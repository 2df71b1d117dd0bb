#include "base/FieldLimits.h"

namespace {

qsizetype CutLength(QStringView text, qsizetype limit) {
    if (limit <= 0)
        return 0;
    if (text.size() <= limit)
        return text.size();
    // A surrogate pair cut in half would be one character the code page cannot hold.
    return text[limit - 1].isHighSurrogate() ? limit - 1 : limit;
}

bool NeedsBlank(QChar c, QStringView separators) {
    return c.unicode() < 0x20 || separators.contains(c);
}

} // namespace

QString CutField(QStringView text, qsizetype limit) {
    return text.first(CutLength(text, limit)).toString();
}

QString CutField(const QString &text, qsizetype limit) {
    const qsizetype n = CutLength(text, limit);
    return n == text.size() ? text : text.first(n);
}

bool IsStoredForm(QStringView text, qsizetype limit, QStringView separators) {
    if (text.size() > limit)
        return false;
    for (const QChar c : text) {
        if (NeedsBlank(c, separators))
            return false;
    }
    return true;
}

QString StoredField(QStringView text, qsizetype limit, QStringView separators) {
    QString out = text.first(CutLength(text, limit)).toString();
    for (QChar &c : out) {
        if (NeedsBlank(c, separators))
            c = u' ';
    }
    return out;
}

QString StoredField(const QString &text, qsizetype limit, QStringView separators) {
    if (IsStoredForm(text, limit, separators))
        return text;
    return StoredField(QStringView(text), limit, separators);
}
