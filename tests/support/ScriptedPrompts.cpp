/*
 * Answers every UserPrompts call from queues the test fills and records each call in `asked`
 * first, so a test can check both what was asked and in what order. Each prompt method appends one
 * Asked record and then takes its reply from the front of its own queue through `next`, falling
 * back to a cancel-like answer when the queue is empty. The readers `messages`, `notices`,
 * `noticeTexts` and `count` only filter that record by kind and never change it. `scriptedPrompts`
 * recovers this type from the UserPrompts a window holds.
 */
#include "support/ScriptedPrompts.h"

#include <QDialog>

#include <stdexcept>

ScriptedPrompts &scriptedPrompts(UserPrompts &prompts)
{
    // dynamic_cast gives null for any other UserPrompts implementation, so a window wired to real
    // boxes fails loudly with a logic_error instead of being used as scripted.
    auto *scripted = dynamic_cast<ScriptedPrompts *>(&prompts);
    if (!scripted)
        throw std::logic_error("the window asks the desktop's boxes, not scripted prompts");
    return *scripted;
}

namespace {
// Moves the front element out and pops it; an empty queue gives nullopt, and each caller picks its
// own fallback with value_or or a check.
template <class T> std::optional<T> next(std::deque<T> &queue)
{
    if (queue.empty())
        return std::nullopt;
    T front = std::move(queue.front());
    queue.pop_front();
    return front;
}
} // namespace

QStringList ScriptedPrompts::messages() const
{
    QStringList out;
    // Questions count as messages here, so this list mixes both kinds in the order they were
    // asked.
    for (const Asked &a : asked)
        if (a.kind == Kind::Message || a.kind == Kind::Question)
            out << a.text;
    return out;
}

std::vector<ScriptedPrompts::Asked> ScriptedPrompts::notices() const
{
    std::vector<Asked> out;
    for (const Asked &a : asked)
        if (a.kind == Kind::Notice)
            out.push_back(a);
    return out;
}

QStringList ScriptedPrompts::noticeTexts(const QString &objectName) const
{
    QStringList out;
    for (const Asked &a : asked)
        if (a.kind == Kind::Notice && a.name == objectName)
            out << a.text;
    return out;
}

void ScriptedPrompts::notice(QMessageBox::Icon icon, const QString &title, const QString &text,
                             const QString &objectName, QMessageBox::StandardButtons buttons,
                             Qt::WindowModality modality)
{
    // A notice is only recorded: it takes nothing from any queue and does not run onMessage.
    asked.push_back({Kind::Notice, title, text, icon, {}, {}, objectName, buttons, modality});
}

int ScriptedPrompts::count(Kind kind) const
{
    int n = 0;
    for (const Asked &a : asked)
        n += a.kind == kind;
    return n;
}

void ScriptedPrompts::message(QMessageBox::Icon icon, const QString &title, const QString &text)
{
    asked.push_back({Kind::Message, title, text, icon});
    // onMessage runs after the record is appended, so it already sees this message in `asked`.
    if (onMessage)
        onMessage();
}

QMessageBox::StandardButton ScriptedPrompts::question(QMessageBox::Icon icon, const QString &title,
                                                      const QString &text,
                                                      QMessageBox::StandardButtons buttons,
                                                      QMessageBox::StandardButton defaultButton)
{
    asked.push_back({Kind::Question, title, text, icon});
    if (auto answer = next(answers))
        return *answer;
    // A queued answer is returned even if it is not among `buttons`. Without one, Cancel is tried
    // before No: Yes|No|Cancel gives Cancel, Yes|No gives No, and Ok alone gives defaultButton.
    for (QMessageBox::StandardButton escape : {QMessageBox::Cancel, QMessageBox::No})
        if (buttons.testFlag(escape))
            return escape;
    return defaultButton;
}

QString ScriptedPrompts::saveFile(const QString &title, const QString &proposedPath,
                                  const QString &filter)
{
    // The proposed path goes into `text` and the filter into `filter`. saveFile and openFile share
    // the `files` queue, so queued names are used in call order across both.
    asked.push_back({Kind::SaveFile, title, proposedPath, QMessageBox::NoIcon, filter});
    return next(files).value_or(QString());
}

QString ScriptedPrompts::openFile(const QString &title, const QString &startDir, const QString &)
{
    // The filter is not recorded for an open dialog; the start folder is kept in `text`.
    asked.push_back({Kind::OpenFile, title, startDir});
    return next(files).value_or(QString());
}

QString ScriptedPrompts::chooseFolder(const QString &title, const QString &startDir)
{
    asked.push_back({Kind::Folder, title, startDir});
    return next(folders).value_or(QString());
}

std::optional<QString> ScriptedPrompts::text(const QString &title, const QString &prompt,
                                             const QString &initial)
{
    asked.push_back({Kind::Text, title, prompt, QMessageBox::NoIcon, {}, initial});
    // A queued nullopt and an empty queue both give nullopt, while a queued empty string is
    // returned as an empty string.
    return next(texts).value_or(std::nullopt);
}

int ScriptedPrompts::exec(QDialog &dialog)
{
    // The dialog's object name is stored in the `text` field of the record.
    asked.push_back({Kind::Dialog, dialog.windowTitle(), dialog.objectName()});
    if (auto fill = next(dialogs))
        return (*fill)(dialog);
    return QDialog::Rejected;
}
