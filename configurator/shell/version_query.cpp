#include "shell/version_query.h"

#include "look/input_blocker.h"
#include "shell/version_check.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

VersionQuery::VersionQuery(QNetworkAccessManager *http, const WebHost &host, QObject *parent)
    : QObject(parent), m_http(http), m_host(host), m_bound(new QTimer(this)) {
    m_bound->setSingleShot(true);
    connect(m_bound, &QTimer::timeout, this, [this] {
        if (m_reply)
            m_reply->abort();
    });
}

bool VersionQuery::start() {
    if (m_running)
        return false;
    m_running = true;
    if (m_host.isPlaceholder()) {
        // No server configured: answer "no newer version" without any look-up or request.
        QMetaObject::invokeMethod(
            this, [this] { finish(false); }, Qt::QueuedConnection);
        return true;
    }
    QNetworkRequest request(m_host.versionQuery(version_check::softwareCode()));
    request.setRawHeader("Accept", "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      QStringLiteral("Mozilla/3.0 (compatible; Indy Library)"));
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    // A redirect is an answer, and not "VER. ": the maker's server does not send us elsewhere,
    // so whoever does is not believed.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // The manager has no cache, so with the default load control no cache headers go out.
    // Qt fills in these two when they are missing; what we put in tells the server nothing
    // (not the user's locale) and asks for the body as it is.
    request.setRawHeader("Accept-Encoding", "identity");
    request.setRawHeader("Accept-Language", "*");
    request.setTransferTimeout(m_timeoutMs);
    m_tooLong = false;
    m_failure.clear();
    m_reply = m_http->get(request);
    // Qt stops taking bytes from the socket once this much waits unread.
    m_reply->setReadBufferSize(MaxReplyBytes + 1);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &VersionQuery::onReplyData);
    connect(m_reply, &QNetworkReply::readyRead, this, &VersionQuery::onReplyData);
    connect(m_reply, &QNetworkReply::finished, this, &VersionQuery::onReplyFinished);
    m_bound->start(m_timeoutMs);
    return true;
}

void VersionQuery::onReplyData() {
    if (!m_reply || m_tooLong)
        return;
    const qint64 announced = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    if (announced > MaxReplyBytes || m_reply->bytesAvailable() > MaxReplyBytes) {
        m_tooLong = true;
        m_reply->abort();
    }
}

void VersionQuery::onReplyFinished() {
    QNetworkReply *reply = m_reply;
    m_bound->stop();
    if (!reply)
        return;
    reply->deleteLater();
    m_reply = nullptr;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool ok = !m_tooLong && reply->error() == QNetworkReply::NoError && status >= 200 && status <= 299;
    if (m_tooLong)
        m_failure = QStringLiteral("the reply is longer than %1 bytes").arg(MaxReplyBytes);
    else if (reply->error() != QNetworkReply::NoError)
        m_failure = reply->errorString();
    else if (!ok)
        m_failure = QStringLiteral("HTTP status %1").arg(status);
    const QString body = ok ? QString::fromUtf8(reply->read(MaxReplyBytes)) : QString();
    finish(version_check::isNewerReply(body));
}

void VersionQuery::finish(bool newer) {
    m_running = false;
    Q_EMIT finished(newer);
}

bool VersionQuery::check() {
    QEventLoop loop;
    bool newer = false;
    const auto conn = connect(this, &VersionQuery::finished, &loop, [&](bool n) {
        newer = n;
        loop.quit();
    });
    start();
    if (m_running) {
        // The windows repaint but take no input until the answer: no second Options dialog,
        // no OK that would only take effect when the wait ends.
        InputBlocker blocker;
        loop.exec();
    }
    disconnect(conn);
    return newer;
}
