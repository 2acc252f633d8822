#pragma once

#include "shell/web_host.h"

// Opens a page of the maker's site in the user's browser, unless the web host is still the
// placeholder, which must never be looked up.
void openWebPage(const WebHost &host, const QUrl &url);
