#pragma once

#include "support/HttpHeads.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <functional>

// A loopback HTTP peer that misbehaves on purpose. For each request head the handler chooses
// an answer: a whole response, a head followed by an endless body (sent as fast as the client
// reads it), or a head followed by one body byte at a time with a pause between them (a
// trickle that never ends). Connections close when the client gives up.
class HostileHttpServer : public QObject {
public:
    enum class Mode { Whole, Endless, Trickle };
    struct Answer {
        Mode How = Mode::Whole;
        QByteArray Head; // status line and headers, without the blank line
        QByteArray Body; // Whole: the body; Endless and Trickle: the pattern repeated
        int PauseMs = 100;
    };
    using Handler = std::function<Answer(const QByteArray &head)>;

    explicit HostileHttpServer(Handler handler) : m_handler(std::move(handler)) {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] { Accept(); });
    }

    QString Host() const { return QStringLiteral("127.0.0.1:%1").arg(m_server.serverPort()); }
    const QList<QByteArray> &Heads() const { return m_heads; }
    qint64 BytesSent() const { return m_sent; }

    // A well-formed answer with its length.
    static Answer Ok(const QByteArray &body) {
        return {Mode::Whole,
                "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
                    QByteArray::number(body.size()) + "\r\nConnection: close",
                body, 0};
    }
    // A head without a length, then the pattern for ever.
    static Answer Endless(const QByteArray &pattern) {
        return {Mode::Endless, "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close",
                pattern, 0};
    }
    static Answer Trickle(const QByteArray &pattern, int pauseMs) {
        return {Mode::Trickle, "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close",
                pattern, pauseMs};
    }

private:
    static constexpr qint64 Backlog = qint64(1) << 20;
    static constexpr qint64 Piece = qint64(256) << 10;

    void Accept() {
        AcceptHttpHeads(m_server, this, [this](QTcpSocket *socket, const QByteArray &head) {
            m_heads.append(head);
            Start(socket, m_handler(head));
        });
    }

    void Write(QTcpSocket *socket, const QByteArray &bytes) { m_sent += socket->write(bytes); }

    void Start(QTcpSocket *socket, const Answer &answer) {
        Write(socket, answer.Head + "\r\n\r\n");
        switch (answer.How) {
        case Mode::Whole:
            Write(socket, answer.Body);
            socket->disconnectFromHost();
            break;
        case Mode::Endless: {
            QByteArray piece;
            while (piece.size() < Piece)
                piece += answer.Body;
            auto more = [this, socket, piece] {
                while (socket->state() == QAbstractSocket::ConnectedState &&
                       socket->bytesToWrite() < Backlog)
                    Write(socket, piece);
            };
            QObject::connect(socket, &QTcpSocket::bytesWritten, socket, more);
            more();
            break;
        }
        case Mode::Trickle: {
            auto *timer = new QTimer(socket);
            qsizetype next = 0;
            QObject::connect(timer, &QTimer::timeout, socket,
                             [this, socket, answer, next]() mutable {
                                 if (socket->state() != QAbstractSocket::ConnectedState)
                                     return;
                                 Write(socket, answer.Body.mid(next % answer.Body.size(), 1));
                                 ++next;
                             });
            timer->start(answer.PauseMs);
            break;
        }
        }
    }

    QTcpServer m_server;
    Handler m_handler;
    QList<QByteArray> m_heads;
    qint64 m_sent = 0;
};
