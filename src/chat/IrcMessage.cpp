#include "chat/IrcMessage.h"

QString NickOf(const QString &prefix) {
    const qsizetype bang = prefix.indexOf(u'!');
    return bang < 0 ? prefix : prefix.left(bang);
}

IrcMessage DecodeIrcLine(QStringView line) {
    IrcMessage message;
    QStringView rest = line;
    // Takes the text up to the next space; false when no space followed it.
    const auto takeWord = [&rest](QString &word) {
        const qsizetype space = rest.indexOf(u' ');
        word = rest.left(space < 0 ? rest.size() : space).toString();
        rest = space < 0 ? QStringView() : rest.mid(space + 1);
        return space >= 0;
    };
    if (rest.startsWith(u':')) {
        message.HasPrefix = true;
        rest = rest.mid(1);
        const bool more = takeWord(message.Prefix);
        message.Nick = NickOf(message.Prefix);
        if (!more)
            return message;
    }
    if (!takeWord(message.Command))
        return message;
    // After each separating space comes a parameter, an empty one too.
    for (;;) {
        if (rest.startsWith(u':')) {
            message.HasTrailing = true;
            message.Trailing = rest.mid(1).toString();
            return message;
        }
        QString param;
        const bool more = takeWord(param);
        message.Params.append(param);
        if (!more)
            return message;
    }
}
