#pragma once

#include <QString>

struct ClientSettings;
struct RequestChannel;
struct Services;

// The login and every other request of the game server's client script.

// The session server's host: ServerPrefix + "." + GameDomain, or the prefix alone when the
// domain is empty.
QString SessionHost(const RequestChannel &channel);

// The login URL. User name and password (or its MD5 digest) are percent-encoded so that
// any character of them reaches the server as typed.
QString LoginUrl(const ClientSettings &settings, const QString &userName, const QString &secret,
                 bool md5);

// A game request's URL: the session host, "a=" + SessionKey, "&" + parameters.
QString GameRequestUrl(const RequestChannel &channel, const QString &parameters);

// True when the answer's "er" is 0 (also missing, also for an empty answer); otherwise shows
// the code's message, when it has one, and returns false.
bool CheckAnswer(const Services &services, const QString &answer);

// Logs in; true on success, with SessionKey, ServerPrefix, ChatServer, ChatChannel set.
bool Login(RequestChannel &channel, const QString &userName, const QString &password);

// Sends a game request, logging in first when there is no session and offering to log in
// again when the server drops it. The answer has its CR LF pairs turned into ". "; empty when
// no session could be had or the user gave up.
QString GameRequest(RequestChannel &channel, const QString &parameters);
