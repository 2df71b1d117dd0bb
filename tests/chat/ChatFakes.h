#pragma once

#include "chat/ChatState.h"
#include "chat/ChatStatePanel.h"

#include <QAbstractItemModel>
#include <QString>
#include <QStringList>

#include <ostream>

// A chat panel without a window: keeps the text and the user list in the chat's state as
// the real one does and records what was sent.
class FakeChatPanel : public ChatStatePanel {
public:
    using ChatStatePanel::ChatStatePanel;
    QStringList Sent;

    void sSendTextToServer(const QString &text) override { Sent.append(text); }
    const QStringList &Lines() const { return m_state.History.Lines(); }
};

// The texts of a list model's rows, top to bottom: what a view over it shows.
inline QStringList RowsOf(const QAbstractItemModel &model) {
    QStringList rows;
    for (int i = 0; i < model.rowCount(); ++i)
        rows.append(model.index(i, 0).data().toString());
    return rows;
}

// Readable failures for texts in this program's tests.
inline void PrintTo(const QString &text, std::ostream *out) {
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList &list, std::ostream *out) {
    *out << '{';
    for (const QString &s : list)
        *out << " \"" << s.toStdString() << '"';
    *out << " }";
}
