#pragma once

class QAction;
class QToolBar;
class QToolButton;

// A tool bar outside a main window folds the entries it has no room for behind its "»" button but
// cannot unfold them there. This makes "»" open a menu of the folded entries instead, each doing
// what its button does.
void offerFoldedEntries(QToolBar &bar);

// The entry that stands for `button` in that menu while it is folded: its command, or for a
// button without one an entry of its own that clicks it.
QAction *foldedEntryOf(QToolButton &button);
