#include "look/url_opener.h"

#include <QDesktopServices>

namespace {

class DesktopOpener : public UrlOpener {
public:
    void open(const QUrl &url) override { QDesktopServices::openUrl(url); }
};

UrlOpener *g_override = nullptr;

} // namespace

UrlOpener &UrlOpener::instance() {
    static DesktopOpener desktop;
    return g_override ? *g_override : desktop;
}

void UrlOpener::setInstance(UrlOpener *opener) {
    g_override = opener;
}
