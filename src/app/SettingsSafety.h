#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class PartsListStore;
class QWidget;
class SettingsStore;
class StoredCredentials;
class UserPrompts;

// Keeps the user informed about the settings file: once at start when values could not be read,
// and at close when the file could not be saved, so that nothing is lost without a word.
class SettingsSafety : public QObject {
    Q_OBJECT
public:
    enum class Answer { Retry, SaveLists, CloseWithoutSaving };

    SettingsSafety(QWidget &window, UserPrompts &prompts, SettingsStore &store,
                   const StoredCredentials &credentials, const PartsListStore &lists,
                   QString dataFolder);

    // The one start-up notice (non-blocking), when anything could not be read; `more` holds
    // further paragraphs (parts lists that could not be read, the administrator's file).
    void showStartNotice(const QStringList &more);
    // After the close-time writes. When they did not reach the file: a close the user asked for
    // asks to try again or to save the parts lists to files of a chosen folder, until one of
    // them succeeds or the user gives up; any other close writes the lists into the data folder
    // on its own and ends without a dialog.
    void finishClose(bool userClose);

private:
    // The box "FailedSaveBox": Retry (when canRetry), "Save Parts Lists..." and "Close Without
    // Saving"; Escape saves the parts lists.
    Answer askAfterFailedSave(const QString &text, bool canRetry);

    bool anyListHasRows() const;

    QWidget &m_window;
    UserPrompts &m_prompts;
    SettingsStore &m_store;
    const StoredCredentials &m_credentials;
    const PartsListStore &m_lists;
    QString m_dataFolder;
};
