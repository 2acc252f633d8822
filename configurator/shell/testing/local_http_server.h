#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

// A tiny HTTP server on 127.0.0.1 for tests: answers every request with one fixed reply, at once
// or late, or stays silent. Closes itself and its connections when destroyed.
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
    void reply(int status, const QByteArray &body, const QByteArray &extraHeaders = {}) {
        m_status = status;
        m_body = body;
        m_extraHeaders = extraHeaders;
        m_silent = false;
    }
    // A redirect to `location` whose own body looks like a newer version.
    void redirect(int status, const QByteArray &location) {
        reply(status, "VER. 9.999", "Location: " + location + "\r\n");
    }
    void stayQuiet() { m_silent = true; }
    // A 200 reply whose body starts "VER. 9.999" and runs on for `bytes`, sent as fast as the
    // client takes it; with `announced` its length is in the head, otherwise the close ends it.
    void replyEndless(qint64 bytes, bool announced) {
        reply(200, {});
        m_endless = bytes;
        m_announced = announced;
    }
    // Body bytes the client took (the socket's buffer emptied), for an endless reply.
    qint64 endlessSent = 0;
    // Answers `ms` milliseconds after a request is complete.
    void answerAfter(int ms) { m_delayMs = ms; }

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
        if (m_endless > 0) {
            sendEndless(socket);
            return;
        }
        QByteArray out =
            "HTTP/1.0 " + QByteArray::number(m_status) + (m_status == 200 ? " OK" : " Error") +
            "\r\nContent-Type: text/html\r\nContent-Length: " + QByteArray::number(m_body.size()) + "\r\n" +
            m_extraHeaders + "Connection: close\r\n\r\n" + m_body;
        const QPointer<QTcpSocket> to(socket);
        const auto answer = [to, out] {
            if (!to)
                return;
            to->write(out);
            to->disconnectFromHost();
        };
        if (m_delayMs > 0)
            QTimer::singleShot(m_delayMs, this, answer);
        else
            answer();
    }

    void sendEndless(QTcpSocket *socket) {
        const QByteArray chunk = "VER. 9.999" + QByteArray(64 * 1024 - 10, ' ');
        socket->write("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n" +
                      (m_announced ? "Content-Length: " + QByteArray::number(m_endless) + "\r\n" : QByteArray()) +
                      "Connection: close\r\n\r\n");
        // One chunk in flight at a time: what was sent is what the client took.
        auto more = [this, socket, chunk] {
            if (socket->bytesToWrite() > 0 || socket->state() != QAbstractSocket::ConnectedState)
                return;
            if (endlessSent >= m_endless) {
                socket->disconnectFromHost();
                return;
            }
            socket->write(chunk);
            endlessSent += chunk.size();
        };
        connect(socket, &QTcpSocket::bytesWritten, this, more);
        more();
    }

    qint64 m_endless = 0;
    bool m_announced = false;
    int m_status = 200;
    QByteArray m_body;
    QByteArray m_extraHeaders;
    bool m_silent = false;
    int m_delayMs = 0;
    QHash<QTcpSocket *, QByteArray> m_pending;
};
