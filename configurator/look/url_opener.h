#pragma once

#include <QUrl>

// Every web link of the configurator opens through here, so tests can record the address
// instead of starting a browser.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual void open(const QUrl &url) = 0;

    // The opener in use: the desktop's browser unless a test installed another one.
    static UrlOpener &instance();
    // Installs `opener` (not owned) until it is replaced; nullptr restores the desktop's.
    static void setInstance(UrlOpener *opener);
};
