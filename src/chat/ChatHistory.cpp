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
    m_trailingBreaks = 0;
    while (body.endsWith(ChatLineBreak)) {
        body.chop(ChatLineBreak.size());
        ++m_trailingBreaks;
    }
    if (body.isEmpty())
        return;
    for (QStringView line : body.split(ChatLineBreak)) {
        m_lines.append(line.toString());
        m_characters += line.size();
    }
}

void ChatHistory::SetText(const QString &text) {
    m_lines.clear();
    m_characters = 0;
    Parse(text);
    Trim();
}

qsizetype ChatHistory::Append(const QString &piece) {
    // Only the last line and the breaks after it can join with the new piece: a CR LF found
    // earlier in the text stays where it was. So the tail is re-split and nothing else.
    QString tail;
    if (!m_lines.isEmpty()) {
        tail = m_lines.takeLast();
        m_characters -= tail.size();
    }
    tail += ChatLineBreak.repeated(m_trailingBreaks) + piece;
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
