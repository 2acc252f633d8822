#pragma once

#include "look/input_service.h"
#include "common/message_service.h"
#include "look/url_opener.h"

// What a window reaches beyond itself to speak to the user: message boxes, the browser and input
// dialogs. It only refers to them; whoever builds the windows keeps the services alive longer
// than the windows. A window that asks for input and finds none given asks nothing.
struct WindowServices {
    MessageService &messages;
    UrlOpener &links;
    InputService *inputs = nullptr;
};

// The real message boxes and browser, kept by whoever runs the windows for the user.
struct SystemWindowServices {
    MessageBoxService messages;
    DesktopUrlOpener links;
    DialogInputService inputs;

    WindowServices services() { return {messages, links, &inputs}; }
};
