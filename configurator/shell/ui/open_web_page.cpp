/*
 * Hands a URL to the opener, or silently does nothing for a placeholder host.
 */
#include "shell/ui/open_web_page.h"

#include "look/url_opener.h"

void openWebPage(UrlOpener &links, const WebHost &host, const QUrl &url) {
    if (host.isPlaceholder())
        return;
    links.open(url);
}
