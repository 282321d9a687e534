#pragma once

#include "shell/SelfUpdate.h"
#include "shell/SettingsStore.h"

#include <QDate>
#include <QObject>

class QProgressDialog;
class TNewVersiondialog;
class VersionQuery;
class WebClient;

// What the version check reads of the running program and asks of it; the main window's shell
// implements it.
class VersionCheckHost {
public:
    virtual ~VersionCheckHost() = default;
    // The base address of the current language.
    virtual QString protocol() const = 0;
    virtual bool online() const = 0;
    // Language line 41.
    virtual QString latestVersionText() const = 0;
    virtual bool dealerEdition() const = 0;
    // `modality` Qt::ApplicationModal: the box must be usable over a modal window that is open.
    virtual void message(const QString &text, Qt::WindowModality modality) = 0;
    // After a successful update: close normally (saving everything), then start `program`.
    virtual void restart(const QString &program) = 0;
};

// The automatic check at the first activation (at most once in two days), the manual check of
// the settings dialog and the new-version dialog with its one-click update. Closing the main
// window during a check drops the answer without a message.
class VersionCheckController : public QObject {
    Q_OBJECT
public:
    struct Parts {
        TNewVersiondialog *dialog = nullptr;
        SettingsStore *store = nullptr;
        WebClient *client = nullptr;
        QString productId; // the product on the support portal
        QString MyVersion;
        QString exeDir;                 // trailing "/"
        SelfUpdateFlow::Options update; // manifest address, key, policy, program file
    };
    VersionCheckController(Parts parts, VersionCheckHost &host, QObject *parent = nullptr);
    ~VersionCheckController() override;

    // True when a query was started (the date is stored first).
    bool startAutomaticCheck(const QDate &today);
    void ButtonCheckforNewVersionClick();
    // The main window closes: a pending answer is dropped, a running update cancelled, the date
    // of the check saved. Call before the settings store goes.
    void abort();

    QString NewVersion() const { return m_newVersion; } // "-1" when unusable
    void BtnAutoUpdateClick();
    bool isChecking() const;

Q_SIGNALS:
    void checkFinished();

private:
    void onAnswer(const QString &version, bool manual);
    void prepareAndShow(Qt::WindowModality modality);
    // How the manual check answers: over a modal window still open (the settings dialog) its
    // boxes must be modal themselves, or that window blocks them.
    static Qt::WindowModality answerModality(bool manual);
    void setWaiting(bool on); // the hourglass of the manual check

    Parts m_parts;
    VersionCheckHost &m_host;
    VersionQuery *m_query = nullptr;
    SelfUpdateFlow *m_update = nullptr;
    QProgressDialog *m_progress = nullptr;
    QString m_newVersion = QStringLiteral("-1");
    bool m_manual = false;
    bool m_waiting = false;
    std::unique_ptr<SettingsStore::Batch> m_pendingSave; // the check's date, saved on the next turn
};
