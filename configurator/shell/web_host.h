#pragma once

#include <QString>
#include <QUrl>

// The maker's web server: home page, download page and version query are built from one base
// address. The build sets a default; SW48260_WEB_HOST overrides it at run time.
class WebHost {
public:
    // The base from the environment, else the build's default.
    static WebHost fromEnvironment();
    explicit WebHost(const QString &base);

    QString base() const { return m_base; }
    // A host in the reserved example domains stands for "not configured": nothing may be sent
    // to it, not even a name look-up.
    bool isPlaceholder() const;
    // The text shown for the maker's web address, e.g. "vexlor.example".
    QString displayName() const;

    QUrl homePage() const;
    QUrl downloadPage() const;
    QUrl versionQuery(const QString &softwareCode) const;

private:
    QUrl at(const QString &pathAndQuery) const;
    QString m_base;
};
