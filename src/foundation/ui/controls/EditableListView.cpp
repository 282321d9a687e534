#include "foundation/ui/controls/EditableListView.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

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
    m_editor->setModified(false);
    m_editor->show();
    m_editorVisible = true;
    m_openedByCtrl = false;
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
    m_openedByCtrl = false;
    if (m_editor->isVisible()) {
        // The list takes the focus before the editor hides: hiding the focused editor would
        // pass the focus on as a Tab does, which moves the list's current cell and selection.
        if (m_editor->hasFocus())
            setFocus(Qt::OtherFocusReason);
        m_editor->hide();
    }
}

void TListView::mousePressEvent(QMouseEvent *event)
{
    // An editor nobody typed into closes unwritten, before the press moves the focus: Ctrl opens
    // one at every Ctrl+click, and that selection must not write the cell (nor correct its
    // quantity). Typed text is written when the press takes the focus from the editor.
    if (m_editorVisible && !m_editor->isModified())
        hideEditor();
    QTableView::mousePressEvent(event);
    hideEditor();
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

void TListView::keyPressEvent(QKeyEvent *event)
{
    QTableView::keyPressEvent(event);
    // Ctrl pressed in an open editor reaches the list too: the editor keeps its text and its
    // keys then, however it was opened.
    if (event->key() == Qt::Key_Control && !event->isAutoRepeat() && !m_editorVisible &&
        m_cursorPos != QPoint(-1, -1)) {
        EditCaptionAt(m_cursorPos);
        m_openedByCtrl = m_editorVisible;
    }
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
        if (event->type() == QEvent::ShortcutOverride && m_openedByCtrl &&
            !m_editor->isModified() && static_cast<QKeyEvent *>(event)->key() != Qt::Key_Control) {
            // Ctrl was the start of a short cut (Ctrl+C, Ctrl+X): the editor it opened closes
            // unwritten and the key goes on to the list and its menus, as if it had never opened.
            hideEditor();
            event->ignore();
            return true;
        }
        if (event->type() == QEvent::KeyRelease &&
            static_cast<QKeyEvent *>(event)->key() == Qt::Key_Control)
            m_openedByCtrl = false; // from now on keys are meant for the editor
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
