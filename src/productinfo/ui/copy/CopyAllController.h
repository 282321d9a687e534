#pragma once

#include "productinfo/CopyOptions.h"
#include "productinfo/OfficeHandOver.h"
#include "productinfo/ProductSheet.h"
#include "productinfo/TableCopy.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>

class ActionRegistry;
class CatalogueView;
class ClipboardMonitorController;
class CopyController;
class FeatureRequests;
class ProductInfoPanel;
class QAction;
class QProgressDialog;
class QWidget;
class SettingsStore;
class TExportForm;
class TExportFormMulit;
class TopFeatureSource;
class UserPrompts;

// "Copy all" of the main window: the product sheet of the shown product and the table copy of
// the selected products, to the clipboard (marked as the program's own copy) and on request into
// a word-processor document or a new mail. The copy options dialog shows the stored choices; a
// run that forces some (one product, more than 100 rows) forces them for that run only.
class CopyAllController : public QObject {
    Q_OBJECT
public:
    enum class Mode { ccTableLine = 0, ccFullInfo = 1, ccWord = 2, ccOutlook = 3 };

    // The options dialog runs through `prompts`.
    CopyAllController(QWidget &window, ProductInfoPanel &panel, CatalogueView &catalogue,
                      CopyController &copies, TExportFormMulit &dialog, SettingsStore *store,
                      UserPrompts &prompts);
    ~CopyAllController() override;

    // The one entry point of the copy buttons, menus and function keys.
    void CopyAllToClipboard(Mode mode, bool skipDialog);
    // The "Outlook" command: the shown product's sheet into a new mail.
    void OutlookCopyAllClick();
    // "Copy" of the alternatives' menu: the rows of the alternatives join the selection, then
    // the selected text of the focused input field, or else copy all with the options dialog.
    void CopyA4Click();
    // Function keys 89 to 93; false for other codes.
    bool runFunctionKey(int code);
    // The clipboard monitor's full-information, table-line, Word and Outlook copy-back actions,
    // each without the options dialog.
    void connectClipboardActions(ClipboardMonitorController &clipboard);
    // Codes 89 to 93 of the function keys and Return.
    void registerActions(ActionRegistry &actions);

    // Where the top features of other rows come from; without one, the table has only the
    // shown product's features.
    void setFeatureSource(TopFeatureSource *source) { m_features = source; }
    const CopyOptions &options() const { return m_options; }

    // The export options dialog of the parts lists: its two lists are built and its choices read
    // once, after the window's texts are set, and written back at the end.
    void loadExportForm(TExportForm &form);
    void saveExportForm(TExportForm &form) const;
    // The last copy, as it went to the clipboard.
    const CopyOutput &lastCopy() const { return m_last; }
    // The whole sheet into a mail from column 4's menu, which alternatives replace.
    QAction *addInfo4ToOutlook() const { return m_addInfo4ToOutlook; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Copy all with the options dialog.
    void copyAll();
    ProductSheetInput sheetInput() const;
    TableCopyContext tableContext() const;
    TableLinkContext linkContext() const;
    void prepareDialog(int selectedRows, bool single);
    int showDialog();
    void copySheet(OfficeHandOver::Target *target);
    void copyTable(const std::vector<const TListData *> &rows, const CopyOptions &run,
                   OfficeHandOver::Target *target);
    void finishTable(const std::vector<TableCopyRow> &rows, const CopyOptions &run,
                     OfficeHandOver::Target *target);
    void handOver(OfficeHandOver::Target target, bool withDetails, OfficeHandOver::Body body);

    QWidget &m_window;
    UserPrompts &m_prompts;
    ProductInfoPanel &m_panel;
    CatalogueView &m_catalogue;
    CopyController &m_copies;
    TExportFormMulit &m_dialog;
    SettingsStore *m_store;
    TopFeatureSource *m_features = nullptr;
    CopyOptions m_options;
    CopyOutput m_last;
    bool m_exportLoaded = false;
    QAction *m_addInfo4ToOutlook = nullptr;
};
