#pragma once

#include <QString>

struct ClientSettings;

// The count typed into "Загрузить сообщения": 1 to 199, otherwise nothing is loaded (0).
int MessageCountAnswer(const QString &answer);

// The game's web login page for the player, or an empty text when the user name or the
// password is missing. Both are percent-encoded so that any character reaches the page.
QString AutoLoginUrl(const ClientSettings &settings);
