#include "foundation/ui/controls/EditableListView.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include <utility>

TListView::TListView(QWidget *parent) : QTableView(parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_editor = new QLineEdit(viewport());
    m_editor->setObjectName(QStringLiteral("ListViewEditor"));
    m_editor->hide();
    m_editor->installEventFilter(this);
}

void TListView::EditCaptionAt(const QPoint &pos)
{
    const QModelIndex cell = indexAt(pos);
    if (!cell.isValid())
        return;
    if (OnEditing ? !OnEditing(cell) : !(cell.flags() & Qt::ItemIsEditable))
        return;
    m_editorIndex = cell;
    m_editor->setText(cell.data(Qt::EditRole).toString());
    m_editor->setGeometry(visualRect(cell));
    m_editor->show();
    m_editorVisible = true;
    m_editor->setFocus(Qt::OtherFocusReason);
}

void TListView::commitEditor()
{
    if (!m_editorIndex.isValid()) {
        hideEditor();
        return;
    }
    const QModelIndex cell = m_editorIndex;
    // Forget the cell first: hiding moves the focus, which must not write a second time.
    m_editorIndex = QPersistentModelIndex();
    if (QAbstractItemModel *m = model()) {
        m->setData(cell, m_editor->text(), Qt::EditRole);
        const QModelIndex caption = cell.siblingAtColumn(0);
        if (OnEdited) {
            const QString before = caption.data(Qt::DisplayRole).toString();
            QString text = before;
            OnEdited(caption, text);
            if (text != before)
                m->setData(caption, text, Qt::EditRole);
        }
    }
    hideEditor();
}

void TListView::hideEditor()
{
    m_editorIndex = QPersistentModelIndex();
    m_editorVisible = false;
    if (m_editor->isVisible()) {
        const bool hadFocus = m_editor->hasFocus();
        m_editor->hide();
        if (hadFocus)
            setFocus(Qt::OtherFocusReason);
    }
}

void TListView::mousePressEvent(QMouseEvent *event)
{
    QTableView::mousePressEvent(event);
    hideEditor(); // a pending edit was written when the press took the focus from the editor
    m_cursorPos = event->position().toPoint();
    if (event->button() == Qt::MiddleButton)
        EditCaptionAt(m_cursorPos);
}

void TListView::mouseReleaseEvent(QMouseEvent *event)
{
    QTableView::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && !m_editorVisible)
        m_cursorPos = event->position().toPoint();
}

bool TListView::event(QEvent *event)
{
    // Every key press is offered as a short cut first, also one that a filter of the list takes
    // before it reaches keyPressEvent.
    if (event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent *>(event)->key() != Qt::Key_Control)
        m_ctrlAlone = false;
    return QTableView::event(event);
}

void TListView::keyPressEvent(QKeyEvent *event)
{
    QTableView::keyPressEvent(event);
    m_ctrlAlone = event->key() == Qt::Key_Control;
}

void TListView::keyReleaseEvent(QKeyEvent *event)
{
    QTableView::keyReleaseEvent(event);
    if (event->key() != Qt::Key_Control || !std::exchange(m_ctrlAlone, false))
        return;
    if (m_cursorPos != QPoint(-1, -1))
        EditCaptionAt(m_cursorPos);
}

void TListView::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    m_cursorPos = QPoint(-1, -1);
    hideEditor();
}

void TListView::wheelEvent(QWheelEvent *event)
{
    QTableView::wheelEvent(event);
    m_cursorPos = QPoint(-1, -1);
    hideEditor();
}

bool TListView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_editor) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                commitEditor();
                return true;
            }
            if (key == Qt::Key_Escape) {
                hideEditor();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut && m_editorVisible) {
            commitEditor();
        }
    }
    return QTableView::eventFilter(watched, event);
}
