#include "app/c_BackClass.h"

#include "app/AppState.h"
#include "protocol/RequestChannel.h"

QString c_BackClass::tPicturesPath() const {
    return m_state.PicturesPath;
}

QString c_BackClass::sGetLoginNick() const {
    return m_state.PlayerNick;
}

QString c_BackClass::sGetLinkText(const QString &sLink) {
    return FetchUrl(m_state.Channel, sLink);
}
