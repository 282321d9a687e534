#pragma once

#include "partslist/ListOperations.h"
#include "partslist/PartsListCopies.h"
#include "partslist/QuickAddRunner.h"
#include "partslist/RowEditorSession.h"
#include "partslist/ui/export/RunProgressPanel.h"
#include "productinfo/ConfiguredDataSheets.h"

#include <QMessageBox>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class ClipboardWriter;
class ProductList;
class QAction;
class QMenu;
class QTimer;
class QMouseEvent;
class QTableView;
class QToolButton;
class QuickDataCollector;
class TPartListForm;
class TPartsListEditForm;
class TPartsListFormDeleteAllItems;
class TQuickAddForm;
class UserPrompts;

// A full copy as the export options give it: the options and where it goes after the clipboard.
struct FullCopyRequest {
    PartsListCopies::FullCopyOptions options;
    bool quickData = false; // fetch the rows' quick data first
    int destination = 1;    // 1 clipboard only, 4 on into Word, 12 on into Outlook
};

// What the parts-list commands need of the rest of the program. The composition implements it.
class PartsListHost {
public:
    virtual ~PartsListHost() = default;
    // The part-number heading of the product list and the quantity field's hint (the ordering
    // copy's header), and the parts-list word (default list names).
    virtual QString partNoHeading() const = 0;
    virtual QString quantityHint() const = 0;
    virtual QString partsListLabel() const = 0;
    // The main window's values that new and refilled rows take.
    virtual AddToListInputs addInputs() const = 0;
    // The catalogue, look-ups and web clients of a quick-add run.
    virtual QuickAddRunner::Context quickAddContext() const = 0;
    // The links of copied rows; rows of the confirmed variants link their configuration's data
    // sheet.
    virtual const PartsListCopies::LinkSource &
    linkSource(const ConfirmedConfigurations &confirmed) const = 0;
    // The export options for a full copy of rows rows with selected of them selected; nothing
    // when the user cancels. copyCaption names the copy (the dialog's title and its OK button).
    virtual std::optional<FullCopyRequest> askFullCopy(int rows, int selected,
                                                       const QString &copyCaption) = 0;
    // Hands a finished full copy on to Word or Outlook (destination 4 or 12); withHeading when
    // the table's first line is its heading.
    virtual void handOnFullCopy(int destination, const QString &title, const QString &html,
                                const QString &text, bool withHeading) = 0;
    // Fetching quick data needs the catalogue service; null when there is none.
    virtual class CatalogueService *catalogueService() = 0;
    virtual ClipboardWriter &clipboard() = 0;
    virtual QString clipboardText() const = 0;
    // Every caption that shows a list's name or row count.
    virtual void countsChanged() = 0;
    // While a quick add reads, the clipboard monitor ignores every change (the run's own
    // look-ups and the user's copies meanwhile).
    virtual void quietClipboardMonitor(bool quiet) = 0;
    // Before the row editor opens: a list docked inside the main window is made high enough to
    // work in, and the editor placed over it.
    virtual void makeRoomForEditor(QWidget &editor) = 0;
    // Places a dialog at the centre of the main window (quick add's first showing).
    virtual void centreOnMainWindow(QWidget &dialog) = 0;

    // What a configurator run leaves in the main window: the ID codes, part number and type.
    struct Configuration {
        QString id1, id2, partNo, type;
    };
    // Whether the main window offers its configurator (it shows a configurable product).
    virtual bool configuratorOffered() const { return false; }
    // Starts the main window's configurator. done runs once when the run ends, with the main
    // window's values when it handed back a configuration, with nothing otherwise. False when no
    // run could start; done then never runs.
    virtual bool runConfigurator(std::function<void(std::optional<Configuration>)> done)
    {
        (void)done;
        return false;
    }
};

// The commands of the parts-list window: the toolbar and bottom buttons, the context menu, the
// keys of the lists, sorting by a column, moving, multiplying, rounding, merging, deleting,
// the copies, quick add and the row editor. It adds its controls to the window and enables
// them by the selection; the list data is changed only through the models.
class PartsListCommands : public QObject {
    Q_OBJECT
public:
    // prompts: what the commands ask the user, and their own dialogs (quick add, the row editor,
    // delete all).
    PartsListCommands(TPartListForm &form, PartsListHost &host, TQuickAddForm &quickAdd,
                      TPartsListEditForm &editor, TPartsListFormDeleteAllItems &deleteAll,
                      UserPrompts &prompts, QObject *parent = nullptr);
    ~PartsListCommands() override;

    // The commands, by the names of their controls.
    void ListViewColumnClick(int listNo, int column);
    void SortUpClick();
    void SortDownClick();
    void SortFirstClick();
    void SortLastClick();
    void MnuMulitplyQuantityClick(int factor);
    void AdjusttoPackagingUnitsClick();
    void BtnConsolidateClick();
    void ButtonAutoFitClick();
    void DeleteSelectedClick();
    void DelAllClick();
    void PartListCopyQuickClick(int tag);
    void PartListCopyForSAPStarClick();
    void PartsListCopyAllClick();
    void ProceedQuickAdd();
    void ButtonCancelClick();
    void PartsListEditClick();
    void ListViewDblClick(int listNo, const QPoint &viewportPos);
    void SelectAll();

    bool quickAddRunning() const;
    const QuickAddRunner &quickAddRunner() const { return *m_runner; }

    // The controls this controller adds.
    QToolButton *Cut = nullptr, *DelAll = nullptr, *Copy_Image = nullptr, *BtnConsolidate = nullptr,
                *QuickAddButton = nullptr;
    QToolButton *SortFirst = nullptr, *BtnSortUp = nullptr, *BtnSortDown = nullptr,
                *SortLast = nullptr, *ButtonAutoFit = nullptr;
    QMenu *PopupMenuCopySpecial = nullptr;
    QAction *PartListCopyForSAP = nullptr, *PartListCopyForQDR = nullptr,
            *PartListCopyForSAPStar = nullptr;
    QAction *PartsListCut = nullptr, *PartsListDeleteAll = nullptr, *PartsListCopyAll = nullptr,
            *ConsolidateSameItems = nullptr, *First = nullptr, *SortUp = nullptr,
            *SortDown = nullptr, *Last = nullptr, *AdjusttoPackagingUnits = nullptr,
            *PartsListEdit = nullptr, *MNUAutoFitColumnWidthPartsList = nullptr;
    QMenu *CurrentSelectionQuantity = nullptr;
    // Repeats a held move button: first after 700 ms, then every 200 ms.
    QTimer *Timer1 = nullptr;
    // The held move button moves up.
    bool DirectionUp = false;
    // The window's progress panel, which the export commands' runs show in too.
    RunProgressPanel *PanelQuickAddInProgress = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    // Presses and double clicks on a list's empty area (outside every row).
    bool viewportMouse(QTableView &view, const QMouseEvent &event);
    void bindList(int listNo, QTableView *view);
    void updateEnabled();
    void setListCommandsEnabled(bool enabled);
    void moveSelected(int move);
    QTableView *openEditorList() const;
    void quickAddFinished(const QuickAddSummary &summary);
    // The full copy after the configuration checks: fetches the rows' quick data first when asked.
    void copyWithQuickData(const FullCopyRequest &request, const std::vector<bool> &selected);
    void runFullCopy(const FullCopyRequest &request, const std::vector<bool> &selected);
    // Row editor.
    void loadEditor(int row);
    void applyEditor();
    void stepEditor(bool forward);
    void refillEditor(bool byPartNo);
    void configureAgain();
    // While a configurator run for the editor waits, OK and the steps are off: the result belongs
    // to the row loaded when the run started.
    void setConfiguring(bool on);
    int editedRow() const;

    TPartListForm &m_form;
    PartsListHost &m_host;
    TQuickAddForm &m_quickAdd;
    TPartsListEditForm &m_editor;
    TPartsListFormDeleteAllItems &m_deleteAll;
    UserPrompts &m_prompts;
    ListOperations::SortState m_sort;
    std::unique_ptr<QuickAddRunner> m_runner;
    std::unique_ptr<QuickDataCollector> m_quickData;
    QPointer<ConfigurationChecks> m_checks; // the data sheets' configurations, while asked
    ConfirmedConfigurations m_confirmed;    // what the last checks confirmed
    std::unique_ptr<RowEditorSession> m_session;
    quint64 m_editorLoads = 0; // counts loads and closes, so a late result finds its editor gone
    bool m_configuring = false;
    int m_editorColumn = -1; // the column double-clicked last
    // Where the context menu was opened last, in viewport coordinates; none before the first.
    std::optional<QPoint> m_menuPos;
    bool m_commandsEnabled = true;
    bool m_moving = false;
    QList<int> m_selectionBeforeEmptyPress;
    bool m_firstQuickAdd = true;
    bool m_firstEditor = true;
    bool m_firstDeleteAll = true;
};
