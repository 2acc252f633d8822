#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>

// A tiny HTTP server on 127.0.0.1 for tests: answers every request with one fixed reply, or
// stays silent. Closes itself and its connections when destroyed.
class LocalHttpServer : public QTcpServer {
public:
    LocalHttpServer() {
        listen(QHostAddress(QHostAddress::LocalHost), 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onRead(socket); });
            }
        });
    }

    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(serverPort()); }

    // The reply to send: status line code and body. silent = accept, read, never answer.
    void reply(int status, const QByteArray &body) {
        m_status = status;
        m_body = body;
        m_silent = false;
    }
    void stayQuiet() { m_silent = true; }

    // The head of every complete request received.
    QList<QByteArray> requests;

private:
    void onRead(QTcpSocket *socket) {
        QByteArray &buffer = m_pending[socket];
        buffer += socket->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        requests.append(buffer.left(end));
        buffer.clear();
        if (m_silent)
            return;
        QByteArray out =
            "HTTP/1.0 " + QByteArray::number(m_status) + (m_status == 200 ? " OK" : " Error") +
            "\r\nContent-Type: text/html\r\nContent-Length: " + QByteArray::number(m_body.size()) +
            "\r\nConnection: close\r\n\r\n" + m_body;
        socket->write(out);
        socket->disconnectFromHost();
    }

    int m_status = 200;
    QByteArray m_body;
    bool m_silent = false;
    QHash<QTcpSocket *, QByteArray> m_pending;
};
