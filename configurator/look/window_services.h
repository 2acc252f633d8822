#pragma once

#include "look/message_service.h"
#include "look/url_opener.h"

// What a window reaches beyond itself to speak to the user: message boxes and the browser. It only
// refers to them; whoever builds the windows keeps the services alive longer than the windows.
struct WindowServices {
    MessageService &messages;
    UrlOpener &links;
};

// The real message boxes and browser, kept by whoever runs the windows for the user.
struct SystemWindowServices {
    MessageBoxService messages;
    DesktopUrlOpener links;

    WindowServices services() { return {messages, links}; }
};
