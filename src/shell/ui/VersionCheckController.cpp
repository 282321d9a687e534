/*
 * Runs the version query for the automatic and manual checks, shows the new-version dialog and
 * drives its one-click update. One VersionQuery serves both checks; m_manual records which kind is
 * running and is read when the answer arrives, so onAnswer chooses between a message and the
 * dialog. The automatic check first stores today's date through a deferred batch; the manual one
 * shows the wait cursor. abort, which the destructor also runs, drops a pending answer, saves the
 * batch and cancels an update.
 */
#include "VersionCheckController.h"

#include "ShellWindows.h"
#include "foundation/FileUtils.h"
#include "foundation/ui/controls/LnkLabel.h"
#include "shell/SettingsStore.h"
#include "shell/VersionCheck.h"

#include <QApplication>
#include <QFileInfo>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

VersionCheckController::VersionCheckController(Parts parts, VersionCheckHost &host, QObject *parent)
    : QObject(parent), m_parts(std::move(parts)), m_host(host)
{
    // The lambda reads m_manual when the answer comes, not when the query started.
    m_query = new VersionQuery(*m_parts.client, this);
    connect(m_query, &VersionQuery::finished, this,
            [this](const QString &v) { onAnswer(v, m_manual); });
    connect(m_parts.dialog->BtnAutoUpdate, &QPushButton::clicked, this,
            &VersionCheckController::BtnAutoUpdateClick);
}

VersionCheckController::~VersionCheckController()
{
    abort();
}

bool VersionCheckController::isChecking() const
{
    return m_query->isRunning();
}

bool VersionCheckController::startAutomaticCheck(const QDate &today)
{
    const QString setting = QString::fromLatin1(VersionCheck::LastCheckedSetting);
    // Returns false only when the check is not due; past this point it returns true even offline,
    // where no query starts.
    if (!VersionCheck::isDue(today, m_parts.store->ReadDate(setting, 0)))
        return false;
    // Stored before asking: a failed or slow answer still counts as a check. The file is saved
    // on the next turn of the event loop, before any answer can be handled there, so the first
    // activation does not wait for the disk.
    m_pendingSave = std::make_unique<SettingsStore::Batch>(*m_parts.store);
    m_parts.store->WriteDate(setting, SettingsDates::fromDate(today));
    QTimer::singleShot(0, this, [this] { m_pendingSave.reset(); });
    if (!m_host.online()) {
        // Offline, the automatic check stores -1 and emits no checkFinished.
        m_host.message(QString::fromLatin1(VersionCheck::OfflineMessage), answerModality(false));
        m_newVersion = QStringLiteral("-1");
        return true;
    }
    m_manual = false;
    m_query->start(m_host.protocol(), m_parts.productId);
    return true;
}

void VersionCheckController::ButtonCheckforNewVersionClick()
{
    // A second manual click during a manual query is ignored; during an automatic one it restarts
    // the query as a manual check.
    if (m_manual && m_query->isRunning())
        return; // asked already: one answer comes
    if (!m_host.online()) {
        m_host.message(QString::fromLatin1(VersionCheck::OfflineMessage), answerModality(true));
        // Offline, an empty answer runs the same ending as a failed query: -1 is stored and
        // checkFinished is emitted.
        onAnswer(QString(), true);
        return;
    }
    m_query->abort(); // an automatic check still under way gives way to this one
    m_manual = true;
    setWaiting(true);
    m_query->start(m_host.protocol(), m_parts.productId);
}

void VersionCheckController::setWaiting(bool on)
{
    // The guard keeps override-cursor pushes and restores paired: without it, two calls with true
    // would need two restores.
    if (on == m_waiting)
        return;
    m_waiting = on;
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void VersionCheckController::onAnswer(const QString &version, bool manual)
{
    setWaiting(false);
    // An empty answer becomes "-1", the value NewVersion reports as unusable.
    m_newVersion = version.isEmpty() ? QStringLiteral("-1") : version;
    if (manual) {
        const auto outcome =
            VersionCheck::manualOutcome(version, m_parts.MyVersion, m_host.latestVersionText());
        if (outcome.kind == VersionCheck::ManualOutcome::NewVersion)
            prepareAndShow(answerModality(true));
        else
            m_host.message(outcome.message, answerModality(true));
    } else if (VersionCheck::offersNewer(m_parts.MyVersion, version)) {
        prepareAndShow(answerModality(false));
    }
    // m_manual is cleared after every answer, and checkFinished is emitted whether or not anything
    // was shown.
    m_manual = false;
    Q_EMIT checkFinished();
}

// ApplicationModal only for a manual check while a modal window is active; otherwise NonModal.
Qt::WindowModality VersionCheckController::answerModality(bool manual)
{
    // The automatic check never holds the program up.
    return manual && QApplication::activeModalWidget() ? Qt::ApplicationModal : Qt::NonModal;
}

void VersionCheckController::prepareAndShow(Qt::WindowModality modality)
{
    TNewVersiondialog *d = m_parts.dialog;
    const auto setup = VersionCheck::dialogSetup(
        m_parts.MyVersion, m_newVersion, FileUtils::IsDirectoryWriteable(m_parts.exeDir),
        m_host.dealerEdition(), m_parts.update.installer.packaged);
    d->BtnAutoUpdate->setVisible(setup.autoUpdate);
    d->Label_my_File_Location->setText(m_parts.exeDir);
    d->Label_my_File_Location->setLink(m_parts.exeDir);
    d->Label_Sharepoint->setLink(d->SuPLink);
    d->LabelVAlt->setText(setup.installedText);
    d->LabelVNeu->setText(setup.newText);
    d->showInstructions(!setup.autoUpdate);
    // Qt applies a modality change only when the window is shown again, hence the hide first.
    if (d->windowModality() != modality) {
        d->hide(); // modality changes only while hidden
        d->setWindowModality(modality);
    }
    d->show();
    d->raise();
    if (modality != Qt::NonModal)
        d->activateWindow(); // its keys, not the settings dialog's
}

void VersionCheckController::BtnAutoUpdateClick()
{
    // A second click while an update runs does nothing.
    if (m_update)
        return;
    m_update = new SelfUpdateFlow(*m_parts.client, m_parts.update, this);
    m_progress = new QProgressDialog(QStringLiteral("Orvanta Pro V. ") + m_newVersion,
                                     QStringLiteral("Cancel"), 0, 100, m_parts.dialog);
    m_progress->setObjectName(QStringLiteral("UpdateProgress"));
    m_progress->setMinimumDuration(0);
    m_progress->setAutoReset(false);
    connect(m_progress, &QProgressDialog::canceled, m_update, &SelfUpdateFlow::cancel);
    connect(m_update, &SelfUpdateFlow::progress, m_progress, [this](qint64 got, qint64 total) {
        // The percentage is computed in 64 bits before narrowing: 512 of 2048 bytes gives 25; an
        // unknown or zero total leaves the bar unchanged.
        if (total > 0)
            m_progress->setValue(int(got * 100 / total));
    });
    connect(m_update, &SelfUpdateFlow::finished, this,
            [this](bool installed, const QString &message) {
                // Both objects are still inside the signal that called this, so they are released
                // with deleteLater, and the pointers are cleared so a later click can start anew.
                m_progress->deleteLater();
                m_progress = nullptr;
                m_update->deleteLater();
                m_update = nullptr;
                if (installed) {
                    m_host.restart(m_parts.update.installer.exePath);
                    return;
                }
                if (!message.isEmpty())
                    m_host.message(message, m_parts.dialog->windowModality());
                // The manual way stays open.
                m_parts.dialog->BtnAutoUpdate->hide();
                m_parts.dialog->showInstructions(true);
            });
    m_update->start();
}

void VersionCheckController::abort()
{
    // Destroying the batch here writes the check's date now rather than on the next turn.
    m_pendingSave.reset();
    if (m_query && m_query->isRunning()) {
        m_query->abort();
        setWaiting(false);
        m_manual = false;
    }
    if (m_update) {
        // Disconnecting first keeps the cancelled update's finished signal from reaching the
        // handler above.
        m_update->disconnect(this);
        m_update->cancel();
    }
}
