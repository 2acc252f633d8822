#pragma once

#include <QUrl>

// Every web link of the configurator opens through here, so tests can record the address
// instead of starting a browser.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual void open(const QUrl &url) = 0;
};

// The real one: the desktop's browser.
class DesktopUrlOpener : public UrlOpener {
public:
    void open(const QUrl &url) override;
};
