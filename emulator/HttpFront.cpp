#include "HttpFront.h"

#include "GameScript.h"
#include "WireText.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QPointer>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTimer>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

const QByteArray PlainText = "text/plain; charset=windows-1251";
const QByteArray HtmlText = "text/html; charset=windows-1251";
const QString ScriptPath = u"/cgi-bin/gv_klnt.cgi"_s;
const QString NoticeMarker = u"[RADEVIDOZO]"_s;

// Passwords and session keys never reach the log.
QString masked(QString text) {
    static const QRegularExpression secrets(u"(^|[&/?])(Pas|PsM|a)=[^&]*"_s,
                                            QRegularExpression::CaseInsensitiveOption);
    return text.replace(secrets, u"\\1\\2=***"_s);
}

QString htmlEscaped(const QString &text) {
    return text.toHtmlEscaped();
}

QByteArray htmlPage(const QString &title, const QString &body) {
    return wire::toCp1251(u"<html><head><meta http-equiv=\"Content-Type\" "
                          u"content=\"text/html; charset=windows-1251\"><title>"_s +
                          htmlEscaped(title) +
                          u"</title></head><body bgcolor=\"#000000\" text=\"#00C8FF\" "
                          u"link=\"#C8B800\" vlink=\"#C8B800\"><h2>"_s +
                          htmlEscaped(title) + u"</h2>"_s + body + u"</body></html>"_s);
}

} // namespace

HttpFront::HttpFront(GameScript &script, FrontSettings settings, QObject *parent)
    : QAbstractHttpServer(parent), m_script(script), m_settings(std::move(settings)) {
    if (!m_settings.logFile.isEmpty()) {
        m_log.setFileName(m_settings.logFile);
        if (!m_log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
            qWarning("cannot open the log file %s", qPrintable(m_settings.logFile));
    }
}

void HttpFront::logRequest(const QString &path, const QString &query) {
    if (!m_log.isOpen())
        return;
    QString line = masked(path);
    if (!query.isEmpty())
        line += u'?' + masked(query);
    m_log.write(line.toUtf8() + '\n');
    m_log.flush();
}

bool HttpFront::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) {
    const QString path = request.url().path(QUrl::FullyEncoded);
    const QString query = request.url().query(QUrl::FullyEncoded);
    logRequest(path, query);
    auto responder = std::make_shared<QHttpServerResponder>(makeResponder(request, socket));

    if (path == ScriptPath) {
        const QByteArray body = wire::toCp1251(m_script.answer(query.toLatin1()));
        if (m_settings.delayMs <= 0) {
            responder->write(body, PlainText);
            return true;
        }
        // The connection may close while the answer waits; then there is nothing to send.
        QPointer<QTcpSocket> guard(socket);
        QTimer::singleShot(m_settings.delayMs, this, [responder, guard, body] {
            if (guard)
                responder->write(body, PlainText);
        });
        return true;
    }
    if (path == u"/client/newsn.txt"_s || path == u"/client/news.txt"_s) {
        const QString name = path.mid(8, path.size() - 12);
        if (m_settings.failedNotices.contains(name))
            responder->write(QHttpServerResponder::StatusCode::NotFound);
        else
            responder->write(notice(name), PlainText);
        return true;
    }
    if (path.startsWith(u"/i/"_s)) {
        responder->write(webLoginPage(path, query), HtmlText);
        return true;
    }
    const QByteArray body = page(path);
    if (body.isEmpty())
        responder->write(wire::toCp1251(u"Страница не найдена"_s), PlainText,
                         QHttpServerResponder::StatusCode::NotFound);
    else
        responder->write(body, HtmlText);
    return true;
}

void HttpFront::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) {
    makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
}

QByteArray HttpFront::notice(const QString &name) const {
    const QString marker =
        m_settings.garbledNotices.contains(name) ? u"<html>мусор</html>"_s : NoticeMarker;
    const QString third = name == u"newsn"_s ? m_settings.newsVersion : m_settings.newsText;
    return wire::toCp1251(marker + u"\r\n"_s + QString::number(m_settings.newsNumber) + u"\r\n"_s +
                          third + u"\r\n"_s);
}

QByteArray HttpFront::page(const QString &path) const {
    if (path == u"/"_s || path.isEmpty()) {
        return htmlPage(u"Галвор"_s, u"<p>Космическая стратегия в реальном времени.</p>"
                                     u"<p><a href=\"/client/\">Клиент для игры</a> | "
                                     u"<a href=\"/forum/\">Форум</a></p>"_s);
    }
    if (path == u"/client/"_s || path == u"/client"_s) {
        return htmlPage(u"Клиент для игры Галвор"_s,
                        u"<p>Последняя версия клиента: "_s + htmlEscaped(m_settings.newsVersion) +
                            u"</p><p><a href=\"/client/news.txt\">Сообщение дня</a></p>"
                            u"<p><a href=\"/\">На главную</a></p>"_s);
    }
    if (path == u"/forum/"_s || path == u"/forum"_s) {
        return htmlPage(u"Форум клиента"_s,
                        u"<ul><li>Вопросы и ответы</li><li>Ошибки клиента</li>"
                        u"<li>Предложения</li></ul><p><a href=\"/\">На главную</a></p>"_s);
    }
    return QByteArray();
}

QByteArray HttpFront::webLoginPage(const QString &path, const QString &query) const {
    // The web login names its fields in the path itself: /i/Gl=1&l=1&Log=...&Pas=...
    const QByteArray fields = (path.mid(3) + u'&' + query).toLatin1();
    const wire::QueryItems items = wire::splitQuery(fields);
    const QByteArray *user = wire::findItem(items, u"Log");
    const QByteArray *password = wire::findItem(items, u"Pas");
    if (user && password &&
        m_script.credentialsMatch(wire::percentDecode(*user), wire::percentDecode(*password))) {
        return htmlPage(u"Галвор"_s, u"<p>Добро пожаловать, "_s +
                                         htmlEscaped(wire::percentDecode(*user)) +
                                         u"!</p><p>Вход выполнен.</p>"_s);
    }
    return htmlPage(u"Галвор"_s, u"<p>Имя пользователя или пароль не верны!</p>"_s);
}
