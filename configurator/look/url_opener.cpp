/*
 * Hands the address to the desktop, dropping openUrl's success result.
 */
#include "look/url_opener.h"

#include <QDesktopServices>

void DesktopUrlOpener::open(const QUrl &url) {
    QDesktopServices::openUrl(url);
}
