#pragma once

#include "shell/web_host.h"

class UrlOpener;

// Opens a page of the maker's site through `links`, unless the web host is still the
// placeholder, which must never be looked up.
void openWebPage(UrlOpener &links, const WebHost &host, const QUrl &url);
