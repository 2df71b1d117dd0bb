#pragma once

#include <QString>

class AppState;

// Every HTTP request of the client goes through here. Never fails to its caller: a failed
// request returns an empty text.
QString FetchUrl(AppState &state, const QString &url);
