#include "shell/ui/open_web_page.h"

#include "look/url_opener.h"

void openWebPage(const WebHost &host, const QUrl &url) {
    if (host.isPlaceholder())
        return;
    UrlOpener::instance().open(url);
}
