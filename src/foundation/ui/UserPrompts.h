#pragma once

#include <QMessageBox>
#include <QString>

#include <deque>
#include <memory>
#include <optional>

class QDialog;
class QWidget;

// Everything the program asks the user in a box of its own: messages, questions, files and
// folders to choose, a line of text, and our own modal dialogs. Every controller that asks the
// user something is given this one seam; the program shows desktop boxes (DesktopPrompts), tests
// answer through a scripted implementation.
class UserPrompts {
public:
    virtual ~UserPrompts() = default;

    // A message with an OK button; returns when the user closed it.
    virtual void message(QMessageBox::Icon icon, const QString &title, const QString &text) = 0;
    // A question with these buttons; the one chosen (Escape or closing the box gives the box's
    // escape button, as QMessageBox decides).
    virtual QMessageBox::StandardButton question(QMessageBox::Icon icon, const QString &title,
                                                 const QString &text,
                                                 QMessageBox::StandardButtons buttons,
                                                 QMessageBox::StandardButton defaultButton) = 0;
    // A file to write, proposed as `proposedPath`; empty when cancelled.
    virtual QString saveFile(const QString &title, const QString &proposedPath,
                             const QString &filter) = 0;
    // An existing file to read, starting in `startDir`; empty when cancelled.
    virtual QString openFile(const QString &title, const QString &startDir,
                             const QString &filter) = 0;
    // A folder, starting in `startDir`; empty when cancelled.
    virtual QString chooseFolder(const QString &title, const QString &startDir) = 0;
    // A line of text, shown with `initial`; nothing when cancelled.
    virtual std::optional<QString> text(const QString &title, const QString &prompt,
                                        const QString &initial) = 0;
    // One of our own dialogs, shown modally; its result (QDialog::Accepted or Rejected).
    virtual int exec(QDialog &dialog) = 0;
    // A box that does not block the program: it goes on while the user reads. The box bears
    // `objectName` and `buttons`, shows `text` as plain text and goes when closed. A box that
    // must be answered before the window is used again (Qt::WindowModal) holds the window's
    // input, not the program.
    virtual void notice(QMessageBox::Icon icon, const QString &title, const QString &text,
                        const QString &objectName,
                        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                        Qt::WindowModality modality = Qt::NonModal) = 0;

    // Shorthands of message().
    void information(const QString &title, const QString &text)
    {
        message(QMessageBox::Information, title, text);
    }
    void warning(const QString &title, const QString &text)
    {
        message(QMessageBox::Warning, title, text);
    }
};

// The desktop's boxes, over the active window (or `parent` when none is active); notices belong
// to `parent` (the main window) where there is one, application-modal ones to the modal window
// open.
class DesktopPrompts final : public UserPrompts {
public:
    explicit DesktopPrompts(QWidget *parent = nullptr) : m_parent(parent) {}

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

private:
    struct PendingNotice {
        QMessageBox::Icon icon;
        QString title, text, objectName;
        QMessageBox::StandardButtons buttons;
        Qt::WindowModality modality;
        bool operator==(const PendingNotice &) const = default;
    };
    // Notices show one after the other, each when the one before is closed: boxes opened at
    // once would stand on one spot, one over another, and hide all but the last. The boxes that
    // hold the whole program have a lane of their own, since a modal window covers the others.
    struct Lane {
        std::deque<PendingNotice> waiting;
        QMessageBox *box = nullptr; // the box shown, until it is closed
        PendingNotice shown{};
    };
    QWidget *owner() const;
    void showNext(Lane &lane);
    QWidget *m_parent;
    Lane m_lane;
    Lane m_modalLane;
    // Context of the boxes' connections: they go with these prompts.
    std::unique_ptr<QObject> m_noticeContext = std::make_unique<QObject>();
};
