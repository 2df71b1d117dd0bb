#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// The chat text as the view keeps it: the lines of the text (all trailing CR LF pairs
// removed, split at CR LF) and how many CR LF pairs ended it. Appending costs the same
// however long the history is; only reading the whole text joins it.
//
// The history keeps at most MaxLines lines, the range of the original's 16-bit scroll bar,
// and at most MaxCharacters characters; the oldest lines go first. That bounds the memory a
// chatty or hostile server can take, and every kept line stays reachable by scrolling.
class ChatHistory {
public:
    static constexpr qsizetype MaxLines = 32767;
    static constexpr qsizetype MaxCharacters = 8 * 1024 * 1024;

    explicit ChatHistory(qsizetype maxLines = MaxLines, qsizetype maxCharacters = MaxCharacters);

    QString Text() const;
    void SetText(const QString &text);
    // Text = Text + piece. Returns how many of the oldest lines were trimmed.
    qsizetype Append(const QString &piece);

    const QStringList &Lines() const { return m_lines; }
    qsizetype Count() const { return m_lines.size(); }

private:
    void Parse(const QString &text);
    qsizetype Trim();

    qsizetype m_maxLines;
    qsizetype m_maxCharacters;
    QStringList m_lines;
    qsizetype m_trailingBreaks = 0;
    qsizetype m_characters = 0;
};
