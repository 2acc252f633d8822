#pragma once

#include "look/url_opener.h"

#include <QList>

// Test double: records every address instead of opening it.
class RecordingUrlOpener : public UrlOpener {
public:
    void open(const QUrl &url) override { urls.append(url); }
    QList<QUrl> urls;
};
