#pragma once

#include "support/HttpHeads.h"

#include <QByteArray>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <functional>

// A loopback HTTP peer for transport tests: it reads each request head and answers with what
// the handler returns. The handler sees the raw head (request line and headers). An answer
// may be sent in several chunks with a pause between them, or not at all (a silent server).
class TinyHttpServer : public QObject {
public:
    struct Answer {
        QList<QByteArray> Chunks;
        int PauseMs = 0;
        bool Silent = false;
    };
    using Handler = std::function<Answer(const QByteArray &head)>;

    explicit TinyHttpServer(Handler handler) : m_handler(std::move(handler)) {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] { Accept(); });
    }

    quint16 Port() const { return m_server.serverPort(); }
    QByteArray Host() const { return "127.0.0.1:" + QByteArray::number(Port()); }
    const QList<QByteArray> &Heads() const { return m_heads; }

    static Answer Reply(const QByteArray &status, const QByteArray &headers,
                        const QByteArray &body) {
        QByteArray head = "HTTP/1.1 " + status + "\r\n" + headers +
                          "Content-Length: " + QByteArray::number(body.size()) +
                          "\r\nConnection: close\r\n\r\n";
        return {{head + body}};
    }

private:
    void Accept() {
        AcceptHttpHeads(m_server, this, [this](QTcpSocket *socket, const QByteArray &head) {
            m_heads.append(head);
            Send(socket, m_handler(head), 0);
        });
    }

    void Send(QTcpSocket *socket, Answer answer, int index) {
        if (answer.Silent || index >= answer.Chunks.size())
            return;
        socket->write(answer.Chunks.at(index));
        socket->flush();
        if (index + 1 == answer.Chunks.size()) {
            socket->disconnectFromHost();
            return;
        }
        QTimer::singleShot(answer.PauseMs, socket,
                           [this, socket, answer, index] { Send(socket, answer, index + 1); });
    }

    QTcpServer m_server;
    Handler m_handler;
    QList<QByteArray> m_heads;
};
