#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// One line of the IRC protocol (without its CR LF) read into its parts:
//   [":" prefix " "] command {" " parameter} [" :" trailing]
// Parts are separated by single spaces, as this client has always read its lines: two spaces
// in a row leave an empty parameter between them. Nothing is dropped or changed, so every
// part of a hostile line is still there for whoever reads it; the trailing parameter keeps
// its spaces and control characters.
struct IrcMessage {
    bool HasPrefix = false; // the line began with ":"
    QString Prefix;         // the sender, without its ":"
    QString Nick;           // the prefix before its first "!", the whole prefix without one
    QString Command;        // the word after the prefix, as received
    QStringList Params;     // the middle parameters; the trailing one is not among them
    bool HasTrailing = false;
    QString Trailing; // the text after the first parameter that begins with ":"
};

// The text before the first "!" of a message prefix (the whole prefix without one).
QString NickOf(const QString &prefix);

// Reads a line; any text is a line, so this never fails.
IrcMessage DecodeIrcLine(QStringView line);
