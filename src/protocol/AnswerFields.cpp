#include "protocol/AnswerFields.h"

QString GetField(const QString &answer, const QString &name, qint32 startIndex) {
    qsizetype pos = 0;
    for (qint32 i = 1; pos < answer.size(); ++i) {
        qsizetype end = answer.indexOf(u'&', pos);
        if (end < 0)
            end = answer.size();
        const QStringView item = QStringView(answer).mid(pos, end - pos);
        if (item.isEmpty())
            return {};
        const qsizetype eq = item.indexOf(u'=');
        const QStringView itemName = eq < 0 ? item : item.left(eq);
        if (itemName.compare(name, Qt::CaseInsensitive) == 0 &&
            (startIndex <= 0 || i >= startIndex))
            return (eq < 0 ? item : item.mid(eq + 1)).toString();
        pos = end + 1;
    }
    return {};
}

QString SplitField(const QString &text, qint32 n, const QString &delimiter, bool countOnly) {
    if (text.isEmpty() || n < 1)
        return {};
    if (delimiter.isEmpty())
        return n == 1 ? (countOnly ? QStringLiteral("1") : text) : QString();

    qint32 index = 1;
    qsizetype start = 0;
    qsizetype found = text.indexOf(delimiter, start);
    // Walk to the n-th part, stopping early unless the whole count is needed.
    while (found >= 0 && (countOnly || index < n)) {
        ++index;
        start = found + delimiter.size();
        found = text.indexOf(delimiter, start);
    }
    if (countOnly)
        return n <= index ? QString::number(index) : QString();
    if (index < n)
        return {};
    return text.mid(start, (found < 0 ? text.size() : found) - start);
}

bool CountFits(qsizetype count, qsizetype textSize, qsizetype minEntrySize, qsizetype maxEntries) {
    if (count < 0 || count > maxEntries)
        return false;
    // The last entry of an "&"-list has no separator after it.
    return count * minEntrySize <= textSize + 1;
}
