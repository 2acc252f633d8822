/*
 * Builds the web addresses the configurator uses out of one base text, taken from the environment
 * or else from the build. The constructor normalises the base, and the page methods append their
 * fixed paths to it through at().
 */
#include "shell/web_host.h"

#include <QUrlQuery>

#ifndef SW48260_DEFAULT_WEB_HOST
#define SW48260_DEFAULT_WEB_HOST "http://vexlor.example"
#endif

WebHost WebHost::fromEnvironment() {
    const QString env = qEnvironmentVariable("SW48260_WEB_HOST").trimmed();
    return WebHost(env.isEmpty() ? QStringLiteral(SW48260_DEFAULT_WEB_HOST) : env);
}

WebHost::WebHost(const QString &base) : m_base(base) {
    while (m_base.endsWith(QLatin1Char('/')))
        m_base.chop(1);
}

bool WebHost::isPlaceholder() const {
    const QUrl url(m_base);
    const QString host = url.host().toLower();
    if (!url.isValid() || host.isEmpty())
        return true;
    static const char *const reserved[] = {"example", "example.com", "example.net", "example.org"};
    for (const char *domain : reserved) {
        const QString d = QString::fromLatin1(domain);
        if (host == d || host.endsWith(QLatin1Char('.') + d))
            return true;
    }
    return false;
}

QString WebHost::displayName() const {
    const QUrl url(m_base);
    // A base without a scheme, such as "myhost", parses as a path with no host and is shown as it
    // stands.
    return url.host().isEmpty() ? m_base : url.host();
}

QUrl WebHost::at(const QString &pathAndQuery) const {
    return QUrl(m_base + pathAndQuery);
}

QUrl WebHost::homePage() const {
    return at(QStringLiteral("/HOME/default.asp?frompg=SW48260"));
}

QUrl WebHost::downloadPage() const {
    return at(QStringLiteral("/Home/download/download.asp#ZU48260"));
}

QUrl WebHost::versionQuery(const QString &softwareCode) const {
    QUrl url = at(QStringLiteral("/home/download/GetversionSW.asp"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("nomesw"), softwareCode);
    url.setQuery(query);
    return url;
}
