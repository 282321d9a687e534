#pragma once

#include <QPointer>
#include <QWidget>

class QAction;
class QListWidget;
class TPopupMenu;

// The list window in which a list-style popup menu shows its entries: the first PopupCount
// entries make up its height, a scroll bar the rest; hovering selects, a click or Return runs the
// entry, Esc or a click elsewhere closes it.
class TPopupForm : public QWidget {
    Q_OBJECT
public:
    explicit TPopupForm(QWidget *parent = nullptr);
    TPopupForm(QWidget *owner, TPopupMenu *menu, int popupCount);

    QListWidget *listBox() const { return m_list; }
    static constexpr int kWidth = 460;
    // Height of one entry: at least 15 pixels, more for a large font.
    int rowHeight() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void build(TPopupMenu *menu, int popupCount);
    void runSelected(bool closeFirst);

    QListWidget *m_list = nullptr;
    QList<QPointer<QAction>> m_actions;
};
