#pragma once

#include "look/url_opener.h"

#include <QList>

// Test double: records every address instead of opening it. Installs itself for its lifetime.
class RecordingUrlOpener : public UrlOpener {
public:
    RecordingUrlOpener() { setInstance(this); }
    ~RecordingUrlOpener() override { setInstance(nullptr); }
    void open(const QUrl &url) override { urls.append(url); }
    QList<QUrl> urls;
};
