#pragma once

#include "catalogue/MultiSelection.h"

#include <QList>
#include <QObject>
#include <QString>

class QAbstractButton;
class QFrame;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QToolBar;
class QToolButton;
class QWidget;

// The multi-selection view of the main window: while several rows of the product list are
// selected, the panel over the detail area lists them and the multi-selection tool bar takes the
// place of the main tool bar. The groups that act on a selection connect their buttons of the
// bar (found by name); this panel only shows, enables and hides them.
class MultiSelectPanel : public QObject {
    Q_OBJECT
public:
    // topArea: what the page lies over; covered: the panels under it, hidden while it shows;
    // photo: the product's photo, hidden and disabled while it shows.
    MultiSelectPanel(QWidget &window, QWidget &topArea, QList<QWidget *> covered, QWidget &photo);

    // Shows the view for a selection of several rows; with no product among them the view is
    // left again. Returns whether it is shown.
    bool show(const MultiSelectionView &view);
    // Back to the single-product view.
    void leave();
    bool isShown() const;

    // The text before the count ("items selected" in the current language).
    QString TextItemsSelected = QStringLiteral("Items selected:");

    QFrame *PanelMultiSelect = nullptr;
    QLabel *LabelMultiSelect = nullptr;
    QListWidget *ListBoxMultiSelect = nullptr;
    QToolBar *ToolBarMulitSelect = nullptr;
    // The buttons of the circuit-diagram and CAD-basket hand-overs, which their groups connect.
    QToolButton *ButtonAdd2SchemlinMulti = nullptr;
    QToolButton *BtnCADMulti = nullptr;
    // The bar's buttons that the copies and the basket act on.
    QToolButton *BtnCopyAllMulti = nullptr;
    QToolButton *BtnAdd2BasketMulti = nullptr;
    // Parts lists: the bar's button that adds the selected products to the active list.
    QToolButton *BtnAddToPartsListMulti = nullptr;

    // A button at the end of the bar for a command of the detail panel that acts on the
    // selection; it follows `original` (caption, hint, enabled, shown) and presses it.
    QToolButton *addTwin(QAbstractButton &original, const QString &name);

private:
    void setMultiView(bool multi);
    QToolButton *addBarButton(const QString &name);
    void place();

    QWidget &m_window;
    QList<QWidget *> m_covered;
    QWidget &m_photo;
    QHBoxLayout *m_barRow = nullptr;
};
