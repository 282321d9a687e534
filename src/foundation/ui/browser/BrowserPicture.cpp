/*
 * Gives each browser a picture: lookOf maps it to up to two theme icon names, a colour and a
 * letter; browserPicture returns the first theme icon found, else paints a 32x32 round badge in
 * that colour with the letter in white; showBrowserPicture sets the result on a button, icon only.
 */
#include "foundation/ui/browser/BrowserPicture.h"

#include "foundation/Launcher.h"

#include <QPainter>
#include <QPixmap>
#include <QToolButton>

namespace {
struct Look {
    const char *themeNames[2];
    QColor colour;
    QChar letter;
};

Look lookOf(Browser b)
{
    switch (b) {
    case Browser::Firefox:
        return {{"firefox", "firefox-esr"}, QColor(0xE6, 0x60, 0x00), u'F'};
    case Browser::Chrome:
        return {{"google-chrome", "chromium"}, QColor(0x1A, 0x73, 0xE8), u'C'};
    case Browser::InternetExplorer:
        // No theme names, so this always gets the drawn badge.
        return {{nullptr, nullptr}, QColor(0x1E, 0x90, 0xD6), u'e'};
    case Browser::Edge:
        return {{"microsoft-edge", nullptr}, QColor(0x0B, 0x8A, 0x72), u'E'};
    case Browser::Default:
        break;
    }
    // Default, and any value the switch does not name, gets the generic look.
    return {{"web-browser", nullptr}, QColor(0x50, 0x50, 0x50), u'\u2192'};
}
} // namespace

QIcon browserPicture(Browser browser)
{
    const Look look = lookOf(browser);
    // A null name is skipped; the second is tried only when the first has no theme icon.
    for (const char *name : look.themeNames) {
        if (name && QIcon::hasThemeIcon(QLatin1StringView(name)))
            return QIcon::fromTheme(QLatin1StringView(name));
    }
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(look.colour);
    p.drawEllipse(QRectF(1, 1, 30, 30));
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(20);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(pm.rect(), Qt::AlignCenter, QString(look.letter));
    // The painter must let go of the pixmap before it becomes the icon, while p still lives.
    p.end();
    return QIcon(pm);
}

void showBrowserPicture(QToolButton *button, Browser browser)
{
    // A null button is ignored.
    if (button) {
        button->setIcon(browserPicture(browser));
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
}
