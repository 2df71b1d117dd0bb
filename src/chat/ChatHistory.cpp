#include "chat/ChatHistory.h"

#include "chat/ChatModule.h"

ChatHistory::ChatHistory(qsizetype maxLines, qsizetype maxCharacters)
    : m_maxLines(qMax<qsizetype>(maxLines, 1)), m_maxCharacters(qMax<qsizetype>(maxCharacters, 1)) {
}

QString ChatHistory::Text() const {
    return m_lines.join(ChatLineBreak) + ChatLineBreak.repeated(m_trailingBreaks);
}

void ChatHistory::Parse(const QString &text) {
    QStringView body(text);
    qsizetype breaks = 0;
    while (body.endsWith(ChatLineBreak)) {
        body.chop(ChatLineBreak.size());
        ++breaks;
    }
    // Breaks alone only lengthen the run of breaks at the end.
    if (body.isEmpty()) {
        m_trailingBreaks += breaks;
        return;
    }
    m_trailingBreaks = breaks;
    for (qsizetype start = 0;;) {
        const qsizetype end = FindLineBreak(body, start);
        const QStringView line = body.mid(start, end < 0 ? body.size() - start : end - start);
        m_lines.append(line.toString());
        m_characters += line.size();
        if (end < 0)
            break;
        start = end + ChatLineBreak.size();
    }
}

void ChatHistory::SetText(const QString &text) {
    m_lines.clear();
    m_characters = 0;
    m_trailingBreaks = 0;
    Parse(text);
    Trim();
}

qsizetype ChatHistory::Append(const QString &piece) {
    if (m_trailingBreaks == 1 && !m_lines.isEmpty()) {
        // The last line ends in one break, as every chat line does: the piece starts a line
        // of its own and nothing before it changes.
        Parse(piece);
        return Trim();
    }
    // Only the last line and the breaks after it can join with the new piece: a CR LF found
    // earlier in the text stays where it was. So the tail is re-split and nothing else.
    QString tail;
    if (!m_lines.isEmpty()) {
        tail = m_lines.takeLast();
        m_characters -= tail.size();
    }
    tail += ChatLineBreak.repeated(m_trailingBreaks) + piece;
    m_trailingBreaks = 0;
    Parse(tail);
    return Trim();
}

qsizetype ChatHistory::Trim() {
    qsizetype trimmed = 0;
    while (m_lines.size() > 1 && (m_lines.size() > m_maxLines || m_characters > m_maxCharacters)) {
        m_characters -= m_lines.front().size();
        m_lines.removeFirst();
        ++trimmed;
    }
    return trimmed;
}
