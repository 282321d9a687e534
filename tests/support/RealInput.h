#pragma once

// A user's hands for window tests. Every event goes to the shown top-level window at a point of
// it, and Qt routes it from there as it routes the user's: to whatever widget is drawn under that
// point, or, for keys, to whatever has the focus. A control covered by another widget, hidden by
// the layout or cut off by the window therefore fails its test as it fails its user.
//
// `QTest::mouseClick(widget, …)` and `QTest::keyClicks(widget, …)` hand the event straight to the
// widget named, whatever covers it; `click()` and `setText()` skip the screen altogether. Use
// them only to set a scene, never for the step a test is about.

#include <QIcon>
#include <QList>
#include <QModelIndex>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

class QAbstractItemView;
class QComboBox;
class QAction;
class QLabel;
class QMenu;
class QWidget;

namespace RealInput {

// Why a user could not press `control` at `pos` (its own coordinates; the centre when null):
// not shown, of no size, outside its window or clipped by a parent, or covered by another widget
// (named). Empty when the widget under that point is the control or one of its children.
QString whyNotReachable(const QWidget *control, QPoint pos = {});

// A press and release of `button` at `pos` of `control` (its centre when null), sent to its
// top-level window; fails, naming the reason, where the user could not reach that point. Shift
// and Ctrl in `modifiers` are pressed before the click and released after it, as keys.
::testing::AssertionResult click(QWidget *control, QPoint pos = {},
                                 Qt::MouseButton button = Qt::LeftButton,
                                 Qt::KeyboardModifiers modifiers = {});
::testing::AssertionResult doubleClick(QWidget *control, QPoint pos = {});
// Press and release apart, for a held button.
::testing::AssertionResult press(QWidget *control, QPoint pos = {});
::testing::AssertionResult release(QWidget *control, QPoint pos = {});
// The pointer moved to `pos` of `control`, with the buttons held as pressed (a drag between a
// press and a release).
::testing::AssertionResult moveTo(QWidget *control, QPoint pos);

// The user scrolls the lists and areas around `control` with their scroll bars until it shows
// (a button on a list's header scrolls with the list). Fails where no scroll bar brings it in.
::testing::AssertionResult scrollIntoView(QWidget *control);

// A click on an item of a view, at the centre of its drawn cell (scrolled to first, as a user
// scrolls to it). `modifiers` as Ctrl or Shift extend the selection.
::testing::AssertionResult clickItem(QAbstractItemView *view, const QModelIndex &index,
                                     Qt::KeyboardModifiers modifiers = {});
::testing::AssertionResult doubleClickItem(QAbstractItemView *view, const QModelIndex &index);

// A click on an entry of a menu that is open on screen (popped up by a click or a key).
::testing::AssertionResult clickMenuEntry(QMenu *menu, QAction *entry);

// Clicks `control` at `pos` with `button` (where null: a split button's arrow, any other control's
// centre), then in the menu that opens the
// entries of `path` in turn: the sub-menus' own entries first, the entry chosen last. The menu may
// open at once or later (a label's waits for the double-click time), with a loop of its own or
// without. Fails, closing what opened, where no menu opens or an entry is not shown in it.
::testing::AssertionResult chooseInMenu(QWidget *control, const QList<QAction *> &path,
                                        QPoint pos = {}, Qt::MouseButton button = Qt::LeftButton);

// Runs `command` of `top` as a user reaches it: a click on the tool button that shows it, or on the
// button whose menu (or a sub-menu of it) holds it, then on its entry. Fails where no shown button
// of `top` offers it.
::testing::AssertionResult chooseCommand(QWidget *top, QAction *command);

// The menu or other popup open on screen, if any.
QWidget *openPopup();
// Opens a combo box with a click and clicks the entry in row `row` of its list.
::testing::AssertionResult pickInBox(QComboBox *box, int row);

// What an open menu draws for one of its entries when it paints: the text (caption, a tab and
// the shortcut a user reads beside it) and the picture. Empty where the entry is not drawn.
struct DrawnMenuEntry {
    QString text;
    QIcon icon;
    QRect rect;
};
DrawnMenuEntry drawnEntry(QMenu *menu, QAction *entry);

// Keys typed into whatever has the focus in the active window, key by key.
void type(const QString &text);
void key(Qt::Key key, Qt::KeyboardModifiers modifiers = {});
// Clicks into a field, selects its text with Ctrl+A and types over it, as a user replaces a value.
::testing::AssertionResult typeInto(QWidget *field, const QString &text);

// Text copied in another program: the clipboard changes without this program's own mark, as a
// copy in any other program reaches it; the event loop then turns once, as the desktop's
// notification would, so the clipboard monitor sees it.
void copyInAnotherProgram(const QString &text);

// Why a label's text is not shown whole: the label is hidden, narrower or lower than its lines
// need (wrapped at its width where it wraps), or another widget covers either end of a line. Empty
// when a user sees all of it.
QString whyTextNotWhole(const QLabel *label);

// The widget with the keyboard focus, for messages.
QString focusName();
// A widget's class and object name (and its nearest named parent) for messages.
QString describe(const QWidget *w);

// Every shown control of `top` a user could not reach: outside the window or clipped by a parent,
// of no size, covered at its centre by another widget, a button or menu entry with neither caption
// nor picture, or one whose caption is its object name, and a column title covered by a control
// standing on its list's header; a main window's own menu of its tool bars with such an entry, and
// a tool bar that can be dragged off its place. One line per fault.
QStringList unreachableControls(const QWidget *top);

} // namespace RealInput
