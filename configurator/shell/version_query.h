#pragma once

#include "shell/web_host.h"

#include <QObject>
#include <QPointer>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

// One version query to the maker's server at a time. Every failure (no network, refused
// connection, HTTP error, time-out) reads as "no newer version" and shows nothing.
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

    // Runs a query (or joins the running one) and waits for its end while events keep running,
    // so windows repaint; user input is swallowed meanwhile. True when the server reports a newer
    // version.
    bool check();

Q_SIGNALS:
    void finished(bool newer);

private:
    void onReplyFinished();
    void finish(bool newer);

    QNetworkAccessManager *m_http;
    WebHost m_host;
    int m_timeoutMs = 10000;
    bool m_running = false;
    QPointer<QNetworkReply> m_reply;
    QTimer *m_bound;
};
