#pragma once

#include "foundation/ui/UserPrompts.h"
#include "foundation/ui/controls/EditableListView.h"
#include "partslist/PartsListDocking.h"
#include "partslist/PartsListRow.h"

#include <QFontMetrics>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>
#include <vector>

class PartsListStore;
class QLabel;
class RunProgressPanel;
class QMenu;
class QAction;
class QStackedWidget;
class PartsListModel;
class QToolBar;
class QToolButton;
class TrkSmartTabs;

// The parts-list window: the tab strip, a toolbar with the counts, the ten lists (one shown at a
// time) and a bottom bar with the file and docking buttons. It shows the lists of a
// PartsListStore and forwards commands; the main window refreshes the captions.
class TPartListForm : public QWidget {
    Q_OBJECT
    // Written by the interface texts; the caption and the default list names follow it.
    Q_PROPERTY(QString PartsListCaption MEMBER PartsListCaption NOTIFY partsListCaptionChanged)
public:
    explicit TPartListForm(QWidget *parent = nullptr);

    // Binds the window to the lists; the views follow the store from then on.
    void setStore(PartsListStore *store);
    PartsListStore *store() const { return m_store; }

    TrkSmartTabs *SmartTabs = nullptr;
    QWidget *Panel1 = nullptr;
    QToolBar *ToolBar1 = nullptr;
    QLabel *LblNoOfItemsInPartslist = nullptr;
    QStackedWidget *Lists = nullptr;
    QWidget *PanelBottom = nullptr;
    RunProgressPanel *PanelQuickAddInProgress = nullptr; // progress of the long runs
    QWidget *PanelLineNo = nullptr;                      // LblLineNo and the move buttons
    QLabel *LblLineNo = nullptr;
    QToolButton *ButtonLoadPL = nullptr;
    QToolButton *ButtonSavePL = nullptr;
    QToolButton *ButtonPLAlignment = nullptr;
    QMenu *PopupMenuPartsList = nullptr;
    QAction *CopyToList = nullptr; // the sub-menu's own item
    std::array<QAction *, 10> CopyToListN{};
    QMenu *PopupMenuPartListAlignment = nullptr;
    std::array<QAction *, 6> AlignmentItems{}; // MNU_Integrated .. MNU_None, by menu Tag - 1

    // Caption of the parts-list label of the main window: the window title and default names.
    QString PartsListCaption = QStringLiteral("Parts List");

    // A list's view (with the in-place cell editor) is made when the list is first shown or its
    // view is asked for; makeListViews() makes the rest. Ten tables with their headers made at
    // once held up the start.
    TListView *listView(int listNo);
    void makeListViews();
    // The views made so far: a list without one has no selection and no open editor.
    TListView *madeListView(int listNo) const;
    std::vector<TListView *> madeListViews() const;
    // The name is a list's view's ("ListView4") that is not made yet.
    bool isUnmadeListView(const QString &name) const;
    TListView *activeList();
    int activeListNo() const;
    QList<int> selectedRows(int listNo) const;
    // A text the language gives the window as a field (property), or the English one before.
    QString languageField(const char *field, const char *english) const;

    // The command sets put their controls into the tool bar and the bottom bar in the window's
    // order of them, whichever set comes first. A command that is an action gets a button in the
    // bottom bar that shows and hides with it (a separator: a line).
    void addToToolBar(QAction *command);
    void addToToolBar(QWidget *control);
    void addToBottomBar(QWidget *control);
    QWidget *addToBottomBar(QAction *command);

    // Where the window shows on the screen, its frame included when it is a window of its own;
    // in the main window, its own area there. Dialogs are placed on it.
    QRect screenFrame() const;
    // Across this window a dialog either stands centred on it, or with its left edge half the
    // dialog's width right of the window's left edge.
    enum class DialogAcross { Centred, HalfItsWidthIn };
    // Moves dialog 80 pixels below this window's top, across as asked (by the width given, 0 for
    // the dialog's own), kept whole on the screen that shows this window.
    void placeDialog(QWidget &dialog, DialogAcross across = DialogAcross::Centred,
                     int width = 0) const;

    // Names, counts and every caption of this window that shows them.
    void refreshCaptions();
    // The line-number label and the selection count after a click on a list.
    void ListViewClick();

    // Reads a ".OV+" file into the active list and names the tab after it. On failure the
    // list and tab stay as they were and error says why.
    bool loadFile(const QString &path, QString *error);
    bool saveFile(const QString &path, QString *error);
    void ButtonLoadPLClick();
    void ButtonSavePLClick();
    // Load and Save take their captions' width (measured as the main window draws text) and 30
    // pixels more, so that a longer word of another language is never cut.
    void fitLoadAndSave(const QFontMetrics &metrics);
    // Reads every dropped file whose extension is exactly ".OV+"; stops at the first failure.
    void readDroppedFiles(const QStringList &paths);
    void CopySelectedItemsToList(int fromList, int toList);
    // The lists' font follows the main window's zoom.
    void TrackBarZoomChange(int pointSize);
    // The stored widths, each shown column at least as wide as its title; the list's own widths
    // stay as stored.
    // Columns first to last; a caption's change measures only its own column.
    static void applyColumnWidths(QTableView *view, PartsListModel *model, int first = 0,
                                  int last = PartsListColumn::Count - 1);

    // What the window asks the user goes through the prompts of the window it belongs to; on its
    // own it shows the desktop's boxes. The tab strip asks through them too.
    void usePrompts(UserPrompts &prompts);
    QString startFolder;

Q_SIGNALS:
    void partsListCaptionChanged();
    // Rows or names changed: the main window refreshes every caption.
    void countsChanged();
    // Exactly one row of the active list was selected.
    void rowSelected(int listNo, int row);
    // The selection of the active list changed.
    void selectionChanged(int listNo);
    void dockModeChosen(PartsListDock mode);
    // The user finished moving or sizing the window.
    void moveFinished();
    void windowHidden();
    // A list's view was made; it shows the list's rows from now on.
    void listViewMade(int listNo, TListView *view);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    static QString viewName(int listNo);
    TListView *makeListView(int listNo);
    void applyZoom(TListView *view) const;
    void showActiveList();
    // Reads a file with the wait cursor, refreshes the counts and reports a failure.
    bool openIntoActiveList(const QString &path);
    void onSelectionChanged(int listNo);

    PartsListStore *m_store = nullptr;
    std::array<TListView *, 10> m_views{};
    int m_zoomPointSize = 0; // 0: not zoomed yet
    QTimer m_moveSettle;
    DesktopPrompts m_desktopPrompts{this};
    UserPrompts *m_prompts = &m_desktopPrompts;
};
