#pragma once

#include "shell/SelfUpdate.h"
#include "shell/SettingsStore.h"

#include <QDate>
#include <QObject>

#include <functional>

class QProgressDialog;
class TNewVersiondialog;
class VersionQuery;
class WebClient;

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
        QString productId;                 // the product on the support portal
        std::function<QString()> protocol; // base address of the current language
        QString MyVersion;
        std::function<bool()> online;           // IsInternetAvailable
        std::function<QString()> latestVersion; // language line 41
        std::function<bool()> dealerEdition;
        QString exeDir; // trailing "/"
        std::function<void(const QString &)> message;
        SelfUpdateFlow::Options update; // manifest address, key, policy, program file
        // After a successful update: close normally (saving everything), then start the new
        // program.
        std::function<void()> restart;
    };
    explicit VersionCheckController(Parts parts, QObject *parent = nullptr);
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
    void prepareAndShow();
    void setWaiting(bool on); // the hourglass of the manual check

    Parts m_parts;
    VersionQuery *m_query = nullptr;
    SelfUpdateFlow *m_update = nullptr;
    QProgressDialog *m_progress = nullptr;
    QString m_newVersion = QStringLiteral("-1");
    bool m_manual = false;
    bool m_waiting = false;
    std::unique_ptr<SettingsStore::Batch> m_pendingSave; // the check's date, saved on the next turn
};
