#pragma once

#include "shell/web_host.h"

#include <QObject>
#include <QPointer>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

// One version query to the maker's server at a time. Every failure (no network, refused
// connection, HTTP error, time-out, a reply longer than a version line) reads as "no newer
// version" and shows nothing.
class VersionQuery : public QObject {
    Q_OBJECT
public:
    VersionQuery(QNetworkAccessManager *http, const WebHost &host, QObject *parent = nullptr);

    // Bound of one query, from the request to the end of the reply.
    void setTimeoutMs(int ms) { m_timeoutMs = ms; }
    int timeoutMs() const { return m_timeoutMs; }
    const WebHost &host() const { return m_host; }

    // Starts a query; finished() follows exactly once. Returns false, and starts nothing, while
    // another query is running.
    bool start();
    bool isRunning() const { return m_running; }
    // Why the last query got no answer, or empty when it got one.
    const QString &failure() const { return m_failure; }

    // The most a reply may hold: "VER. " and a version, with room for blanks around it. Beyond
    // it the request is aborted, so a server that sends without end costs no memory.
    static constexpr qint64 MaxReplyBytes = 256;

    // Runs a query (or joins the running one) and waits for its end while events keep running,
    // so windows repaint; user input is swallowed meanwhile. True when the server reports a newer
    // version.
    bool check();

Q_SIGNALS:
    void finished(bool newer);

private:
    void onReplyFinished();
    void onReplyData();
    void finish(bool newer);

    QNetworkAccessManager *m_http;
    WebHost m_host;
    int m_timeoutMs = 10000;
    bool m_running = false;
    bool m_tooLong = false;
    QString m_failure;
    QPointer<QNetworkReply> m_reply;
    QTimer *m_bound;
};
