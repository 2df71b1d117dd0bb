#pragma once

#include <QString>

// What a component may ask of the client that made it: the pictures folder, the player's nick
// and a fetch through the client's request channel. The client hands each component its own
// object; a component knows nothing else of the client.
class BackCallbacks {
public:
    virtual ~BackCallbacks() = default;
    virtual QString tPicturesPath() const = 0;
    virtual QString sGetLoginNick() const = 0;
    virtual QString sGetLinkText(const QString &sLink) = 0;
};
