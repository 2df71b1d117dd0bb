#pragma once

#include <QByteArray>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>

// Takes the connections `server` accepts as children of `owner` and hands each request head
// (everything before the blank line) to `onHead` with its socket, once it has come in whole.
inline void AcceptHttpHeads(QTcpServer &server, QObject *owner,
                            const std::function<void(QTcpSocket *, const QByteArray &)> &onHead) {
    while (QTcpSocket *socket = server.nextPendingConnection()) {
        socket->setParent(owner);
        auto *buffer = new QByteArray;
        QObject::connect(socket, &QTcpSocket::disconnected, socket, [socket, buffer] {
            delete buffer;
            socket->deleteLater();
        });
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, buffer, onHead] {
            buffer->append(socket->readAll());
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            const QByteArray head = buffer->left(end);
            buffer->remove(0, end + 4);
            onHead(socket, head);
        });
    }
}
