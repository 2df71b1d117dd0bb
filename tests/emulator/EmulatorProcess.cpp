/*
 * Starts an emulator as a child process, learns its port from the first line it prints, and speaks
 * HTTP to it over a new socket for each request. The constructor ends with either a nonzero port
 * or an error text. Requests go through get(); script(), login() and game() build their queries on
 * top of it, and the wiretest helpers take the "&"-separated answers apart. Text travels as
 * Windows-1251, so bodies are decoded from it and credentials are encoded or hashed in it.
 */
#include "EmulatorProcess.h"

#include "support/StopProcess.h"

#include <QCryptographicHash>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTcpSocket>

using namespace Qt::Literals::StringLiterals;

QString EmulatorProcess::binary() {
    QString dir = qEnvironmentVariable("GALVOR_BIN_DIR");
    if (dir.isEmpty())
        dir = QStringLiteral(GALVOR_BINARY_DIR) + u"/bin"_s;
    return dir + u"/galvor-emulator"_s;
}

EmulatorProcess::EmulatorProcess(const QStringList &arguments)
    : m_process(std::make_unique<QProcess>()) {
    m_process->setProcessChannelMode(QProcess::SeparateChannels);
    m_process->start(binary(), QStringList{u"--port"_s, u"0"_s} + arguments);
    if (!m_process->waitForStarted(10000)) {
        m_error = u"cannot start "_s + binary() + u": "_s + m_process->errorString();
        return;
    }
    // Output may arrive in pieces, so it is gathered until a newline turns up; ten silent seconds
    // or the end of the process also stop the loop.
    QByteArray line;
    while (!line.contains('\n') && m_process->waitForReadyRead(10000))
        line += m_process->readAllStandardOutput();
    const QString first = QString::fromLatin1(line.left(line.indexOf('\n')));
    if (!first.startsWith(u"listening on "_s)) {
        m_error = u"unexpected first line: "_s + first + u" / "_s +
                  QString::fromLocal8Bit(m_process->readAllStandardError());
        return;
    }
    // The port follows the last colon; toUShort() gives 0 for anything that is no 16-bit number,
    // which counts as a failed start.
    m_port = first.section(u':', -1).toUShort();
    if (m_port == 0)
        m_error = u"no port in: "_s + first;
}

EmulatorProcess::~EmulatorProcess() {
    StopProcess(*m_process, 5000);
}

QString EmulatorProcess::Reply::text() const {
    QStringDecoder decoder("windows-1251");
    return decoder.decode(body);
}

EmulatorProcess::Reply EmulatorProcess::get(const QByteArray &target,
                                            const QByteArray &host) const {
    Reply reply;
    QTcpSocket socket;
    socket.connectToHost(u"127.0.0.1"_s, m_port);
    if (!socket.waitForConnected(5000))
        return reply;
    const QByteArray hostHeader = host.isEmpty() ? "127.0.0.1:" + QByteArray::number(m_port) : host;
    socket.write("GET " + target + " HTTP/1.1\r\nHost: " + hostHeader +
                 "\r\nConnection: close\r\n\r\n");
    QByteArray data;
    qsizetype headerEnd = -1;
    qsizetype length = -1;
    while (true) {
        if (headerEnd < 0) {
            headerEnd = data.indexOf("\r\n\r\n");
            if (headerEnd >= 0) {
                for (const QByteArray &line : data.left(headerEnd).split('\n')) {
                    // 15 is the length of "content-length:"; trimmed() also drops the "\r" left by
                    // splitting at "\n".
                    if (line.toLower().startsWith("content-length:"))
                        length = line.mid(15).trimmed().toLongLong();
                }
            }
        }
        // With the header end at 100 and a length of 20, the reply is complete at 124 bytes, 4
        // being the blank line.
        if (headerEnd >= 0 && length >= 0 && data.size() >= headerEnd + 4 + length)
            break;
        // Without a Content-Length the body runs until the server closes the connection, which the
        // request asks for.
        if (!socket.waitForReadyRead(10000))
            break;
        data += socket.readAll();
    }
    if (headerEnd < 0)
        return reply;
    reply.headers = data.left(headerEnd);
    reply.body = data.mid(headerEnd + 4, length < 0 ? -1 : length);
    const QList<QByteArray> statusLine = reply.headers.left(reply.headers.indexOf('\r')).split(' ');
    reply.status = statusLine.value(1).toInt();
    return reply;
}

QString EmulatorProcess::script(const QByteArray &query) const {
    return get("/cgi-bin/gv_klnt.cgi?" + query).text();
}

QString EmulatorProcess::login(const QByteArray &credentials) const {
    return wiretest::field(script(credentials), u"hs"_s);
}

QString EmulatorProcess::game(const QString &key, const QByteArray &parameters) const {
    return script("a=" + key.toLatin1() + "&" + parameters);
}

namespace wiretest {

QString field(const QString &answer, const QString &name) {
    for (const QString &item : answer.split(u'&')) {
        // An empty item ends the search, so in "a=1&&b=2" the field b is not found.
        if (item.isEmpty())
            return QString();
        const qsizetype eq = item.indexOf(u'=');
        // For an item without "=", left(-1) is the whole item, which is then also the value
        // returned.
        if (item.left(eq).compare(name, Qt::CaseInsensitive) == 0)
            return eq < 0 ? item : item.mid(eq + 1);
    }
    return QString();
}

QStringList items(const QString &answer) {
    // Splitting an empty string would give one empty item instead of none.
    return answer.isEmpty() ? QStringList() : answer.split(u'&');
}

QByteArray cp1251Percent(const QString &text) {
    QStringEncoder encoder("windows-1251");
    return QByteArray(encoder.encode(text)).toPercentEncoding();
}

QString md5Cp1251(const QString &text) {
    QStringEncoder encoder("windows-1251");
    return QString::fromLatin1(
        QCryptographicHash::hash(QByteArray(encoder.encode(text)), QCryptographicHash::Md5)
            .toHex());
}

} // namespace wiretest
