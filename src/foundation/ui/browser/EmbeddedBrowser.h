#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>

#include <memory>

class QProcess;
class QWidget;
class QWindow;

// The embedded browser of the configurator and the CAD preview. The engine (Qt WebEngine) runs
// in our helper program `orvanta-web`, one process per view, started when the view is made and
// ended with it; the helper's view is embedded into this program's window (X11 only). This
// program never links the engine, so no start pays for its OpenGL set-up. Without the helper
// (not built, not found) or away from X11 there is no embedded browser, and callers open their
// pages in the user's browser.
class EmbeddedBrowser : public QObject {
    Q_OBJECT
public:
    // True when the helper program is there and the display can embed its window.
    static bool isAvailable();
    // The helper program: $ORVANTA_WEB_HELPER when set, else `orvanta-web` beside this program.
    static QString helperProgram();
    // A browser view named `objectName` inside `parent`, or null when there is no helper.
    static std::unique_ptr<EmbeddedBrowser> create(QWidget *parent, const QString &objectName);

    ~EmbeddedBrowser() override;

    // Which navigations load inside; the helper decides each one by these rules, as it cannot
    // wait for this program: pages of `makerHosts` and the result address `callback` load,
    // other sites go to openOutside(), a page asking to close sends closeRequested().
    void setNavigationRules(const QStringList &makerHosts, const QUrl &callback = {});

    QWidget *widget() const;
    void load(const QUrl &url);
    // A POST of `body` to `url` as a top-level navigation, as a form would send it.
    void post(const QUrl &url, const QByteArray &body, const QByteArray &contentType);
    // Address and title of the page as of the last finished load.
    QUrl url() const { return m_url; }
    QString title() const { return m_title; }

Q_SIGNALS:
    void loadFinished(bool ok);
    // A link to another site: the user's browser is to show it.
    void openOutside(const QUrl &url);
    // The page asked to close without a result.
    void closeRequested();
    // A page asked for a new window with this address; the window itself is never opened.
    void newWindowRequested(const QUrl &url);
    // The helper could not start or ended on its own; the view stays empty.
    void failed();

private:
    EmbeddedBrowser(QWidget *parent, const QString &objectName);
    void send(const QByteArray &line);
    void onOutput();
    void embed(quintptr windowId);

    QProcess *m_process = nullptr;
    QPointer<QWidget> m_holder;
    QPointer<QWindow> m_window;
    QByteArray m_pending;
    QUrl m_url;
    QString m_title;
    bool m_ending = false;
};
