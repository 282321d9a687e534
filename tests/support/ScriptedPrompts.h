#pragma once

#include "foundation/ui/UserPrompts.h"

#include <deque>
#include <functional>
#include <vector>

// Answers what the program asks the user from queues the test fills, and records every question.
// Each kind of prompt takes the next answer of its own queue; with none queued it cancels:
// questions give their escape answer (Cancel, No, or the default button), files, folders and texts
// nothing, dialogs Rejected.
class ScriptedPrompts final : public UserPrompts {
public:
    enum class Kind { Message, Question, SaveFile, OpenFile, Folder, Text, Dialog, Notice };
    struct Asked {
        Kind kind;
        QString title;
        QString text; // the message, question or prompt; the proposed path or start folder
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString filter;  // of a file to save
        QString initial; // the text a line of text starts with
        QString name;    // the object name of a notice's box
        QMessageBox::StandardButtons buttons = QMessageBox::NoButton; // of a notice
        Qt::WindowModality modality = Qt::NonModal;                   // of a notice
    };

    std::vector<Asked> asked;
    std::deque<QMessageBox::StandardButton> answers;   // questions
    std::deque<QString> files;                         // saveFile and openFile
    std::deque<QString> folders;                       // chooseFolder
    std::deque<std::optional<QString>> texts;          // text
    std::deque<std::function<int(QDialog &)>> dialogs; // exec: fills the dialog, gives its result
    // Runs as a message shows: what the program holds while its box would be open.
    std::function<void()> onMessage;

    // The messages and questions asked, in order (their texts).
    QStringList messages() const;
    // The notices shown, in order.
    std::vector<Asked> notices() const;
    // The texts of the notices whose box bears this object name, in order.
    QStringList noticeTexts(const QString &objectName) const;
    int count(Kind kind) const;
    void clear() { asked.clear(); }

    void message(QMessageBox::Icon icon, const QString &title, const QString &text) override;
    QMessageBox::StandardButton question(QMessageBox::Icon icon, const QString &title,
                                         const QString &text, QMessageBox::StandardButtons buttons,
                                         QMessageBox::StandardButton defaultButton) override;
    QString saveFile(const QString &title, const QString &proposedPath,
                     const QString &filter) override;
    QString openFile(const QString &title, const QString &startDir, const QString &filter) override;
    QString chooseFolder(const QString &title, const QString &startDir) override;
    std::optional<QString> text(const QString &title, const QString &prompt,
                                const QString &initial) override;
    int exec(QDialog &dialog) override;
    void notice(QMessageBox::Icon icon, const QString &title, const QString &text,
                const QString &objectName, QMessageBox::StandardButtons buttons,
                Qt::WindowModality modality) override;
};

// The scripted prompts a window of the tests asks (the shared test main gives every window one).
ScriptedPrompts &scriptedPrompts(UserPrompts &prompts);
