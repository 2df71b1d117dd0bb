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

// Called for every character of every stored name: a plain loop over the few separators.
inline bool NeedsBlank(QChar c, QStringView separators) {
    const char16_t u = c.unicode();
    if (u < 0x20)
        return true;
    for (const QChar s : separators) {
        if (s.unicode() == u)
            return true;
    }
    return false;
}

// Whether any character needs a blank. Every name of a catalogue passes here, nearly all of
// them clean, and a file has one or two separators: those are compared directly (a missing
// one as NUL, which is a control character anyway).
bool AnyBlank(QStringView text, QStringView separators) {
    if (separators.size() > 2) {
        for (const QChar c : text) {
            if (NeedsBlank(c, separators))
                return true;
        }
        return false;
    }
    const char16_t a = separators.size() > 0 ? separators[0].unicode() : u'\0';
    const char16_t b = separators.size() > 1 ? separators[1].unicode() : u'\0';
    const char16_t *p = text.utf16();
    const char16_t *end = p + text.size();
    for (; p != end; ++p) {
        if (*p < 0x20 || *p == a || *p == b)
            return true;
    }
    return false;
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
    return text.size() <= limit && !AnyBlank(text, separators);
}

QString StoredField(QStringView text, qsizetype limit, QStringView separators) {
    const QStringView kept = text.first(CutLength(text, limit));
    QString out = kept.toString();
    if (!AnyBlank(kept, separators))
        return out;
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
