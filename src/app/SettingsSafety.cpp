/*
 * Tells the user about problems with the settings file. showStartNotice joins the store's start-up
 * text and extra paragraphs into one non-modal notice, which is also logged. finishClose runs
 * after the close-time save and decides what can still be rescued. For a close the user asked for,
 * it repeats the warning box from askAfterFailedSave until a save works or the user gives up. For
 * any other close, it writes the parts lists into the data folder and logs the files.
 */
#include "SettingsSafety.h"

#include "foundation/ui/UserPrompts.h"
#include "partslist/PartsListSettings.h"
#include "partslist/PartsListStore.h"
#include "shell/SettingsNotice.h"
#include "shell/SettingsStore.h"

#include <QDir>
#include <QMessageBox>
#include <QPushButton>

SettingsSafety::SettingsSafety(QWidget &window, UserPrompts &prompts, SettingsStore &store,
                               const StoredCredentials &credentials, const PartsListStore &lists,
                               QString dataFolder)
    : QObject(&window), m_window(window), m_prompts(prompts), m_store(store),
      m_credentials(credentials), m_lists(lists), m_dataFolder(std::move(dataFolder))
{
    setObjectName(QStringLiteral("SettingsSafety"));
}

SettingsSafety::Answer SettingsSafety::askAfterFailedSave(const QString &text, bool canRetry)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Error"), text, QMessageBox::NoButton,
                    &m_window);
    box.setObjectName(QStringLiteral("FailedSaveBox"));
    box.setTextFormat(Qt::PlainText);
    // Retry appears only when the file was readable; without it, the parts-lists button becomes
    // the default.
    QPushButton *retry = canRetry ? box.addButton(QMessageBox::Retry) : nullptr;
    QPushButton *lists =
        box.addButton(QStringLiteral("Save Parts Lists..."), QMessageBox::ActionRole);
    QPushButton *discard =
        box.addButton(QStringLiteral("Close Without Saving"), QMessageBox::DestructiveRole);
    box.setDefaultButton(retry ? retry : lists);
    // Pressing Escape counts as a click on the lists button, so the answer is SaveLists.
    box.setEscapeButton(lists);
    m_prompts.exec(box);
    if (box.clickedButton() == discard)
        return Answer::CloseWithoutSaving;
    // Every button that is neither discard nor retry maps to SaveLists.
    return box.clickedButton() == retry ? Answer::Retry : Answer::SaveLists;
}

void SettingsSafety::showStartNotice(const QStringList &more)
{
    QString text = SettingsNotice::startText(m_store, m_credentials);
    // Empty paragraphs are skipped, and the separator goes only between non-empty parts: an empty
    // start text with more = {"", "A", "B"} gives "A\n\nB".
    for (const QString &paragraph : more)
        if (!paragraph.isEmpty())
            text += (text.isEmpty() ? QString() : QStringLiteral("\n\n")) + paragraph;
    if (text.isEmpty())
        return;
    // Also in the log, for an administrator who looks after many desktops.
    qWarning("Start notice: %s", qPrintable(text));
    // Not modal: the user reads it while the program is already usable.
    m_prompts.notice(QMessageBox::Warning, QStringLiteral("Settings"), text,
                     QStringLiteral("SettingsNotice"));
}

bool SettingsSafety::anyListHasRows() const
{
    // Lists are numbered from 1 to kListCount inclusive.
    for (int n = 1; n <= PartsListStore::kListCount; ++n)
        if (m_lists.model(n)->rowCount() > 0)
            return true;
    return false;
}

void SettingsSafety::finishClose(bool userClose)
{
    // A save that reached the file leaves nothing to report.
    if (!m_store.hasUnsavedChanges())
        return;
    // A file that could not be read at start was reported then; at close only the parts lists
    // of this run can still be rescued.
    const bool canRetry = !m_store.unreadable();
    // If the file was unreadable and every list is empty, nothing can be rescued, so the close
    // ends silently.
    if (!canRetry && !anyListHasRows())
        return;
    const QString file = QDir::toNativeSeparators(m_store.path());
    // A close the user did not ask for never shows a dialog. The data folder is created if
    // missing, and the result goes only to the log.
    if (!userClose) {
        QDir().mkpath(m_dataFolder);
        const PartsListSettings::ListFiles saved =
            PartsListSettings::saveListsToFolder(m_lists, m_dataFolder);
        qWarning("Settings: %s could not be saved (%s); parts lists written to: %s",
                 qPrintable(file), qPrintable(m_store.saveError()),
                 qPrintable(saved.written.join(QStringLiteral(", "))));
        return;
    }
    QString problem;
    // The box returns each time a round leaves the store with unsaved changes: after a failed
    // retry, a cancelled folder choice or a failed list save.
    while (m_store.hasUnsavedChanges()) {
        QString text = QStringLiteral("The settings could not be saved to \"%1\":\n%2\n\n")
                           .arg(file, m_store.saveError());
        // problem carries the last folder-save failure into the next box. A retry clears it.
        if (!problem.isEmpty())
            text += problem + QStringLiteral("\n\n");
        text += canRetry ? QStringLiteral("The settings and parts lists of this session are lost "
                                          "unless they are saved. Try again, or save the parts "
                                          "lists to files (.OV+) in a folder of your choice.")
                         : QStringLiteral("The parts lists of this session are lost unless they "
                                          "are saved to files (.OV+) in a folder of your choice.");
        switch (askAfterFailedSave(text, canRetry)) {
        case Answer::CloseWithoutSaving:
            return;
        case Answer::Retry:
            problem.clear();
            m_store.save();
            break;
        case Answer::SaveLists: {
            // An empty folder means the choice was cancelled; the loop shows the box again.
            const QString folder = m_prompts.chooseFolder(QString(), QString());
            if (folder.isEmpty())
                break;
            const PartsListSettings::ListFiles saved =
                PartsListSettings::saveListsToFolder(m_lists, folder);
            // A list save that works ends the close, even though the settings themselves stay
            // unsaved.
            if (saved.error.isEmpty()) {
                m_prompts.information(QStringLiteral("Parts lists saved"),
                                      QStringLiteral("The parts lists were saved as:\n") +
                                          QDir::toNativeSeparators(saved.written.join(u'\n')));
                return;
            }
            problem = QStringLiteral("The parts lists could not be saved in \"%1\": %2")
                          .arg(QDir::toNativeSeparators(folder), saved.error);
            break;
        }
        }
    }
}
