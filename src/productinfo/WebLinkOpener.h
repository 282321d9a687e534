#pragma once

#include <QString>

// Opens a web address in the browser chosen in the settings and tells the user when it cannot;
// the detail panel's controller implements it.
class WebLinkOpener {
public:
    virtual ~WebLinkOpener() = default;
    virtual void openWebLink(const QString &link) = 0;
};
