#pragma once

#include <QString>

// The address and caption of the maker's 3D preview page for the shown product.
namespace CadPreview {

struct Input {
    QString base;      // the maker's site, ending in "/" (e.g. "https://www.kavro.com/")
    QString LangReDir; // the language piece of the redirect pages
    QString partNo;
    // The order id or app-store text while the panel's app-store button is shown; else empty
    // and the two ID codes count.
    QString vistrelText;
    bool vistrelVisible = false;
    QString id1, id2;
    bool id2Visible = true;
};

QString address(const Input &in);
QString caption(const Input &in);

} // namespace CadPreview
