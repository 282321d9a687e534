#pragma once

#include "foundation/Launcher.h"

#include <QUrl>

#include <vector>

// Records what the launcher hands to the desktop instead of starting anything.
class OpenRecorder : public ProcessStarter {
public:
    std::vector<QUrl> opened;
    bool startDetached(const QString &, const QStringList &) override { return false; }
    bool openWithDesktop(const QUrl &url) override
    {
        opened.push_back(url);
        return true;
    }
};
