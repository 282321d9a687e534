#pragma once

#include <QPersistentModelIndex>
#include <QPoint>
#include <QTableView>

#include <functional>

class QLineEdit;

// A report-style list (rows of cells, column 0 the caption) with an editor that opens over any
// cell: a middle click opens it at the click, a Ctrl press at the last click, EditCaptionAt from
// code. An editor opened by Ctrl closes unwritten when Ctrl turns out to start a short cut
// (Ctrl+C, Ctrl+A) or a Ctrl+click, so the list's short cuts and its multiple selection stay in
// reach. Return or leaving the editor writes typed text into the cell through the model; Esc,
// scrolling and a click into the list close an untouched editor without writing.
class TListView : public QTableView {
    Q_OBJECT
public:
    explicit TListView(QWidget *parent = nullptr);

    // Opens the editor over the cell at a point of the viewport; nothing outside the cells or
    // where the editing check refuses.
    void EditCaptionAt(const QPoint &pos);
    bool IsEditorVisible() const { return m_editorVisible; }
    QLineEdit *editor() const { return m_editor; }
    QPoint cursorPos() const { return m_cursorPos; }

    // Asked before a cell is edited; default: every cell the model lets edit.
    std::function<bool(const QModelIndex &cell)> OnEditing;
    // Told after a cell was written, with the row's caption; the caption becomes the text as the
    // handler leaves it.
    std::function<void(const QModelIndex &row, QString &caption)> OnEdited;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void commitEditor();
    void hideEditor();

    QLineEdit *m_editor = nullptr;
    QPersistentModelIndex m_editorIndex;
    QPoint m_cursorPos{-1, -1};
    bool m_editorVisible = false;
    bool m_openedByCtrl = false; // the open editor came from a Ctrl press
};
