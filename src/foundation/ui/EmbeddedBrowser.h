#pragma once

#include <QByteArray>
#include <QObject>
#include <QUrl>

#include <functional>
#include <memory>

class QWidget;

// The embedded browser of the configurator and the CAD preview. Only this file's source knows the
// engine (Qt WebEngine, whose headers are heavy); a build without it has no embedded browser, and
// callers then open their pages in the user's browser.
class EmbeddedBrowser : public QObject {
    Q_OBJECT
public:
    // True when the program was built with the engine.
    static bool isAvailable();
    // Must run before the QApplication exists: the engine shares OpenGL contexts with the widgets,
    // and its sandbox cannot run for the root user, so that user gets the engine without it.
    static void prepareApplication();
    // A browser view named `objectName`, or null when the engine is not built in.
    static std::unique_ptr<EmbeddedBrowser> create(QWidget *parent, const QString &objectName);

    ~EmbeddedBrowser() override;

    // Asked before every navigation of the page or its frames (links, form posts, scripts);
    // false cancels it. Unset: everything loads.
    std::function<bool(const QUrl &url, bool isMainFrame)> allowNavigation;
    // A page asked for a new window with this address; the window itself is never opened.
    std::function<void(const QUrl &url)> newWindowRequested;

    QWidget *widget() const;
    void load(const QUrl &url);
    // A POST of `body` to `url` as a top-level navigation, as a form would send it.
    void post(const QUrl &url, const QByteArray &body, const QByteArray &contentType);
    QUrl url() const;
    QString title() const;

Q_SIGNALS:
    void loadFinished(bool ok);

private:
    struct Engine;
    explicit EmbeddedBrowser(std::unique_ptr<Engine> engine);
    std::unique_ptr<Engine> m_engine;
};
