/*
 * Builds the "copy all" output of the main window: a product sheet for one shown product, or a
 * numbered table for several selected rows. The result goes on the clipboard and, when asked, to
 * Word or Outlook. The constructor wires the copy button, its menu, the panel's copy menus and the
 * list's Ctrl+C to copyAll. Function keys and clipboard-monitor actions call CopyAllToClipboard
 * directly. CopyAllToClipboard prepares and may show the options dialog, then goes to copySheet or
 * copyTable. Both finish at once or, when quick data is wanted and a feature source is set, after
 * asynchronous FeatureRequests answer; each finished copy is kept in m_last, which handOver reads.
 */
#include "productinfo/ui/copy/CopyAllController.h"

#include "catalogue/ProductList.h"
#include "catalogue/ui/list/CatalogueView.h"
#include "catalogue/ui/list/MultiSelectPanel.h"
#include "catalogue/ui/list/ProductListModel.h"
#include "catalogue/ui/search/ClipboardMonitorController.h"
#include "foundation/ui/UserPrompts.h"
#include "foundation/ui/controls/LnkLabel.h"
#include "productinfo/FeatureRequests.h"
#include "productinfo/ui/copy/CopyController.h"
#include "productinfo/ui/copy/ExportForms.h"
#include "productinfo/ui/panel/ProductInfoPanel.h"
#include "shell/FunctionKeyActions.h"
#include "shell/Options.h"
#include "shell/SettingsStore.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QProgressDialog>
#include <QToolButton>
#include <QTreeView>

namespace {

// Shows the hourglass while a copy is built, and the normal cursor again whatever happens.
struct BusyCursor {
    // Qt keeps override cursors on a stack, so each object pushes one entry and its destructor
    // pops that same entry, also when a build throws.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

// window becomes the Qt parent, so the controller is deleted with the main window; every other
// reference must outlive it. store may be null: options then start from their defaults and are
// never saved.
CopyAllController::CopyAllController(QWidget &window, ProductInfoPanel &panel,
                                     CatalogueView &catalogue, CopyController &copies,
                                     TExportFormMulit &dialog, SettingsStore *store,
                                     UserPrompts &prompts)
    : QObject(&window), m_window(window), m_prompts(prompts), m_panel(panel),
      m_catalogue(catalogue), m_copies(copies), m_dialog(dialog), m_store(store)
{
    setObjectName(QStringLiteral("CopyAllController"));
    if (m_store)
        m_options.load(*m_store);
    // The MenuButtonPopup mode set below keeps the button's own click, which runs copyAll, apart
    // from its arrow, which opens this menu.
    QToolButton *button = panel.controls().BtnCopyAll;
    connect(&panel, &ProductInfoPanel::copyAllClicked, this, &CopyAllController::copyAll);
    // The copy button's menu: the sheet into a mail, and the table line without the dialog.
    auto *menu = new QMenu(button);
    menu->setObjectName(QStringLiteral("PopupMenuCopyAll"));
    // Captures menu by reference, so it is only usable while menu is in scope; run may be any
    // callable that can be connected to triggered.
    const auto add = [&](const char *name, const char *caption, auto run) {
        QAction *a = menu->addAction(QString::fromLatin1(caption));
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, run);
    };
    add("OutlookCopyAll", "Copy -> Outlook [Full product information]",
        [this] { OutlookCopyAllClick(); });
    add("CopyTableLine", "Copy [Table line]",
        [this] { CopyAllToClipboard(Mode::ccTableLine, false); });
    add("CopyOutlookTableLine", "Copy -> Outlook [Table line]",
        [this] { CopyAllToClipboard(Mode::ccOutlook, false); });
    button->setMenu(menu);
    button->setPopupMode(QToolButton::MenuButtonPopup);
    // Each copy menu of the panel ends with the whole sheet: copied, or into a mail.
    const auto sheetEntries = [this](QMenu *menu, const QString &copy, const QString &outlook,
                                     void (CopyAllController::*run)()) {
        QAction *a = menu->addAction(QStringLiteral("Copy"));
        a->setObjectName(copy);
        connect(a, &QAction::triggered, this, run);
        a = menu->addAction(QStringLiteral("Copy -> Outlook"));
        a->setObjectName(outlook);
        connect(a, &QAction::triggered, this, [this] { OutlookCopyAllClick(); });
        // Returns the Outlook action so the loop below can keep the one of column 4.
        return a;
    };
    const PanelCopyMenus &menus = copies.copyMenus();
    // Letter and number make the object names: 'P' yields "CopyP1" for the copy entry and "CopyP2"
    // for the Outlook entry.
    const std::pair<QMenu *, char> sheetMenus[] = {{menus.partNo, 'P'},
                                                   {menus.typeCode, 'T'},
                                                   {menus.description, 'D'},
                                                   {menus.quickData, 'Q'}};
    for (const auto &[menu, letter] : sheetMenus)
        sheetEntries(menu, u"Copy" + QChar::fromLatin1(letter) + u'1',
                     u"Copy" + QChar::fromLatin1(letter) + u'2', &CopyAllController::copyAll);
    // Column 4's copy takes the alternatives along.
    for (int n = 1; n <= 9; ++n) {
        // For n = 4 the menu is menus.addInfo[3], the entries are named "CopyA4" and "CopyA4O",
        // and the copy runs CopyA4Click; the other eight columns run copyAll. addInfo must
        // therefore hold at least nine menus.
        QAction *outlook =
            sheetEntries(menus.addInfo[size_t(n - 1)], QStringLiteral("CopyA%1").arg(n),
                         QStringLiteral("CopyA%1O").arg(n),
                         n == 4 ? &CopyAllController::CopyA4Click : &CopyAllController::copyAll);
        if (n == 4)
            m_addInfo4ToOutlook = outlook;
    }
    // The multi-select panel's button takes the same path as the panel's copy button, so it also
    // opens the options dialog.
    connect(catalogue.multiSelect()->BtnCopyAllMulti, &QAbstractButton::clicked, this,
            &CopyAllController::copyAll);
    // Ctrl+C in the product list is the details menu's copy of the selected products, never a
    // copy of the cell under the cursor.
    panel.surroundings().ProductList.installEventFilter(this);
}

CopyAllController::~CopyAllController() = default;

void CopyAllController::connectClipboardActions(ClipboardMonitorController &clipboard)
{
    using A = ClipboardAction;
    const std::pair<A, Mode> copies[] = {
        {A::CB_FullProductinformation, Mode::ccFullInfo},
        {A::CB_FullProductinformationTableLine, Mode::ccTableLine},
        {A::PR_Worddocument, Mode::ccWord},
        {A::PR_Outlookmailtableline, Mode::ccOutlook},
    };
    // Each clipboard action maps to one mode and always skips the dialog. The init-capture copies
    // mode because a structured binding cannot be captured by a lambda before C++20.
    for (const auto &[action, mode] : copies)
        clipboard.setActionHandler(action, [this, mode = mode] { CopyAllToClipboard(mode, true); });
    // Full information into Outlook has no mode of its own and goes straight to the sheet path.
    clipboard.setActionHandler(A::PR_Outlookfullinfo, [this] { OutlookCopyAllClick(); });
}

bool CopyAllController::runFunctionKey(int code)
{
    // Codes map to the same actions as the clipboard monitor: 89 full info, 90 table line, 91
    // Word, 92 Outlook table line, 93 sheet into Outlook; each one skips the dialog.
    switch (code) {
    case 89:
        CopyAllToClipboard(Mode::ccFullInfo, true);
        return true;
    case 90:
        CopyAllToClipboard(Mode::ccTableLine, true);
        return true;
    case 91:
        CopyAllToClipboard(Mode::ccWord, true);
        return true;
    case 92:
        CopyAllToClipboard(Mode::ccOutlook, true);
        return true;
    case 93:
        OutlookCopyAllClick();
        return true;
    default:
        return false;
    }
}

void CopyAllController::registerActions(ActionRegistry &actions)
{
    // The range must match the cases of runFunctionKey; its false result for other codes is
    // dropped here.
    actions.registerRange(89, 93, [this](int code) { runFunctionKey(code); });
}

ProductSheetInput CopyAllController::sheetInput() const
{
    // Combines panel state, the focused catalogue row and the current controls into the sheet
    // builder's input. Without a focused row, the picture, symbol, row kind and add-info values
    // keep their defaults.
    ProductSheetInput in;
    const ProductPanelState &state = m_panel.state();
    in.protocol = m_panel.language.Protocol;
    in.ticketSystemCopy = m_copies.ticketSystemCopy();
    in.heading = m_copies.values().heading;
    in.heading.catalogueLink = state.links.value(QStringLiteral("LabelSearch"));
    if (const TListData *focused = m_catalogue.focusedRecord()) {
        const TListData &row = *focused;
        in.pictureId = row.PIC_;
        in.symbolId = row.SYM_;
        in.heading.rowKind = row.BTN_;
        in.packagingUnit = row.PACKINGUNIT_;
        for (std::size_t i = 0; i < 9; ++i)
            in.addInfoValues[i] = row.AdditionalInformation[i];
    }
    // A quantity typed into the panel overrides the row's packing unit: a row with "10" and a
    // typed "25" gives "25".
    if (const QString typed = m_panel.quantity(); !typed.isEmpty())
        in.packagingUnit = typed;
    const QAbstractItemModel *model = m_catalogue.model();
    // Captions come from fixed model columns, 2 for the part number and 4 for the packing unit;
    // without a model they stay empty.
    in.partNoCaption = model ? model->headerData(2, Qt::Horizontal).toString() : QString();
    in.packagingUnitCaption = model ? model->headerData(4, Qt::Horizontal).toString() : QString();
    const PanelOptions &o = m_panel.options;
    const CustomerDataRelease customer = m_catalogue.release();
    // AddInfoShowOnClipboard counts from 1, so array slot 0 asks the customer release about column
    // 1.
    for (std::size_t i = 0; i < 9; ++i)
        in.addInfoColumns[i] = {o.addInfoShow[i], customer.AddInfoShowOnClipboard(int(i) + 1),
                                o.addInfoDescription[i], o.addInfoEmptyValue[i]};
    // A chosen customer part number marks the sheet as carrying the customer key, captioned with
    // the additional-search description.
    if (const std::optional<QString> custPartNo = m_panel.chosenCustPartNo()) {
        in.customerKeyChosen = true;
        in.customerKeyCaption = o.additionalSearchDescription;
        in.customerPartNo = *custPartNo;
    }
    const DetailControls &c = m_panel.controls();
    // Every link set this way starts as available; only the related data sheet and the basket are
    // narrowed afterwards by their controls' visibility.
    const auto link = [&](SheetLink kind, const QString &caption, const char *label) {
        in.links[std::size_t(kind)] = {caption, state.links.value(QString::fromLatin1(label)),
                                       true};
    };
    link(SheetLink::Doku, c.BtnDocumentation->toolTip(), "LnkLabelDocumentation");
    link(SheetLink::Manual, c.BtnUserManual->toolTip(), "LnkLabelManual");
    link(SheetLink::DataSheet, c.BtnDataSheet->toolTip(), "LnkLabelDatasheet");
    // The data sheet is built anew: a confirmed configuration has a sheet of its own.
    in.links[std::size_t(SheetLink::DataSheet)].link = m_copies.link(LinkKind::DataSheet);
    link(SheetLink::RelDataSheet, c.BtnRelDataSheet->toolTip(), "LnkLabelRelDatasheet");
    link(SheetLink::EPLAN, QStringLiteral("EPLAN Data Portal"), "LnkLabelEPLAN");
    link(SheetLink::Acc, c.BtnAccessories->toolTip(), "LnkLabelAccessories");
    link(SheetLink::CAD, c.BtnCAD->toolTip() + u"/Eplan", "LnkLabelCAD");
    link(SheetLink::Spare, c.BtnSpareParts->toolTip(), "LnkLabelSpareParts");
    link(SheetLink::Add2Basket, c.LabelAdd2OnlineBasket->text(), "LabelAdd2OnlineBasket");
    // isVisibleTo the window judges the control as it would be with the window shown, so the
    // result does not depend on whether the window is on screen right now.
    in.links[std::size_t(SheetLink::RelDataSheet)].available =
        c.ToolBarRelDataSheet->isVisibleTo(&m_window);
    in.links[std::size_t(SheetLink::Add2Basket)].available =
        c.BtnAdd2Basket->isVisibleTo(&m_window);
    return in;
}

TableCopyContext CopyAllController::tableContext() const
{
    // Captions come from the text lookup and model columns 1 to 4; all four column captions stay
    // empty without a model.
    TableCopyContext c;
    const TextLookup &text = m_panel.text;
    c.protocol = m_panel.language.Protocol;
    c.langPortal = m_panel.language.LangPortal;
    c.photoCaption = text(21);
    c.symbolCaption = text(23);
    if (const QAbstractItemModel *model = m_catalogue.model()) {
        c.typeCaption = model->headerData(1, Qt::Horizontal).toString();
        c.partNoCaption = model->headerData(2, Qt::Horizontal).toString();
        c.descriptionCaption = model->headerData(3, Qt::Horizontal).toString();
        c.packingUnitCaption = model->headerData(4, Qt::Horizontal).toString();
    }
    c.linksCaption = text(177);
    const PanelOptions &o = m_panel.options;
    const CustomerDataRelease customer = m_catalogue.release();
    for (std::size_t i = 0; i < 9; ++i) {
        c.addInfoColumns[i] = {o.addInfoShow[i], customer.AddInfoShowOnClipboard(int(i) + 1),
                               o.addInfoDescription[i], o.addInfoEmptyValue[i]};
        // addInfoOffered follows the panel option alone, while addInfoColumns also carry the
        // customer release's clipboard rule.
        c.addInfoOffered[i] = o.addInfoShow[i];
    }
    for (std::size_t g = 0; g < 8; ++g) {
        // Each of the 8 additional-product groups gets its configured colour, or a fixed fallback
        // colour when none is valid, plus its legend caption.
        c.addProductColours[g] =
            o.clAdditionalPart[g].isValid() ? o.clAdditionalPart[g] : QColor(0x00, 0xA8, 0xA8);
        c.legendGroups[g] = o.additionalProductsDescription[g];
    }
    c.legendCore = text(138);
    c.legendOutdated = text(182);
    c.legendConfigurable = text(141);
    c.legendStroke = text(140);
    return c;
}

TableLinkContext CopyAllController::linkContext() const
{
    // The focused row fills part number, type, kind and quantity. ID fields and stroke come from
    // the panel's fields even without a focused row, and a typed quantity overrides the row's.
    TableLinkContext c;
    c.lang = &m_panel.language;
    c.hosts = &m_panel.options.hosts;
    c.lookup = m_panel.lookup.get();
    c.basket = rowBasketOptions(m_panel.options);
    if (const TListData *focused = m_catalogue.focusedRecord()) {
        const TListData &row = *focused;
        c.focused.partNo = row.PARTNO_;
        c.focused.typeCode = row.TYPE_;
        c.focused.kind = row.BTN_;
        c.focused.quantity = row.PACKINGUNIT_;
    }
    const PanelSurroundings &fields = m_panel.surroundings();
    c.focused.id1 = fields.EditID1.text();
    c.focused.id2 = fields.EditID2.text();
    c.focused.id2Visible = fields.EditID2.isVisibleTo(&m_window);
    c.focused.stroke = fields.Edit_X.text();
    c.focused.strokeShown = fields.Edit_X.isVisibleTo(&m_window);
    if (const QString typed = m_panel.quantity(); !typed.isEmpty())
        c.focused.quantity = typed;
    return c;
}

// Runs before every copy, whether or not the dialog is shown afterwards.
void CopyAllController::prepareDialog(int selectedRows, bool single)
{
    TExportFormMulit::RunSetup s;
    const TextLookup &text = m_panel.text;
    s.selectedRows = selectedRows;
    s.singleProduct = single;
    s.copyCaption = text(28);
    s.linksCaption = text(177);
    s.photoCaption = text(21);
    s.symbolCaption = text(23);
    if (const QAbstractItemModel *model = m_catalogue.model()) {
        s.typeCaption = model->headerData(1, Qt::Horizontal).toString();
        s.partNoCaption = model->headerData(2, Qt::Horizontal).toString();
        s.descriptionCaption = model->headerData(3, Qt::Horizontal).toString();
        s.packingUnitCaption = model->headerData(4, Qt::Horizontal).toString();
    }
    s.addInfoCaptions = m_panel.options.addInfoDescription;
    s.addInfoShown = m_panel.options.addInfoShow;
    const DetailControls &c = m_panel.controls();
    s.docCaption = c.BtnDocumentation->toolTip();
    s.manualCaption = c.BtnUserManual->toolTip();
    s.dataSheetCaption = c.BtnDataSheet->toolTip();
    s.relDataSheetCaption = c.BtnRelDataSheet->toolTip();
    s.accCaption = c.BtnAccessories->toolTip();
    s.cadCaption = c.BtnCAD->toolTip() + u"/Eplan";
    s.spareCaption = c.BtnSpareParts->toolTip();
    s.basketCaption = c.BtnAdd2Basket->toolTip();
    s.quickDataCaption = text(184);
    s.lineNumbersCaption = text(185);
    // Over the limit the pictures and data sheet values are switched off for good: the user
    // finds them unchecked at the next copy too and ticks them again where wanted.
    if (selectedRows > CopyOptions::MaxRowsWithPictures &&
        (m_options.CB_Drawing || m_options.CB_Symbol || m_options.CB_QuickData)) {
        m_options.CB_Drawing = m_options.CB_Symbol = m_options.CB_QuickData = false;
        if (m_store)
            m_options.save(*m_store);
    }
    m_dialog.setOptions(m_options);
    m_dialog.prepare(s);
    // horizontally centred on the main window, top edge at its top
    const QRect frame = m_window.frameGeometry();
    // With a frame at x = 100 and 1000 wide and a dialog 400 wide, the dialog goes to x = 100 +
    // (1000 - 400) / 2 = 400, at the frame's top y.
    m_dialog.move(frame.x() + (frame.width() - m_dialog.width()) / 2, frame.y());
}

int CopyAllController::showDialog()
{
    // The result is the dialog's button code, which the callers compare against mrOk, mrWord and
    // mrOutlook.
    const int result = m_prompts.exec(m_dialog);
    // The choices are the user's whichever way the dialog closed; what a run forced is not.
    m_options = m_dialog.options();
    if (m_store)
        m_options.save(*m_store);
    return result;
}

// One selected product in full-info mode takes the sheet path. Several rows, or the table-line,
// Word and Outlook modes, build a table.
void CopyAllController::CopyAllToClipboard(Mode mode, bool skipDialog)
{
    // Accessory rows under an opened row are copied as any other row.
    const std::vector<const TListData *> selected = m_catalogue.selectedRecords();
    const TListData *focused = m_catalogue.focusedRecord();
    // Example: one selected row with ccTableLine is not single, so it gives a one-line table.
    const bool single = selected.size() == 1 && mode == Mode::ccFullInfo;
    prepareDialog(int(selected.size()), single);
    // prepareDialog has already run, so a large selection's switched-off options are stored even
    // when nothing is focused and nothing is copied.
    if (!focused)
        return;

    using Target = OfficeHandOver::Target;
    if (single) {
        const QString id1 = m_panel.surroundings().EditID1.text();
        const QString id2 = m_panel.GetEditID2IfVisible(QString());
        // Text in either ID field replaces the sheet. The two texts are joined with no separator
        // ("A" and "B" give "AB"), copied as plain text and marked Ignored for the clipboard
        // monitor.
        if (!id1.isEmpty() || !id2.isEmpty()) {
            m_last = {{}, id1 + id2};
            m_copies.writer().CopyTextToClipboard(id1 + id2, MonitorMark::Ignored);
            return;
        }
        std::optional<Target> target;
        // With skipDialog the stored options apply unchanged and no Word or Outlook hand-over
        // follows.
        if (!skipDialog) {
            // Closed without a button, the dialog still leaves the sheet on the clipboard.
            const int result = showDialog();
            if (result == mrWord)
                target = Target::Word;
            else if (result == mrOutlook)
                target = Target::Outlook;
        }
        const TListData &row = *focused;
        // Accessory categories and rows of kind "A" or "O" get no sheet. This check comes after
        // the dialog, so the user may choose options and still get no copy.
        if (row.IsAccCategory || row.BTN_ == u"A" || row.BTN_ == u"O")
            return;
        copySheet(target ? &*target : nullptr);
        return;
    }

    std::optional<Target> target;
    if (mode == Mode::ccFullInfo) {
        // The skip applies to one product only: several always ask.
        const int result = showDialog();
        // Word and Outlook pick the hand-over target, mrOk copies to the clipboard only, and any
        // other result ends the run without a copy.
        if (result == mrWord)
            target = Target::Word;
        else if (result == mrOutlook)
            target = Target::Outlook;
        else if (result != mrOk)
            return;
    } else if (mode == Mode::ccWord) {
        target = Target::Word;
    } else if (mode == Mode::ccOutlook) {
        target = Target::Outlook;
    }
    // An empty selection falls back to the focused row. forRun gets the real selection size, 0 in
    // that case, with the single-product flag off.
    copyTable(selected.empty() ? std::vector<const TListData *>{focused} : selected,
              m_options.forRun(int(selected.size()), false), target ? &*target : nullptr);
}

// Handles both events of Ctrl+C. ShortcutOverride is accepted and consumed so no window shortcut
// takes it, and the following KeyPress runs copyAll.
bool CopyAllController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_panel.surroundings().ProductList &&
        (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) &&
        static_cast<QKeyEvent *>(event)->matches(QKeySequence::Copy)) {
        // Claimed before any shortcut of the window, then taken from the view's own handling.
        event->accept();
        if (event->type() == QEvent::ShortcutOverride)
            return true;
        // A disabled copy button still consumes the key, so the view never copies its own cell.
        if (m_panel.controls().BtnCopyAll->isEnabled())
            copyAll();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void CopyAllController::copyAll()
{
    CopyAllToClipboard(Mode::ccFullInfo, false);
}

// Alternatives join the selection only when they are shown, column 4 (index 3) is enabled and a
// product list exists. Empty part numbers and ones not found in the list are skipped.
void CopyAllController::CopyA4Click()
{
    const DetailValues v = m_copies.values();
    const auto &list = m_catalogue.productList();
    if (v.showAlternatives && m_panel.options.addInfoShow[3] && list) {
        std::vector<int> rows;
        for (const DetailValues::Alternative &a : v.alternatives)
            if (!a.partNo.isEmpty())
                if (const int r = list->indexOfPartNo(a.partNo); r >= 0)
                    rows.push_back(r);
        m_catalogue.selectAlso(rows);
    }
    // A focused ID field wins over copy all: its selected text is copied, and with no selection
    // nothing is copied. The alternatives have joined the selection either way.
    for (QLineEdit *field : {&m_panel.surroundings().EditID1, &m_panel.surroundings().EditID2})
        if (field->hasFocus()) {
            if (field->hasSelectedText())
                m_copies.writer().CopyFieldSelection(field->selectedText());
            return;
        }
    copyAll();
}

// Skips the dialog and the ID-field check of CopyAllToClipboard. The sheet is copied with the
// stored options and then handed to a new mail.
void CopyAllController::OutlookCopyAllClick()
{
    const TListData *focused = m_catalogue.focusedRecord();
    if (!focused)
        return;
    const TListData &row = *focused;
    if (row.IsAccCategory || row.BTN_ == u"A" || row.BTN_ == u"O")
        return;
    OfficeHandOver::Target outlook = OfficeHandOver::Target::Outlook;
    copySheet(&outlook);
}

void CopyAllController::copySheet(OfficeHandOver::Target *target)
{
    // forRun(1, true) derives the single-product variant of the stored options; m_options itself
    // is left unchanged.
    const CopyOptions run = m_options.forRun(1, true);
    ProductSheetInput in = sheetInput();
    // The target is copied by value because the pointer may refer to a caller's local variable,
    // which is gone by the time a feature answer arrives.
    const auto finish = [this, run, target = target ? std::optional(*target) : std::nullopt](
                            ProductSheetInput input) {
        const BusyCursor busy;
        m_last = ProductSheet::build(input, run);
        m_copies.writer().CopyHTMLToClipBoard(m_last.text, m_last.html);
        if (target)
            handOver(*target, true, OfficeHandOver::Body::Text);
    };
    // Without quick data or a feature source, the sheet is built and copied before copySheet
    // returns.
    if (!run.CB_QuickData || !m_features) {
        finish(in);
        return;
    }
    // Each run owns its requests: a second copy started before this one's answers arrive has
    // requests of its own.
    auto *requests = new FeatureRequests(*m_features, {in.heading.partNo}, 1, this);
    // in is captured by copy and completed with the part's features before the build. A cancelled
    // request copies nothing, and the request is freed with deleteLater because this runs inside
    // its own finished signal.
    connect(requests, &FeatureRequests::finished, this,
            [requests, in, finish](bool cancelled) mutable {
                if (!cancelled) {
                    in.quickData = requests->features(in.heading.partNo);
                    finish(in);
                }
                requests->deleteLater();
            });
    requests->start();
}

void CopyAllController::copyTable(const std::vector<const TListData *> &rows,
                                  const CopyOptions &run, OfficeHandOver::Target *target)
{
    // m_panel.lookup must be set; it is dereferenced without a check.
    const ProductLookup &lookup = *m_panel.lookup;
    const TableLinkContext links = linkContext();
    const CustomerDataRelease customer = m_catalogue.release();
    const TListData *shown = m_catalogue.focusedRecord();
    std::vector<TableCopyRow> out;
    QStringList partNos;
    int number = 0;
    // number counts every input row, skipped ones included: of rows 1, 2 and 3 with row 2 left
    // out, the table shows 1 and 3.
    for (const TListData *r : rows) {
        ++number;
        const TListData &data = *r;
        // Accessory categories and enciphered customer products stay out; the following rows
        // keep their numbers.
        if (!customer.rowLeaves(data))
            continue;
        out.push_back(TableCopy::rowFrom(data, number, lookup));
        // The shown product's type code as the panel shows it, with the stroke its links carry.
        if (r == shown && links.focused.strokeShown)
            out.back().typeCode = lookup.InsertStrokeLength(data.TYPE_, links.focused.stroke);
        TableCopy::buildLinks(out.back(), links, run);
        // Only kept rows add part numbers, so a selection made only of skipped rows asks the
        // service for nothing.
        partNos << data.PARTNO_;
    }
    // The target is held by value, as in copySheet, so the caller's pointer is never read after an
    // asynchronous answer.
    const std::optional<OfficeHandOver::Target> to = target ? std::optional(*target) : std::nullopt;
    // The table is built at once when quick data is off, no source is set or no row was kept.
    if (!run.CB_QuickData || !m_features || partNos.isEmpty()) {
        finishTable(out, run, target);
        return;
    }
    // The features of up to 100 rows come from the web service, a few at a time.
    auto *requests = new FeatureRequests(*m_features, partNos, 4, this);
    // The dialog's range ends at requests->total(); progress signals move its value, and its
    // Cancel button calls FeatureRequests::cancel.
    auto *progress = new QProgressDialog(m_panel.text(184), QStringLiteral("Cancel"), 0,
                                         requests->total(), &m_window);
    progress->setObjectName(QStringLiteral("FeatureProgress"));
    progress->setWindowModality(Qt::WindowModal);
    // Qt shows the dialog only if the work is still running after 300 ms, so quick fetches show no
    // window.
    progress->setMinimumDuration(300);
    connect(requests, &FeatureRequests::progress, progress, &QProgressDialog::setValue);
    connect(progress, &QProgressDialog::canceled, requests, &FeatureRequests::cancel);
    connect(requests, &FeatureRequests::finished, this,
            [this, requests, out, run, to, progress](bool cancelled) mutable {
                // gone from view at once; deleted once the signal that got here has returned
                progress->hide();
                // Clearing the name keeps a lookup of "FeatureProgress" from finding this dialog
                // while it waits to be deleted.
                progress->setObjectName(QString());
                progress->deleteLater();
                if (!cancelled) {
                    for (TableCopyRow &row : out)
                        row.quickData = requests->features(row.partNo);
                    // The Word default is never handed over: t is passed only when to holds a
                    // value.
                    OfficeHandOver::Target t = to.value_or(OfficeHandOver::Target::Word);
                    finishTable(out, run, to ? &t : nullptr);
                }
                requests->deleteLater();
            });
    requests->start();
}

// Captions are read when the table is built, so it uses the texts and model current at that
// moment. The result is stored in m_last, put on the clipboard, and handed over without details as
// a table body.
void CopyAllController::finishTable(const std::vector<TableCopyRow> &rows, const CopyOptions &run,
                                    OfficeHandOver::Target *target)
{
    const BusyCursor busy;
    m_last = TableCopy::build(rows, tableContext(), run);
    m_copies.writer().CopyHTMLToClipBoard(m_last.text, m_last.html);
    if (target)
        handOver(*target, false, OfficeHandOver::Body::Table);
}

// Sends the last copy's HTML and text with a subject from the copy controller; withDetails is true
// for the sheet and false for tables. Every result goes to showHandOverResult.
void CopyAllController::handOver(OfficeHandOver::Target target, bool withDetails,
                                 OfficeHandOver::Body body)
{
    showHandOverResult(
        m_prompts,
        OfficeHandOver::handOver(*m_panel.launcher, target,
                                 OfficeHandOver::mailSubject(m_copies.subjectInput(withDetails)),
                                 m_last.html, m_last.text, body, m_last.linesAfterTable));
}

// Column 0 is text(15), followed by the part number, type and description headers, taken in model
// order 2, 1, 3.
void CopyAllController::loadExportForm(TExportForm &form)
{
    const TextLookup &text = m_panel.text;
    const PanelOptions &o = m_panel.options;
    const QAbstractItemModel *model = m_catalogue.model();
    const auto header = [&](int column) {
        return model ? model->headerData(column, Qt::Horizontal).toString() : QString();
    };
    const auto info = [&](std::size_t i) {
        return o.addInfoShow[i] ? o.addInfoDescription[i] : QString();
    };
    // The packing unit is named by the column's hint ("Packaging Unit"), not its short title.
    const QString packagingUnit =
        model ? model->headerData(4, Qt::Horizontal, Qt::ToolTipRole).toString() : QString();
    std::array<QString, ExportOptions::ColumnCount> columns = {text(15),
                                                               header(2),
                                                               header(1),
                                                               header(3),
                                                               QStringLiteral("ID1"),
                                                               QStringLiteral("ID2"),
                                                               u' ' + text(11) + u' ', // xStroke
                                                               text(206),
                                                               text(117),
                                                               info(0),
                                                               info(1),
                                                               o.additionalSearchDescription,
                                                               packagingUnit};
    // Fills columns 13 to 19 with add-info captions 2 to 8 (i = 2 gives columns[13]), so
    // ColumnCount must be at least 20; hidden columns get an empty caption from info().
    for (std::size_t i = 2; i < 9; ++i)
        columns[11 + i] = info(i);
    const DetailControls &c = m_panel.controls();
    // Tooltips of buttons get a trailing star; label texts, the CAD/Eplan entry and the portal
    // name do not.
    const auto star = [](const QToolButton *button) -> QString { return button->toolTip() + u'*'; };
    const std::array<QString, ExportOptions::LinkKindCount> links = {
        star(c.BtnDocumentation),
        star(c.BtnUserManual),
        star(c.BtnDataSheet),
        star(c.BtnAccessories),
        c.BtnCAD->toolTip() + u"/Eplan",
        c.LabelPhoto->text(),
        c.LabelSymbol->text(),
        c.LabelDrawing->text(),
        star(c.BtnSpareParts),
        c.LabelAdd2OnlineBasket->text(),
        QStringLiteral("EPLAN Data Portal"),
        star(c.BtnRelDataSheet)};
    // Captions are set before the stored choices are loaded, which happens only with a store.
    // m_exportLoaded is then set so that saveExportForm writes back.
    form.options().setColumnCaptions(columns);
    if (m_store)
        form.options().load(*m_store);
    form.setLinkCaptions(links);
    m_exportLoaded = true;
}

void CopyAllController::saveExportForm(TExportForm &form) const
{
    // A run that never built the lists has nothing of its own to write.
    if (m_exportLoaded && m_store)
        form.options().save(*m_store);
}
