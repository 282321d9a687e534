#include "foundation/ui/UserPrompts.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QRegularExpression>

#include <algorithm>

QWidget *DesktopPrompts::owner() const
{
    if (QWidget *active = QApplication::activeWindow())
        return active;
    return m_parent;
}

void DesktopPrompts::message(QMessageBox::Icon icon, const QString &title, const QString &text)
{
    QMessageBox box(icon, title, text, QMessageBox::Ok, owner());
    box.exec();
}

QMessageBox::StandardButton DesktopPrompts::question(QMessageBox::Icon icon, const QString &title,
                                                     const QString &text,
                                                     QMessageBox::StandardButtons buttons,
                                                     QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, title, text, buttons, owner());
    box.setDefaultButton(defaultButton);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

QString DesktopPrompts::saveFile(const QString &title, const QString &proposedPath,
                                 const QString &filter)
{
    QFileDialog dialog(owner(), title, proposedPath, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The dialog adds the filter's extension itself, so its overwrite question asks about the
    // name that is written.
    static const QRegularExpression pattern(QStringLiteral("\\*\\.([^\\s;()*]+)"));
    if (const QRegularExpressionMatch m = pattern.match(filter); m.hasMatch())
        dialog.setDefaultSuffix(m.captured(1));
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

QString DesktopPrompts::openFile(const QString &title, const QString &startDir,
                                 const QString &filter)
{
    return QFileDialog::getOpenFileName(owner(), title, startDir, filter);
}

QString DesktopPrompts::chooseFolder(const QString &title, const QString &startDir)
{
    return QFileDialog::getExistingDirectory(owner(), title, startDir);
}

std::optional<QString> DesktopPrompts::text(const QString &title, const QString &prompt,
                                            const QString &initial)
{
    bool ok = false;
    const QString answer =
        QInputDialog::getText(owner(), title, prompt, QLineEdit::Normal, initial, &ok);
    if (!ok)
        return std::nullopt;
    return answer;
}

int DesktopPrompts::exec(QDialog &dialog)
{
    return dialog.exec();
}

void DesktopPrompts::notice(QMessageBox::Icon icon, const QString &title, const QString &text,
                            const QString &objectName, QMessageBox::StandardButtons buttons,
                            Qt::WindowModality modality)
{
    // A box that holds the whole program answers what the user just did in a modal window: it
    // shows at once, over that window, and does not wait behind notices that window covers.
    Lane &lane = modality == Qt::ApplicationModal ? m_modalLane : m_lane;
    PendingNotice n{icon, title, text, objectName, buttons, modality};
    // The same notice again adds no box: the one open comes to the front.
    if (lane.box && lane.shown == n) {
        lane.box->raise();
        lane.box->activateWindow();
        return;
    }
    if (std::find(lane.waiting.begin(), lane.waiting.end(), n) != lane.waiting.end())
        return;
    lane.waiting.push_back(std::move(n));
    if (!lane.box)
        showNext(lane);
}

void DesktopPrompts::showNext(Lane &lane)
{
    if (lane.box || lane.waiting.empty())
        return;
    const PendingNotice n = std::move(lane.waiting.front());
    lane.waiting.pop_front();
    // A box that holds the whole program stands over the modal window open, if any, so that the
    // user comes back to that window when it closes.
    QWidget *parent =
        n.modality == Qt::ApplicationModal ? QApplication::activeModalWidget() : nullptr;
    if (!parent)
        parent = m_parent ? m_parent : owner();
    auto *box = new QMessageBox(n.icon, n.title, n.text, n.buttons, parent);
    box->setObjectName(n.objectName);
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(n.modality);
    lane.box = box;
    lane.shown = n;
    // finished: closed by a button, by Esc or by the title bar; destroyed: gone with its owner.
    // The next box opens once this one's closing is over.
    auto next = [this, box, &lane] {
        if (lane.box != box)
            return;
        lane.box = nullptr;
        QMetaObject::invokeMethod(
            m_noticeContext.get(), [this, &lane] { showNext(lane); }, Qt::QueuedConnection);
    };
    QObject::connect(box, &QDialog::finished, m_noticeContext.get(), next);
    QObject::connect(box, &QObject::destroyed, m_noticeContext.get(), next);
    box->show();
}
