/*
 * Owns the parts-list window's export commands for the main window: it builds their buttons and
 * menus into the list window, shows or hides them to match the main window, and runs them. A
 * spreadsheet export goes from the options dialog, through optional configuration checks and
 * quick-data requests in the progress panel, to a workbook that is written and opened. The other
 * commands write a hand-over file, fill the clipboard, open a page, or start a ListRuns run. The
 * long steps (m_checks, m_featureRequests, m_runs) share the panel through setRunning, which
 * disables m_commands while one goes on. Dialogs and messages go through function members that the
 * constructor sets and tests can replace.
 */
#include "partslist/ui/export/PartsListExportController.h"

#include "catalogue/CatalogueProductLookup.h"
#include "catalogue/CatalogueService.h"
#include "catalogue/Stroke.h"
#include "catalogue/ui/list/CatalogueView.h"
#include "foundation/ClipboardAccess.h"
#include "foundation/FileUtils.h"
#include "foundation/Launcher.h"
#include "foundation/TextUtils.h"
#include "foundation/XmlAnswer.h"
#include "foundation/ui/NamedControls.h"
#include "partslist/PartsListFiles.h"
#include "partslist/PartsListState.h"
#include "partslist/SpreadsheetSources.h"
#include "partslist/ui/export/RunProgressPanel.h"
#include "partslist/ui/window/PartListForm.h"
#include "partslist/ui/window/PartsListWindowSource.h"
#include "partslist/ui/window/PartsListWindows.h"
#include "productinfo/BasketPage.h"
#include "productinfo/CadHandOver.h"
#include "productinfo/ConfiguredDataSheets.h"
#include "productinfo/ExportOptions.h"
#include "productinfo/FeatureRequests.h"
#include "productinfo/OfficeHandOver.h"
#include "productinfo/PictureLoader.h"
#include "productinfo/ui/cad/EngineeringController.h"
#include "productinfo/ui/cad/SchemlinController.h"
#include "productinfo/ui/copy/ExportForms.h"
#include "productinfo/ui/panel/ProductInfoPanel.h"
#include "shell/InterfaceLanguage.h"
#include "shell/SettingsStore.h"
#include "shell/ui/CommandGuard.h"
#include "ui_ExportForm.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QTemporaryFile>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cerrno>
#include <cstring>

namespace {

using namespace PartsListColumn;

// The wait cursor for the length of a command.
struct WaitCursor {
    // Qt stacks override cursors, so each restore undoes exactly its own set, also when a command
    // leaves early.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

PartsListExportController::PartsListExportController(
    QMainWindow &window, PartsListState &state, CatalogueView &catalogue, ProductInfoPanel &panel,
    SchemlinController &schemlin, EngineeringController &engineering, PartsListExportPeers peers,
    ListRowSources &sources, PartsListExportServices services)
    : QObject(&window), m_window(window), m_state(state), m_catalogue(catalogue), m_panel(panel),
      m_schemlin(schemlin), m_engineering(engineering), m_peers(peers), m_sources(sources),
      m_services(std::move(services)), m_lookup(std::make_shared<ProductLookup>()),
      m_clipboard(std::make_unique<QtClipboardAccess>())
{
    // The name lets of() find the controller among the main window's children.
    setObjectName(QStringLiteral("PartsListExportController"));
    // Without an options dialog, the stored settings are used without asking.
    askOptions = [this]() -> std::optional<SpreadsheetOptions> {
        if (m_peers.windows.optionsDialog())
            return showOptionsDialog();
        return storedOptions(&m_services.store);
    };
    askSaveFile = [this](const QString &filter, const QString &proposed) {
        // Dialogs open over the list window when one is installed, and over the main window
        // otherwise.
        QFileDialog dialog(m_form ? static_cast<QWidget *>(m_form.data()) : &m_window, {}, proposed,
                           filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // The dialog adds the filter's extension itself, so its overwrite question asks about
        // the name that is written.
        static const QRegularExpression pattern(QStringLiteral("\\*\\.(\\w+)"));
        // The extension is the first word after "*." in the filter: "Kavro SAP Import File
        // (*.xls)" gives "xls". A filter without a match sets no default suffix.
        if (const auto m = pattern.match(filter); m.hasMatch())
            dialog.setDefaultSuffix(m.captured(1));
        // Cancel yields an empty string, which every caller takes as no file.
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    };
    askFolder = [this] {
        return QFileDialog::getExistingDirectory(m_form ? static_cast<QWidget *>(m_form.data())
                                                        : &m_window);
    };
    showMessage = [this](const QString &title, const QString &text) {
        QMessageBox::warning(m_form ? static_cast<QWidget *>(m_form.data()) : &m_window, title,
                             text);
    };
    // Empty when the box was closed without OK; otherwise it says whether the box was ticked.
    askRounding = [this](const RoundingQuestion &q) -> std::optional<bool> {
        QMessageBox box(QMessageBox::NoIcon, q.windowTitle, q.title, QMessageBox::Ok,
                        m_form ? static_cast<QWidget *>(m_form.data()) : &m_window);
        box.setTextFormat(Qt::PlainText);
        box.setInformativeText(q.text);
        auto *check = new QCheckBox(q.checkCaption, &box);
        box.setCheckBox(check);
        if (box.exec() != QMessageBox::Ok)
            return std::nullopt;
        return check->isChecked();
    };
    showInformation = [this](const QString &title, const QString &text) {
        QMessageBox::information(m_form ? static_cast<QWidget *>(m_form.data()) : &m_window, title,
                                 text);
    };
    // False when there is no dialog; the export ignores the result.
    showInstructions = [this](bool import) {
        TxQartoImportExport *dialog = m_peers.windows.instructionsDialog();
        if (!dialog)
            return false;
        dialog->prepare(import);
        if (m_form) {
            const QRect list = m_form->frameGeometry();
            dialog->adjustSize();
            dialog->move(list.left() + dialog->width() / 2, list.top() + 80);
        }
        dialog->exec();
        return dialog->OK_Pressed;
    };
    clipboardText = [] { return QGuiApplication::clipboard()->text(); };
    execOptionsDialog = [](TExportForm &dialog) { return dialog.exec(); };
    // Each catalogue load replaces the look-up with a new shared object, so a step still holding
    // the old one keeps it alive. The commands are then built into the list window, which
    // installInto skips when they are already there.
    connect(&catalogue, &CatalogueView::catalogueLoaded, this, [this, &catalogue] {
        m_lookup = std::make_shared<CatalogueProductLookup>(catalogue.catalogue(),
                                                            catalogue.productList());
        if (TPartListForm *form = m_peers.windows.listWindow())
            installInto(*form);
    });
    connect(&m_runs, &ListRuns::progress, this, &PartsListExportController::onProgress);
    // setRunning comes first, so the commands are enabled and the panel is free before any message
    // box. The folder is cleared so that a later run without a download opens nothing.
    connect(&m_runs, &ListRuns::finished, this, [this](bool, const QString &error) {
        setRunning(false, {}, 0);
        // A download shows its folder at the end, also after an error.
        if (!m_downloadFolder.isEmpty())
            if (const LaunchResult r = Launcher::instance().openFolder(m_downloadFolder); !r.ok())
                showMessage(QStringLiteral("Error"), r.message);
        m_downloadFolder.clear();
        if (!error.isEmpty())
            showMessage(QStringLiteral("Error"), error);
    });
}

PartsListExportController::~PartsListExportController() = default;

// Only direct children are searched, which is where the constructor puts the controller by giving
// it the window as parent.
PartsListExportController *PartsListExportController::of(QObject &window)
{
    return window.findChild<PartsListExportController *>(
        QStringLiteral("PartsListExportController"), Qt::FindDirectChildrenOnly);
}

void PartsListExportController::setClipboardAccess(std::unique_ptr<ClipboardAccess> access)
{
    m_clipboard = std::move(access);
}

void PartsListExportController::installInto(TPartListForm &form)
{
    // A second call for the same form returns here, so no command is added twice.
    if (m_form == &form)
        return;
    m_form = &form;
    // Each tool-bar action is owned by the form, triggers a controller slot, and joins m_commands,
    // which setRunning disables during a run.
    auto command = [this, &form](const char *name, const QString &text, auto slot) {
        auto *a = new QAction(text, &form);
        a->setObjectName(QString::fromLatin1(name));
        // The tool bar shows this label; the interface texts set captions and hints, which for
        // some of these buttons are texts of other features (the circuit-diagram button's
        // caption names the original product of the spare-parts comparison).
        a->setIconText(text);
        connect(a, &QAction::triggered, this, slot);
        form.ToolBar1->addAction(a);
        m_commands.emplace_back(a);
        return a;
    };
    command("ExcelRun", QStringLiteral("Excel"), &PartsListExportController::ExcelRunClick)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    command("SAPXLS_Export", QStringLiteral("SAP"), &PartsListExportController::SAPXLS_ExportClick)
        ->setToolTip(QStringLiteral("Kavro SAP Export - PS Module"));
    command("Add2Schemlin", QStringLiteral("Schemlin"),
            &PartsListExportController::Add2SchemlinButtonClick);
    PopupMenuSchemlin = new QMenu(&form);
    PopupMenuSchemlin->setObjectName(QStringLiteral("PopupMenuSchemlin"));
    connect(PopupMenuSchemlin->addAction(QStringLiteral("Schemlin 5 Starter")), &QAction::triggered,
            this, &PartsListExportController::Schemlin5Starter1Click);
    connect(PopupMenuSchemlin->addAction(QStringLiteral("Schemlin 5 Professional")),
            &QAction::triggered, this, &PartsListExportController::Schemlin5Professional1Click);
    // The entries are named by position after adding: index 0 is the starter edition, index 1 the
    // professional one.
    PopupMenuSchemlin->actions().at(0)->setObjectName(QStringLiteral("Schemlin5Starter1"));
    PopupMenuSchemlin->actions().at(1)->setObjectName(QStringLiteral("Schemlin5Professional1"));
    // The CAD basket's button drops down the CAD menu; without the EPLAN basket it runs the
    // basket job itself (see applyVisibility).
    BtnCADBasket = new QToolButton(form.ToolBar1);
    BtnCADBasket->setObjectName(QStringLiteral("BtnCADBasket"));
    BtnCADBasket->setText(QStringLiteral("CAD"));
    PopupMenuCADBasket = new QMenu(BtnCADBasket);
    PopupMenuCADBasket->setObjectName(QStringLiteral("PopupMenuCADBasket"));
    QAction *cadMulti = PopupMenuCADBasket->addAction(QStringLiteral("Kavro CAD Basket"));
    cadMulti->setObjectName(QStringLiteral("MenuItemCADMultiPL"));
    connect(cadMulti, &QAction::triggered, this, &PartsListExportController::CADBasketClick);
    // The EPLAN entries are offered where the main window offers its own.
    const std::pair<const char *, void (PartsListExportController::*)()> eplan[] = {
        {"MenuItemEPLANDXFPL", &PartsListExportController::MenuItemEPLANDXFPLClick},
        {"MenuItemEPLANBasketPL", &PartsListExportController::MenuItemEPLANBasketPLClick}};
    for (const auto &[name, slot] : eplan) {
        // The first pair gives the DXF download and the second the basket; both start hidden until
        // applyVisibility shows them.
        QAction *a = PopupMenuCADBasket->addAction(name == eplan[0].first
                                                       ? QStringLiteral("EPLAN DXF Download")
                                                       : QStringLiteral("EPLAN Basket"));
        a->setObjectName(QString::fromLatin1(name));
        a->setVisible(false);
        connect(a, &QAction::triggered, this, slot);
        m_commands.emplace_back(a);
    }
    BtnCADBasket->setMenu(PopupMenuCADBasket);
    // With InstantPopup a click opens the menu instead of emitting clicked; applyVisibility
    // switches this mode.
    BtnCADBasket->setPopupMode(QToolButton::InstantPopup);
    form.ToolBar1->addWidget(BtnCADBasket);
    m_commands.emplace_back(BtnCADBasket);
    command("ImageBasket", QStringLiteral("Basket"), &PartsListExportController::ImageBasketClick);
    form.ToolBar1->addSeparator()->setObjectName(QStringLiteral("ToolButton4"));
    command("Export_To_xQarto", QStringLiteral("To xQarto"),
            &PartsListExportController::Export_To_xQartoClick);
    command("Import_From_xQarto", QStringLiteral("From xQarto"),
            &PartsListExportController::Import_From_xQartoClick);
    QAction *compare =
        command("Compare", QStringLiteral("Compare"), &PartsListExportController::CompareClick);
    QAction *spcCompare = command("BtnSPCCompare", QStringLiteral("Spare parts"),
                                  &PartsListExportController::BtnSPCCompareClick);
    buildCompareMenus(form, *compare, *spcCompare);
    // Offered for exactly two selected rows while the part manager's comparison is.
    QAction *cadCompare = command("BtnCADComparePL", QStringLiteral("CAD compare"),
                                  &PartsListExportController::BtnCADComparePLClick);
    cadCompare->setVisible(false);
    // The CAD comparison follows every change of selection: exactly two selected rows, and the
    // part manager offering its comparison.
    connect(&form, &TPartListForm::selectionChanged, cadCompare, [this, cadCompare](int listNo) {
        cadCompare->setVisible(m_form && m_form->selectedRows(listNo).size() == 2 &&
                               m_peers.parts.compareOffered());
    });
    ButtonDeliveryDatePartsList =
        command("ButtonDeliveryDatePartsList", QStringLiteral("Shipping date"),
                &PartsListExportController::ButtonDeliveryDatePartsListClick);
    ButtonDeliveryDatePartsList->setToolTip(QStringLiteral("Shipping date"));
    // Applies a caption received before the button existed.
    setDeliveryDateCaption(m_deliveryDateCaption);

    auto *download = new QToolButton(form.ToolBar1);
    download->setObjectName(QStringLiteral("DownloadAllDatasheets"));
    download->setText(QStringLiteral("Download"));
    download->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(download);
    menu->setObjectName(QStringLiteral("PopupMenuMassDownload"));
    const struct {
        const char *name, *caption;
    } entries[] = {{"MassDownloadDataSheet", "Data sheet"},
                   {"MassDownloadRelDataSheet", "Reliability data sheet"},
                   {"MassDownloadData_and_RelDataSheet", "Data sheet and reliability data sheet"},
                   {"DownloadPhoto", "Photo"},
                   {"DownloadLineDrawing", "Line drawing"},
                   {"DownloadSymbol", "Symbol"},
                   {"MassDownload_Images", "Photo, line drawing and symbol"}};
    // The tag is the entry's position counted from 1, so tag 1 is the data sheet and tag 7 the
    // three pictures; MassDownloadClick turns the tag into download kinds.
    for (int tag = 1; tag <= 7; ++tag) {
        QAction *a = menu->addAction(QString::fromLatin1(entries[tag - 1].caption));
        a->setObjectName(QString::fromLatin1(entries[tag - 1].name));
        connect(a, &QAction::triggered, this, [this, tag] { MassDownloadClick(tag); });
    }
    download->setMenu(menu);
    form.ToolBar1->addWidget(download);
    m_commands.emplace_back(download);
    // Loading and saving the list are disabled together with the exports during a run.
    for (QObject *o :
         {static_cast<QObject *>(form.ButtonLoadPL), static_cast<QObject *>(form.ButtonSavePL)})
        m_commands.emplace_back(o);

    // Connected once per installed form, because installInto returns early for the same form.
    connect(form.PanelQuickAddInProgress->ButtonCancel, &QPushButton::clicked, this,
            &PartsListExportController::ButtonCancelClick);

    // The list's context menu offers the exports for the whole list, each named after it.
    QMenu *listMenu = form.PopupMenuPartsList;
    listMenu->addSeparator();
    const struct {
        const char *name, *caption;
        QKeySequence keys;
        void (PartsListExportController::*slot)();
    } exportEntries[] = {
        {"PartsListExporttoExcel", "Excel", {}, &PartsListExportController::ExcelRunClick},
        {"PartsListExportToSap", "Kavro SAP Export", QKeySequence(Qt::CTRL | Qt::Key_S),
         &PartsListExportController::SAPXLS_ExportClick},
        {"PartsListAddToSchemlin", "Schemlin", QKeySequence(Qt::CTRL | Qt::Key_F),
         &PartsListExportController::Add2SchemlinClick},
        {"MNUCAD", "CAD", {}, &PartsListExportController::CADBasketClick},
        {"PartsListAdd2Basket", "Basket", QKeySequence(Qt::CTRL | Qt::Key_B),
         &PartsListExportController::ImageBasketClick},
    };
    for (const auto &e : exportEntries) {
        QAction *a = listMenu->addAction(QString::fromLatin1(e.caption));
        a->setObjectName(QString::fromLatin1(e.name));
        // Only entries with keys are added to the form as well, because a shortcut fires only
        // while its action sits in a shown widget, and the menu is mostly closed.
        if (!e.keys.isEmpty()) {
            a->setShortcut(e.keys);
            // The keys work wherever the focus is in the list window.
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            form.addAction(a);
        }
        connect(a, &QAction::triggered, this, e.slot);
        m_commands.emplace_back(a);
    }
    // Captions are set each time the menu opens, so they show the current tab's name and row
    // count.
    connect(listMenu, &QMenu::aboutToShow, this, &PartsListExportController::updateMenuCaptions);
}

void PartsListExportController::buildCompareMenus(TPartListForm &form, QAction &compare,
                                                  QAction &spcCompare)
{
    // The label stays hidden; it only carries the spare-parts comparison text that
    // BuildSPCCompareLink writes and SPCCompareClick passes on.
    LabelSPCCompare = new QLabel(&form);
    LabelSPCCompare->setObjectName(QStringLiteral("LabelSPCCompare"));
    LabelSPCCompare->setTextFormat(Qt::PlainText);
    LabelSPCCompare->hide();

    // The comparison menus: the link on the clipboard, the copy, a mail, or a browser.
    const struct {
        const char *prefix;
        LinkAction action;
    } actions[] = {{"MenuItem", LinkAction::Copy},       {"Outlook", LinkAction::Outlook},
                   {"FF", LinkAction::Firefox},          {"CH", LinkAction::Chrome},
                   {"IE", LinkAction::InternetExplorer}, {"ED", LinkAction::Edge}};
    // Builds one button's menu: a copy-link entry, then one entry per action, named from the
    // prefix and the suffix (for example "FF" with "ProductCompare" gives "FFProductCompare").
    const auto menuFor = [this, &form, &actions](QAction &button, const char *menuName,
                                                 const char *copyLinkName, const char *suffix,
                                                 auto copyLink, auto send) {
        auto *menu = new QMenu(&form);
        menu->setObjectName(QString::fromLatin1(menuName));
        QAction *link = menu->addAction(QStringLiteral("Copy link"));
        link->setObjectName(QString::fromLatin1(copyLinkName));
        connect(link, &QAction::triggered, this, copyLink);
        menu->addSeparator();
        for (const auto &a : actions) {
            QAction *item = menu->addAction(QString::fromLatin1(a.prefix));
            item->setObjectName(QString::fromLatin1(a.prefix) + QString::fromLatin1(suffix));
            // send is a member pointer; each entry captures its own action by value.
            connect(item, &QAction::triggered, this,
                    [send, this, action = a.action] { (this->*send)(action); });
        }
        button.setMenu(menu);
    };
    menuFor(compare, "PopupMenu_ProductCompare", "CopyProductCompareLink", "ProductCompare",
            &PartsListExportController::CopyProductCompareLinkClick,
            &PartsListExportController::MenuItemProductCompareClick);
    menuFor(spcCompare, "PopupMenu_SPCCompare", "CopyLinkSPCCompare", "SPCCompare",
            &PartsListExportController::CopyLinkSPCCompareClick,
            &PartsListExportController::SPCCompareClick);

    QMenu *listMenu = form.PopupMenuPartsList;
    QAction *partsListCompare = listMenu->addAction(QStringLiteral("Compare"));
    partsListCompare->setObjectName(QStringLiteral("PartsListCompare"));
    connect(partsListCompare, &QAction::triggered, this, &PartsListExportController::CompareClick);

    // Comparing needs more than one row; the spare-parts comparison two rows of the ID-code
    // tool.
    const auto follow = [this, &compare, &spcCompare, partsListCompare](int listNo) {
        if (!m_form)
            return;
        const QList<int> rows = m_form->selectedRows(listNo);
        // With one row selected, or none, both comparison commands hide.
        compare.setVisible(rows.size() > 1);
        partsListCompare->setVisible(rows.size() > 1);
        // The spare-parts comparison needs exactly two selected rows, with IsBrimoPartNo true for
        // each row's part number.
        bool brimo = rows.size() == 2 && m_lookup;
        if (brimo)
            if (const PartsListModel *model = m_state.lists.model(listNo))
                for (int r : rows)
                    brimo = brimo && m_lookup->IsBrimoPartNo((*model->row(r))[PartNo]);
        spcCompare.setVisible(brimo);
    };
    connect(&form, &TPartListForm::selectionChanged, this, follow);
    // Called once now so that the buttons match the selection the form already has.
    follow(form.activeListNo());
}

void PartsListExportController::CopyProductCompareLinkClick()
{
    const LanguageState lang = m_services.language.state();
    // An empty link leaves the clipboard as it was.
    const QString link = CompareLinks::productCompareLink(lang, selectedRows());
    if (!link.isEmpty())
        QGuiApplication::clipboard()->setText(link);
}

void PartsListExportController::MenuItemProductCompareClick(LinkAction action)
{
    const LanguageState lang = m_services.language.state();
    const std::vector<PartsListRow> rows = selectedRows();
    // Nothing is sent when the selection yields no part numbers.
    const QString parts = CompareLinks::GetSelectedPartNumbers(rows, lang.IS_ZEP);
    if (parts.isEmpty())
        return;
    QString caption;
    if (m_form)
        if (auto *a = m_form->findChild<QAction *>(QStringLiteral("PartsListCompare")))
            caption = a->text().remove(u'&');
    // The caption of the list's Compare entry leads the text, without its & markers; without that
    // action the text starts with a space.
    m_peers.copies.Add_and_Copy(caption + u' ' + parts,
                                CompareLinks::productCompareShareLink(lang, rows), false, action,
                                {});
}

QString PartsListExportController::BuildSPCCompareLink()
{
    const LanguageState lang = m_services.language.state();
    const CompareLinks::SpcCompare c = CompareLinks::spcCompare(lang, selectedRows());
    const auto captionOf = [this](const char *name) {
        auto *a = m_form ? m_form->findChild<QAction *>(QString::fromLatin1(name)) : nullptr;
        return a ? a->iconText() : QString();
    };
    // The label joins the two captions with the t and o values CompareLinks gives for the two
    // rows; a missing action gives an empty caption.
    LabelSPCCompare->setText(u"<br>" + captionOf("BtnSPCCompare") + u": " + c.t1 + u"    " + c.t2 +
                             u"<br>" + captionOf("Add2Schemlin") + u": " + c.o1 + u"    " + c.o2);
    return c.link;
}

void PartsListExportController::CopyLinkSPCCompareClick()
{
    // Without a selection nothing is built, so the label keeps its earlier text.
    if (selectedRows().empty())
        return;
    QGuiApplication::clipboard()->setText(BuildSPCCompareLink());
}

void PartsListExportController::SPCCompareClick(LinkAction action)
{
    if (selectedRows().empty())
        return;
    const QString link = BuildSPCCompareLink();
    auto *button = m_form ? m_form->findChild<QAction *>(QStringLiteral("BtnSPCCompare")) : nullptr;
    // The label text that BuildSPCCompareLink has just written goes along as the last argument.
    m_peers.copies.Add_and_Copy(button ? button->toolTip() : QString(), link, false, action,
                                LabelSPCCompare->text());
}

void PartsListExportController::updateMenuCaptions()
{
    if (!m_form)
        return;
    const int a = m_state.lists.activeTab();
    // The tab's name comes from the tab index and its row count from the model one above it, the
    // numbering activeModel uses: a tab "Motors" with 12 rows gives "Motors[12]".
    const QString tab = m_state.lists.name(a) + u'[' +
                        QString::number(m_state.lists.model(a + 1)->rowCount()) + u']';
    // The Excel entry takes the tool-bar action's tooltip when it has one.
    const auto hintOf = [this](const char *name, const QString &fallback) {
        if (auto *action = m_form->findChild<QAction *>(QString::fromLatin1(name)))
            if (!action->toolTip().isEmpty())
                return action->toolTip();
        return fallback;
    };
    const std::pair<const char *, QString> captions[] = {
        {"PartsListExportToSap", QStringLiteral("Kavro SAP Export - PS Module")},
        {"PartsListExporttoExcel", hintOf("ExcelRun", QStringLiteral("Excel"))},
        {"PartsListAdd2Basket", mainText("BtnAdd2Basket", true, QStringLiteral("Basket"))},
        {"PartsListAddToSchemlin", QStringLiteral("Schemlin")},
        {"MNUCAD", mainText("BtnCADMulti", false, QStringLiteral("CAD"))},
        {"PartsListCopyAll", mainText("BtnCopyAll", true, QStringLiteral("Copy"))},
    };
    // Names the form does not hold are skipped; each entry found reads "tab > caption".
    for (const auto &[name, tail] : captions)
        if (auto *action = m_form->findChild<QAction *>(QString::fromLatin1(name)))
            action->setText(tab + u" > " + tail);
}

void PartsListExportController::applyVisibility(bool staff, bool localPlatform)
{
    if (!m_form)
        return;
    QObject *form = m_form.data();
    // A main-window control counts as shown when it is a widget not explicitly hidden, or an
    // action set visible; a name found as neither is noted and counts as hidden. A widget
    // therefore counts as shown even while its window is not on screen.
    const auto mainShows = [this](const char *name) {
        const QString n = QString::fromLatin1(name);
        if (auto *w = m_window.findChild<QWidget *>(n))
            return !w->isHidden();
        if (auto *a = m_window.findChild<QAction *>(n))
            return a->isVisible();
        NamedControls::noteMissing(m_window.objectName(), n);
        return false;
    };
    // The ordering-system export is offered to staff only, and the platform commands and their
    // separator only with a local platform.
    for (const char *name : {"SAPXLS_Export", "PartsListExportToSap"})
        NamedControls::setVisible(form, name, staff);
    for (const char *name : {"Export_To_xQarto", "Import_From_xQarto", "ToolButton4"})
        NamedControls::setVisible(form, name, localPlatform);
    const bool schemlin = mainShows("ButtonAdd2Schemlin");
    for (const char *name : {"Add2Schemlin", "PartsListAddToSchemlin"})
        NamedControls::setVisible(form, name, schemlin);
    const bool basket = mainShows("BtnAdd2Basket");
    for (const char *name : {"ImageBasket", "PartsListAdd2Basket"})
        NamedControls::setVisible(form, name, basket);
    NamedControls::setVisible(form, "MenuItemEPLANDXFPL", mainShows("MenuItemEPLANDXF"));
    NamedControls::setVisible(form, "MenuItemEPLANBasketPL", mainShows("MenuItemEPLANBasket"));
    NamedControls::setVisible(form, "MenuItemCADMultiPL", mainShows("MenuItemCADMulti"));
    const bool cadBasket = mainShows("BtnCADMulti");
    NamedControls::setVisible(form, "BtnCADBasket", cadBasket);
    NamedControls::setVisible(form, "MNUCAD", cadBasket);
    // The tooltip follows the main window's CAD button caption, and is "CAD" when that caption is
    // empty.
    BtnCADBasket->setToolTip(mainText("BtnCADMulti", false, QStringLiteral("CAD")));
    // Without the EPLAN basket the menu would hold one entry: the button runs it.
    disconnect(BtnCADBasket, &QToolButton::clicked, this, nullptr);
    // The clicked connection made by an earlier call is removed just above, so repeated calls
    // leave at most one. With the menu removed and DelayedPopup, a click emits clicked and runs
    // the basket job; with the menu back, InstantPopup opens it instead.
    if (!mainShows("MenuItemEPLANBasket")) {
        BtnCADBasket->setMenu(nullptr);
        BtnCADBasket->setPopupMode(QToolButton::DelayedPopup);
        connect(BtnCADBasket, &QToolButton::clicked, this,
                &PartsListExportController::CADBasketClick);
    } else {
        BtnCADBasket->setMenu(PopupMenuCADBasket);
        BtnCADBasket->setPopupMode(QToolButton::InstantPopup);
    }
}

PartsListModel *PartsListExportController::activeModel() const
{
    // Models are numbered one above the zero-based tab index, while names are taken by the tab
    // index itself.
    return m_state.lists.model(m_state.lists.activeTab() + 1);
}

QString PartsListExportController::activeListName() const
{
    return m_state.lists.name(m_state.lists.activeTab());
}

QString PartsListExportController::mainText(const char *objectName, bool hint,
                                            const QString &fallback) const
{
    const QString name = QString::fromLatin1(objectName);
    QString text;
    // A hint is the widget's tooltip; otherwise the text of a label or a button. Actions are not
    // searched, and a missing widget or an empty text gives the fallback.
    if (auto *w = m_window.findChild<QWidget *>(name)) {
        if (hint)
            text = w->toolTip();
        else if (auto *label = qobject_cast<QLabel *>(w))
            text = label->text();
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            text = button->text();
    }
    return text.isEmpty() ? fallback : text;
}

SpreadsheetTexts PartsListExportController::spreadsheetTexts() const
{
    SpreadsheetTexts t;
    t.tabName = activeListName();
    t.partsListCaption = m_form ? m_form->PartsListCaption : QStringLiteral("Parts List");
    // The sheet numbers the tabs from 1.
    t.tabNumber = m_state.lists.activeTab() + 1;
    // Column captions come from the active model's header, one for each column below Count.
    if (const PartsListModel *m = activeModel())
        for (int c = 0; c < Count; ++c)
            t.columnCaptions[std::size_t(c)] =
                m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    t.photo = mainText("LabelPhoto", false, QStringLiteral("Photo"));
    t.drawing = mainText("LabelDrawing", false, QStringLiteral("Drawing"));
    t.symbol = mainText("LabelSymbol", false, QStringLiteral("Symbol"));
    // The QR and quick-data headers speak the window's language: the product list's titles and
    // the caption of the quick-data option.
    if (const auto *list = m_window.findChild<QAbstractItemView *>(QStringLiteral("ProductList"));
        list && list->model()) {
        // Only the product list's columns 1 and 2 are read.
        t.productColumn1 = list->model()->headerData(1, Qt::Horizontal).toString();
        t.productColumn2 = list->model()->headerData(2, Qt::Horizontal).toString();
    }
    if (TExportForm *dialog = m_peers.windows.optionsDialog())
        t.quickData = dialog->ui().CB_QuickData->text();
    const struct {
        const char *object;
        bool hint;
        const char *fallback;
    } links[12] = {{"BtnDocumentation", true, "Documentation"},
                   {"BtnUserManual", true, "Operating instructions"},
                   {"BtnDataSheet", true, "Data sheet"},
                   {"BtnAccessories", true, "Accessories"},
                   {"BtnCAD", true, "CAD"},
                   {"LabelPhoto", false, "Photo"},
                   {"LabelSymbol", false, "Symbol"},
                   {"LabelDrawing", false, "Drawing"},
                   {"BtnSpareParts", true, "Spare parts"},
                   {"BtnAdd2Basket", true, "Online basket"},
                   {nullptr, false, "EPLAN"},
                   {"BtnRelDataSheet", true, "Reliability data sheet"}};
    // Entry 10 has no control and always uses its fallback, with its own item text; every other
    // entry uses the main-window text for both its cell and its item.
    for (std::size_t k = 0; k < 12; ++k) {
        const QString fallback = QString::fromLatin1(links[k].fallback);
        const QString text =
            links[k].object ? mainText(links[k].object, links[k].hint, fallback) : fallback;
        t.linkCellTexts[k] = text;
        t.linkItems[k] = k == 10 ? QStringLiteral("EPLAN Data Portal") : text;
    }
    // Without the combo box, the customer number fields keep their defaults.
    if (auto *box = m_window.findChild<QComboBox *>(QStringLiteral("CustNoCB"))) {
        t.customerNumberVisible = box->isVisible();
        t.customerNumber = box->currentText();
    }
    t.interfaceLanguageName = m_services.language.state().name;
    return t;
}

SpreadsheetOptions PartsListExportController::storedOptions(const SettingsStore *s)
{
    SpreadsheetOptions o;
    // No store gives the default options.
    if (!s)
        return o;
    auto flag = [s](const char *name, bool def) {
        return s->ReadBool(QString::fromLatin1(name), def);
    };
    o.photo = flag("ExpPhoto", false);
    o.drawing = flag("ExpDrw", true);
    o.symbol = flag("ExpSym", true);
    o.asLinks = flag("AsLinks", false);
    o.qrType = flag("QRCodeType", false);
    o.qrPartNo = flag("QRCodePartNo", false);
    o.multiLine = flag("MultiLine", false);
    o.quickData = flag("QuickData", false);
    o.quickDataSingleCell = flag("QuickDataSingleCell", false);
    o.qrLinks = flag("QRCode", false);
    o.typeLink = flag("TypeLink", true);
    o.lineNumbers = flag("WithLineNumbers", false);
    o.colourCodes = flag("ColourCodes", false);
    o.columns.clear();
    // Twenty positions are read. Each names a column (by default its own position) and says
    // whether it is exported (by default only the first five are). Columns at or beyond LineNo are
    // dropped, so with nothing stored the columns are 0 to 4, in that order, as far as they lie
    // below LineNo.
    for (int pos = 0; pos < 20; ++pos) {
        const int column = s->ReadInteger(QStringLiteral("SortExp%1").arg(pos), pos);
        if (column >= 0 && column < LineNo &&
            s->ReadBool(QStringLiteral("Exp%1").arg(pos), pos < 5))
            o.columns.push_back(column);
    }
    // Twelve link flags, off unless stored, in the order of the twelve link texts of
    // spreadsheetTexts.
    for (int k = 0; k < 12; ++k)
        o.links[std::size_t(k)] = s->ReadBool(QStringLiteral("ExpL%1").arg(k), false);
    return o;
}

SpreadsheetOptions PartsListExportController::optionsFrom(const ExportOptions &e)
{
    SpreadsheetOptions o;
    o.colourCodes = e.CB_ColourCodes;
    o.lineNumbers = e.CBWithLineNumbers;
    o.photo = e.CB_Photo;
    o.drawing = e.CB_Drawing;
    o.symbol = e.CB_Symbol;
    o.asLinks = e.CB_AsLinks;
    o.columns.clear();
    // Checked columns outside 0 to LineNo-1 are dropped, as in storedOptions.
    for (int column : e.checkedColumns())
        if (column >= 0 && column < LineNo)
            o.columns.push_back(column);
    o.multiLine = e.CBMultiLine;
    o.typeLink = e.CBTypeLink;
    o.qrType = e.CBQRCodeTypeWanted;
    o.qrPartNo = e.CBQRCodePartNoWanted;
    o.quickDataSingleCell = e.CB_QuickData_SingleCell;
    o.quickData = e.CB_QuickData;
    o.links = e.links;
    o.qrLinks = e.CBQRCodeLinksWanted;
    // Each ticked extra-language row adds its language's trimmed entry and its portal; unticked
    // rows are skipped.
    for (int row = 0; row < ExportOptions::ExtraLanguages; ++row) {
        if (!e.addLanguage[std::size_t(row)])
            continue;
        const int index = e.language(row);
        o.extraLanguages.push_back(
            {ExportOptions::languageEntry(index).trimmed(), ExportOptions::languagePortal(index)});
    }
    return o;
}

std::optional<FullCopyRequest> PartsListExportController::askFullCopy(int rows, int selected,
                                                                      const QString &copyCaption)
{
    TExportForm *dialog = m_peers.windows.optionsDialog();
    // Without the options dialog there is no copy.
    if (!dialog)
        return std::nullopt;
    Ui::ExportForm &u = dialog->ui();
    // The copy form: Word and Outlook, a header row on request, no QR codes, no single-cell
    // quick data and no multi-line cells.
    u.ButtonOutlook->show();
    u.ButtonWord->show();
    u.CBWithTableHeader->show();
    for (QWidget *w : std::initializer_list<QWidget *>{
             u.CBTypeLink, u.CB_QuickData_SingleCell, u.ImageNew, u.CBQRCodeLinksWanted,
             u.CBQRCodeTypeWanted, u.CBQRCodePartNoWanted, u.Image1, u.CBMultiLine, u.ImageQRCode})
        w->hide();
    // Quick data asks the web once per row: offered for short lists only.
    constexpr int kQuickDataRows = 100;
    // For example, 99 rows show the quick-data box, while 100 hide it and untick it.
    u.CB_QuickData->setVisible(rows < kQuickDataRows);
    if (rows >= kQuickDataRows)
        dialog->options().setQuickData(false);
    u.CBSelItemsOnly->show();
    u.CBSelItemsOnly->setText(text(198, "Current selection..") + u" [" + QString::number(selected) +
                              u']');
    dialog->setWindowTitle(copyCaption);
    u.ButtonOK->setText(copyCaption);
    dialog->centreButtons(false);
    // The picture captions follow the main window's labels, keeping the dialog's own where a label
    // is missing; they also caption the copy's columns further down.
    const QString photo = mainText("LabelPhoto", false, u.CB_Photo->text());
    const QString drawing = mainText("LabelDrawing", false, u.CB_Drawing->text());
    const QString symbol = mainText("LabelSymbol", false, u.CB_Symbol->text());
    u.CB_Photo->setText(photo);
    u.CB_Drawing->setText(drawing);
    u.CB_Symbol->setText(symbol);
    const QString asLinks = photo + u" + " + drawing + u" + " + symbol + u" as Link";
    u.CB_AsLinks->setToolTip(asLinks);
    u.ImageAsLink->setToolTip(asLinks);
    dialog->refresh();
    if (m_form) {
        const QRect list = m_form->frameGeometry();
        // The dialog is centred over the list window, 80 pixels below its top: a list at left 100
        // and 800 wide, with a 400-wide dialog, gives x 300.
        static_cast<QWidget *>(dialog)->move(list.left() + list.width() / 2 - dialog->width() / 2,
                                             list.top() + 80);
    }
    const int result = execOptionsDialog(*dialog);
    // OK, Word and Outlook all copy; any other result, such as the close box, does not.
    if (result != mrOk && result != mrWord && result != mrOutlook)
        return std::nullopt;

    const ExportOptions &o = dialog->options();
    FullCopyRequest r;
    r.destination = result;
    // The row count is checked again, so a list of 100 rows or more never asks for quick data,
    // whatever the option says.
    r.quickData = o.CB_QuickData && rows < kQuickDataRows;
    PartsListCopies::FullCopyOptions &c = r.options;
    c.withTableHeader = o.CBWithTableHeader;
    c.withLineNumbers = o.CBWithLineNumbers;
    c.colourCodes = o.CB_ColourCodes;
    c.selectedOnly = o.CBSelItemsOnly;
    c.photo = o.CB_Photo;
    c.drawing = o.CB_Drawing;
    c.symbol = o.CB_Symbol;
    c.asLinks = o.CB_AsLinks;
    c.columns = o.checkedColumns();
    // The link flags are copied only as far as both arrays reach.
    for (std::size_t k = 0; k < c.links.size() && k < o.links.size(); ++k)
        c.links[k] = o.links[k];
    const QCheckBox *languageBoxes[] = {u.CBAddLinkLanguage1, u.CBAddLinkLanguage2,
                                        u.CBAddLinkLanguage3, u.CBAddLinkLanguage4};
    for (int i = 0; i < ExportOptions::ExtraLanguages; ++i) {
        if (!o.addLanguage[std::size_t(i)])
            continue;
        const int index = o.language(i);
        // The check box's own text labels the language in the copy.
        c.languages.push_back({languageBoxes[i]->text(),
                               ExportOptions::languageEntry(index).trimmed(),
                               ExportOptions::languagePortal(index)});
    }
    c.photoCaption = photo;
    c.drawingCaption = drawing;
    c.symbolCaption = symbol;
    c.linksCaption = text(177, "Links");
    return r;
}

void PartsListExportController::handOnFullCopy(int destination, const QString &title,
                                               const QString &html, const QString &textCopy,
                                               bool withHeading)
{
    using Target = OfficeHandOver::Target;
    using Body = OfficeHandOver::Body;
    // Every destination other than mrWord goes to Outlook; without a heading, the body is the
    // table without its heading.
    const OfficeHandOver::Result r = OfficeHandOver::handOver(
        Launcher::instance(), destination == mrWord ? Target::Word : Target::Outlook, title, html,
        textCopy, withHeading ? Body::Table : Body::TableWithoutHeading);
    // A failure shows as an error; a success may still carry a notice, which shows as information.
    if (!r.ok)
        showMessage(QStringLiteral("Error"), r.message);
    else if (!r.notice.isEmpty())
        showInformation(QStringLiteral("Information"), r.notice);
}

std::optional<SpreadsheetOptions> PartsListExportController::showOptionsDialog()
{
    // Reached only through askOptions, which first checks that the dialog exists.
    TExportForm &dialog = *m_peers.windows.optionsDialog();
    Ui::ExportForm &u = dialog.ui();
    // The copy form may have been shown before.
    u.CB_QuickData->show();
    u.ImageQRCode->show();
    u.ButtonOK->setText(QStringLiteral("OK"));
    // The spreadsheet variant of the dialog: no Word or Outlook, the header row always written,
    // and the choices only the spreadsheet knows.
    u.ButtonOutlook->hide();
    u.ButtonWord->hide();
    u.CBWithTableHeader->hide();
    for (QWidget *w :
         std::initializer_list<QWidget *>{u.CBTypeLink, u.ImageQRCode, u.CB_QuickData_SingleCell,
                                          u.ImageNew, u.CBQRCodeLinksWanted, u.CBQRCodeTypeWanted,
                                          u.CBQRCodePartNoWanted, u.Image1, u.CBMultiLine})
        w->show();
    dialog.centreButtons(true);
    // The title is the Excel tool-bar action's tooltip, when the form has that action.
    if (m_form)
        if (auto *excel = m_form->findChild<QAction *>(QStringLiteral("ExcelRun")))
            dialog.setWindowTitle(excel->toolTip());
    u.CB_Photo->setText(mainText("LabelPhoto", false, u.CB_Photo->text()));
    u.CB_Drawing->setText(mainText("LabelDrawing", false, u.CB_Drawing->text()));
    u.CB_Symbol->setText(mainText("LabelSymbol", false, u.CB_Symbol->text()));
    dialog.refresh();
    if (m_form) {
        const QRect list = m_form->frameGeometry();
        static_cast<QWidget &>(dialog).move(list.left() + list.width() / 2 - dialog.width() / 2,
                                            list.top() + 80);
    }
    // Esc and the close box give a result other than OK: no export.
    if (execOptionsDialog(dialog) != mrOk)
        return std::nullopt;
    return optionsFrom(dialog.options());
}

void PartsListExportController::ExcelRunClick()
{
    PartsListModel *model = activeModel();
    // Refused while any long step goes on: a run, quick-data requests or configuration checks.
    if (!model || model->rowCount() == 0 || m_runs.isRunning() || m_featureRequests || m_checks)
        return;
    const std::optional<SpreadsheetOptions> options = askOptions();
    if (!options)
        return;
    // The sheet shows the list as it was when the user chose to export it.
    const std::vector<PartsListRow> rows = model->rows();
    // links[2] is the data-sheet link (its fallback text in spreadsheetTexts is "Data sheet");
    // configurations are checked only when it is set. The rows and the options are copied into the
    // continuation, which may run after the checks.
    withConfirmedConfigurations(rows, options->links[2], excelCaption(),
                                [this, rows, o = *options](const ConfirmedConfigurations &c) {
                                    exportSpreadsheet(rows, o, c);
                                });
}

QString PartsListExportController::excelCaption() const
{
    const auto *excel = m_form ? m_form->findChild<QAction *>(QStringLiteral("ExcelRun")) : nullptr;
    return excel ? excel->toolTip() : QString();
}

void PartsListExportController::withConfirmedConfigurations(
    const std::vector<PartsListRow> &rows, bool dataSheets, const QString &header,
    std::function<void(const ConfirmedConfigurations &)> then)
{
    // Variants are built only when data sheets are wanted, one per row, from its part number and
    // ID1.
    std::vector<ProductVariant> variants;
    if (dataSheets)
        for (const PartsListRow &row : rows)
            variants.emplace_back(row[PartNo], row[ID1]);
    std::vector<ProductVariant> toAsk;
    if (m_lookup)
        toAsk = ConfigurationChecks::toAsk(*m_lookup, variants);
    // With nothing to ask, the continuation runs at once, inside this call, with an empty set.
    if (toAsk.empty()) {
        then(ConfirmedConfigurations());
        return;
    }
    // With the panel taken by another step, the continuation is never called and no message shows.
    if (!progressPanelFree())
        return;
    // The controller is the checks' parent until the finished handler deletes them later; m_checks
    // turns null once they are gone.
    auto *checks = new ConfigurationChecks(m_peers.service, *m_lookup, std::move(toAsk), 4, this);
    m_checks = checks;
    connect(checks, &ConfigurationChecks::progress, this, &PartsListExportController::onProgress);
    // The continuation is moved into the handler; it runs after the panel is released, and not at
    // all after Cancel.
    connect(checks, &ConfigurationChecks::finished, this,
            [this, checks, then = std::move(then)](bool cancelled) {
                setRunning(false, {}, 0);
                checks->deleteLater();
                if (!cancelled)
                    then(checks->confirmed());
            });
    // setRunning comes before start, so the panel is taken before the first progress arrives.
    setRunning(true, header, checks->total());
    checks->start();
}

void PartsListExportController::exportSpreadsheet(const std::vector<PartsListRow> &rows,
                                                  const SpreadsheetOptions &options,
                                                  const ConfirmedConfigurations &confirmed)
{
    const SpreadsheetTexts texts = spreadsheetTexts();
    const bool quickData = options.quickData || options.quickDataSingleCell;
    if (!quickData) {
        writeSpreadsheet(rows, options, texts, {}, confirmed);
        return;
    }
    // One request for each distinct non-empty part number: rows A, A, B and one without a part
    // number give two requests.
    QStringList partNos;
    for (const PartsListRow &row : rows)
        partNos << row[PartNo];
    partNos.removeDuplicates();
    partNos.removeAll(QString());
    if (!progressPanelFree())
        return;
    // The finished handler deletes the requests only later, when control returns to the event
    // loop, so the features callback can still read them while writeSpreadsheet runs inside the
    // handler.
    auto *requests = new FeatureRequests(m_sources.topFeatures(), partNos, 4, this);
    m_featureRequests = requests;
    connect(requests, &FeatureRequests::progress, this, &PartsListExportController::onProgress);
    connect(requests, &FeatureRequests::finished, this,
            [this, requests, rows, options, texts, confirmed](bool cancelled) {
                setRunning(false, {}, 0);
                requests->deleteLater();
                if (cancelled)
                    return;
                writeSpreadsheet(
                    rows, options, texts,
                    [requests](const QString &partNo) { return requests->features(partNo); },
                    confirmed);
            });
    // The panel counts part numbers, not rows.
    setRunning(true, excelCaption(), int(partNos.size()));
    requests->start();
}

void PartsListExportController::writeSpreadsheet(
    const std::vector<PartsListRow> &rows, SpreadsheetOptions o, const SpreadsheetTexts &texts,
    std::function<QList<QPair<QString, QString>>(const QString &)> features,
    const ConfirmedConfigurations &confirmed)
{
    SpreadsheetEnvironment env;
    env.confirmed = confirmed;
    env.lang = m_services.language.state();
    env.hosts = m_panel.options.hosts;
    env.basket = rowBasketOptions(m_panel.options);
    env.lookup = m_lookup.get();
    env.pictures = m_sources.pictures();
    env.FolderLocation = m_services.FolderLocation;
    env.AddInfoShowOnClipboard = m_catalogue.release().AddInfoShowOnClipboard();
    // Without a picture loader no picture column is written, whatever the options say.
    if (!env.pictures)
        o.photo = o.drawing = o.symbol = false;
    // The file takes the sheet's name when that makes a file name, and "PartsList" otherwise.
    const QString name = PartsListFiles::safeFileName(SpreadsheetExport::sheetName(texts))
                             .value_or(QStringLiteral("PartsList"));
    // A name of its own for each export: the workbook of an earlier one may be open and edited.
    const QString file = FileUtils::writeFileUnderNewName(FileUtils::GetTempDir() + name + u' ',
                                                          QStringLiteral(".xlsx"), {});
    // The message reads errno right after the failed write.
    if (file.isEmpty()) {
        showMessage(QStringLiteral("Excel export"),
                    QStringLiteral("The spreadsheet could not be written:\n%1")
                        .arg(QString::fromLocal8Bit(std::strerror(errno))));
        return;
    }
    SpreadsheetResult result;
    {
        WaitCursor wait;
        // QR codes come from the row sources; without quick data, every part gets an empty feature
        // list.
        const CatalogueSpreadsheetSources sources(
            env, [&rowSources = m_sources](const QString &text) { return rowSources.qrCode(text); },
            features ? std::move(features)
                     : [](const QString &) { return QList<QPair<QString, QString>>(); });
        result = SpreadsheetExport::write(file, rows, o, texts, sources);
    }
    // A workbook that failed to write is removed, so no partly written file is left.
    if (!result.ok) {
        QFile::remove(file);
        showMessage(QStringLiteral("Excel export"),
                    QStringLiteral("The spreadsheet could not be written:\n%1").arg(result.error));
        return;
    }
    // Kept as the last workbook, even when no program opens it.
    m_lastSpreadsheet = file;
    if (!Launcher::instance().openWithDesktop(file).ok())
        showMessage(QStringLiteral("Excel export"),
                    QStringLiteral("The spreadsheet was written to\n%1\nbut no program opened it.")
                        .arg(file));
}

void PartsListExportController::SAPXLS_ExportClick()
{
    PartsListModel *model = activeModel();
    if (!model || model->rowCount() == 0)
        return;
    // Written under the dialog's own name: it added the extension where none was typed, and its
    // overwrite question was about exactly this file.
    const QString path = askSaveFile(QStringLiteral("Kavro SAP Import File (*.xls)"), {});
    if (path.isEmpty())
        return;
    // The file is built in memory and written in one step; a failure names the path the user
    // chose.
    if (!FileUtils::writeFileAtomically(path, PartsListFiles::orderingSystemFile(model->rows()),
                                        0644))
        showMessage(QStringLiteral("Error"), QStringLiteral("Cannot write \"%1\".").arg(path));
}

QString PartsListExportController::writeHandOver(const QByteArray &bytes, const QString &suffix)
{
    return FileUtils::WriteTempFile(bytes, suffix);
}

void PartsListExportController::Add2SchemlinClick()
{
    Add2Schemlin(m_schemlin.startFile());
}

void PartsListExportController::Add2SchemlinButtonClick()
{
    // The edition menu pops up at the mouse when the companion programs ask for one; otherwise the
    // hand-over goes to the default start file.
    if (m_schemlin.programs().schemlinEditionMenu())
        PopupMenuSchemlin->popup(QCursor::pos());
    else
        Add2SchemlinClick();
}

void PartsListExportController::Schemlin5Starter1Click()
{
    m_schemlin.selectEdition(false);
    Add2SchemlinClick();
}

void PartsListExportController::Schemlin5Professional1Click()
{
    m_schemlin.selectEdition(true);
    Add2SchemlinClick();
}

void PartsListExportController::MenuItemEPLANBasketPLClick()
{
    const PartsListModel *model = activeModel();
    // Without an active list, the EPLAN call still goes out with an empty parts text.
    m_engineering.AddToEPLAN(QStringLiteral("AddToBasket"),
                             model ? PartsListFiles::eplanParts(model->rows()) : QString(), false);
}

void PartsListExportController::MenuItemEPLANDXFPLClick()
{
    const PartsListModel *model = activeModel();
    m_engineering.AddToEPLAN(QStringLiteral("GetDXF"),
                             model ? PartsListFiles::eplanParts(model->rows()) : QString(), true);
}

void PartsListExportController::Add2Schemlin(const QString &program)
{
    PartsListModel *model = activeModel();
    if (!model || model->rowCount() == 0)
        return;
    const QString file =
        writeHandOver(PartsListFiles::circuitDiagramList(model->rows()), QStringLiteral(".tmp"));
    // An unwritten file, an unknown program and a failed start all give the same message.
    if (file.isEmpty() || program.isEmpty() ||
        !Launcher::instance().startProgram(program, {file}).ok())
        showMessage(QStringLiteral("Error"), QStringLiteral("Couldn't start Schemlin"));
}

void PartsListExportController::CADBasketClick()
{
    PartsListModel *model = activeModel();
    if (!model || model->rowCount() == 0)
        return;
    // The basket program reads its job's fields as they stand: a part number with characters
    // no part number has (a customer's product) could change what the job says.
    const QString failed = QStringLiteral("Couldn't start CADBasket.exe");
    const std::vector<PartsListRow> &rows = model->rows();
    // A single row whose part number fails the check stops the job before any look-up or request.
    if (!std::all_of(rows.begin(), rows.end(), [](const PartsListRow &r) {
            return TextUtils::isPartNumber(r[PartsListColumn::PartNo]);
        })) {
        showMessage(QStringLiteral("Error"), failed);
        return;
    }
    QByteArray job;
    {
        WaitCursor wait;
        const auto kindOf = [this](const QString &partNo) -> std::optional<QString> {
            // Uses the look-up as it stands at the click.
            const auto product = m_lookup->GetDataForPartNo(partNo);
            return product ? std::optional<QString>(product->BTN_) : std::nullopt;
        };
        const auto cad = [&service = m_peers.service](
                             const QString &partNo, const QString &id1,
                             const QString &id2) -> std::optional<PartsListFiles::CadParameters> {
            const auto answer = service.fetchText(service.cadParametersUrl(id1, id2, partNo));
            if (!answer)
                return std::nullopt;
            const QString base =
                QStringLiteral("/xQarto:Document/xQarto:ApplicationParameter/xQartoDocument/");
            return PartsListFiles::CadParameters{GetXPathValue(base + u"CADParameters", *answer),
                                                 GetXPathValue(base + u"CADIsConfigured", *answer)};
        };
        // The requests run under the wait cursor, which is restored before the file is written.
        job = PartsListFiles::cadBasketJob(model->rows(), kindOf, cad);
    }
    const QString file = writeHandOver(job, QStringLiteral(".tmp"));
    const QString program = m_peers.companions.CADBasketFileName;
    if (file.isEmpty() || program.isEmpty() ||
        !Launcher::instance().startProgram(program, {CadHandOver::basketArgument(file)}).ok())
        showMessage(QStringLiteral("Error"), failed);
}

void PartsListExportController::ImageBasketClick()
{
    PartsListModel *model = activeModel();
    if (!model)
        return;
    // Rounding starts off, so the shop channel, which never asks, sends the quantities as listed.
    BasketPageSettings page = m_panel.basketPageSettings(activeListName());
    page.RoundUpPackagingUnits = false;
    // The order platform takes at most 100 items at a time.
    const bool orderPlatform = !page.olsChannel;
    // With 101 rows on the order platform the warning shows; exactly 100 go on. The limit is
    // checked before the empty case.
    if (orderPlatform && model->rowCount() > 100) {
        showMessage(QStringLiteral("More than 100 items in parts list"),
                    QStringLiteral("Add to QDR only works with less than 100 items. Please reduce "
                                   "your list and try again."));
        return;
    }
    if (model->rowCount() == 0)
        return;
    if (orderPlatform) {
        QString check = QStringLiteral("Roundup Quantity to Packaging Unit");
        // The caption comes from the form's own AdjusttoPackagingUnits action, without its &
        // markers.
        if (m_form)
            if (auto *a = m_form->findChild<QAction *>(QStringLiteral("AdjusttoPackagingUnits"));
                a && !a->text().isEmpty())
                check = a->text().remove(u'&');
        // The box is titled with the hint and shows the list's name before it; no answer stops the
        // export.
        const std::optional<bool> round = askRounding(
            {page.hint, activeListName() + u": " + page.hint,
             QStringLiteral("Check below to roundup the quantity to fit the packaging unit"),
             check});
        if (!round)
            return;
        page.RoundUpPackagingUnits = *round;
    }
    m_panel.openBasketPage(page, PartsListFiles::basketItems(model->rows()));
}

void PartsListExportController::Export_To_xQartoClick()
{
    PartsListModel *model = activeModel();
    if (!model || model->rowCount() == 0)
        return;
    // A plain copy for the platform's basket; the program's own monitor sees it like any other.
    m_clipboard->setMimeData(makePlainMimeData(PartsListFiles::platformExport(model->rows())));
    // The instructions show after the list is on the clipboard; which button the user presses
    // makes no difference here.
    showInstructions(false);
}

void PartsListExportController::Import_From_xQartoClick()
{
    PartsListModel *model = activeModel();
    // The clipboard is read only after the user confirmed the import's steps.
    if (!model || m_runs.isRunning() || !showInstructions(true))
        return;
    const auto lines = PartsListFiles::platformImport(clipboardText());
    if (lines.empty())
        return;
    WaitCursor wait;
    // The rows go to the active list; each takes the main window's delivery-date caption, which is
    // empty when that window has none.
    m_state.lists.addRows(
        m_state.lists.activeTab() + 1,
        PartsListFiles::platformRows(lines, *m_lookup, mainText("BtnDeliveryDate", false, {})));
}

QString PartsListExportController::text(int line, const char *fallback) const
{
    // A missing or empty interface line falls back to the given text.
    const QString t = m_services.language.texts().line(line);
    return t.isEmpty() ? QString::fromUtf8(fallback) : t;
}

void PartsListExportController::setDeliveryDateCaption(const QString &caption)
{
    m_deliveryDateCaption = caption;
    // The caption is kept for installInto; an empty one does not overwrite the button's text.
    if (ButtonDeliveryDatePartsList && !caption.isEmpty()) {
        ButtonDeliveryDatePartsList->setText(caption);
        ButtonDeliveryDatePartsList->setIconText(caption);
    }
}

void PartsListExportController::ButtonDeliveryDatePartsListClick()
{
    PartsListModel *model = activeModel();
    if (!model || model->rowCount() == 0 || !progressPanelFree())
        return;
    // The dates column is made wide enough for a date at the window's zoom, wider with the
    // customer numbers.
    if (const auto *zoom = m_window.findChild<QSlider *>(QStringLiteral("TrackBarZoom"))) {
        const auto *custNo = m_window.findChild<QWidget *>(QStringLiteral("CBCustNo"));
        // Through the whole set, which the list on screen follows.
        PartsListModel::Widths widths = model->columnWidths();
        // At zoom 10 this gives 150 with the customer numbers shown and 90 without them.
        widths[DelTime] = (custNo && custNo->isVisible() ? 15 : 9) * zoom->value();
        model->setColumnWidths(widths);
    }
    // The country field's visibility is passed on and decides what each query holds.
    const auto *country = m_window.findChild<QWidget *>(QStringLiteral("EditCountry"));
    // A run that does not start leaves the commands enabled and the panel free.
    if (!m_runs.startDeliveryDates(
            *model,
            [&sources = m_sources](const DeliveryDateQuery &q,
                                   std::function<void(const QString &)> done) {
                sources.askDeliveryDate(q, std::move(done));
            },
            country && country->isVisible()))
        return;
    setRunning(true,
               ButtonDeliveryDatePartsList ? ButtonDeliveryDatePartsList->toolTip() : QString(),
               model->rowCount());
}

void PartsListExportController::MassDownloadClick(int tag)
{
    PartsListModel *model = activeModel();
    // These checks come before the folder dialog, so the user is not asked for a folder that
    // cannot be used.
    if (!model || model->rowCount() == 0 || m_runs.isRunning() || !progressPanelFree())
        return;
    const QString folder = askFolder();
    if (folder.isEmpty())
        return;
    DownloadEnvironment env;
    env.lang = m_services.language.state();
    env.hosts = m_panel.options.hosts;
    env.lookup = m_lookup.get();
    env.web = &m_peers.web;
    const LocalPacks packs = m_sources.documentPacks();
    env.isLocalDATAvailable = packs.isLocalDATAvailable();
    env.DAT_Filename = packs.DAT_Filename;
    if (PictureLoader *pictures = m_sources.pictures()) {
        env.isLocalPICAvailable = pictures->settings().isLocalPICAvailable;
        env.PIC_Filename = pictures->settings().PIC_Filename;
    }
    const DownloadKinds kinds = DownloadKinds::fromTag(tag);
    // Data sheets from the web are the configuration's own where the service confirms it; the
    // local pack holds the parts' sheets only.
    withConfirmedConfigurations(
        model->rows(), kinds.dataSheet && !env.isLocalDATAvailable, QStringLiteral("Download"),
        [this, model = QPointer(model), kinds, folder, env](const ConfirmedConfigurations &c) {
            // The continuation may run after the checks; the model's QPointer is null by then if
            // the list is gone, and nothing starts.
            DownloadEnvironment withConfirmed = env;
            withConfirmed.confirmed = c;
            if (!model || !m_runs.startDownload(*model, kinds, folder, withConfirmed))
                return;
            // Set only once the download has started, for the finished handler to open.
            m_downloadFolder = folder;
            setRunning(true, QStringLiteral("Download"), model->rowCount());
        });
}

void PartsListExportController::registerActions(ActionRegistry &actions)
{
    // The commands are disabled while a run goes on; a key waits as the tool bar does.
    const auto command = [this](const char *name, std::function<void()> run) {
        // The control is looked up by name in the installed form at each key press, so the guard
        // follows the current form; with no form it gets null.
        return whenEnabled(
            [this, name]() -> const QObject * {
                return m_form ? m_form->findChild<QObject *>(QLatin1StringView(name)) : nullptr;
            },
            std::move(run));
    };
    actions.registerHandler(14, command("MenuItemCADMultiPL", [this] { CADBasketClick(); }));
    actions.registerHandler(
        15, command("ButtonDeliveryDatePartsList", [this] { ButtonDeliveryDatePartsListClick(); }));
    // A key has no entry of the download menu to choose the documents by: it takes the data
    // sheets, which its caption names.
    actions.registerHandler(16, command("DownloadAllDatasheets", [this] { MassDownloadClick(1); }));
    actions.registerHandler(22, command("ExcelRun", [this] { ExcelRunClick(); }));
    actions.registerHandler(23, command("ImageBasket", [this] { ImageBasketClick(); }));
    actions.registerHandler(24, command("Add2Schemlin", [this] {
                                Add2Schemlin(m_schemlin.programs().SchemlinP5FileName);
                            }));
}

std::vector<PartsListRow> PartsListExportController::selectedRows() const
{
    std::vector<PartsListRow> rows;
    const PartsListModel *model = activeModel();
    if (!m_form || !model)
        return rows;
    // Row numbers from the form that the model does not hold are skipped; the rows are copied.
    for (int r : m_form->selectedRows(m_state.lists.activeTab() + 1))
        if (const PartsListRow *row = model->row(r))
            rows.push_back(*row);
    return rows;
}

void PartsListExportController::CompareClick()
{
    const LanguageState lang = m_services.language.state();
    const QString link = CompareLinks::productCompareLink(lang, selectedRows());
    // An empty link asks the user to select several rows.
    if (link.isEmpty()) {
        showMessage(QStringLiteral("Hint"),
                    QStringLiteral("Please select multiple lines with CTRL click or SHIFT click."));
        return;
    }
    m_peers.links.openWebLink(link);
}

void PartsListExportController::BtnSPCCompareClick()
{
    // Without a selection, nothing opens.
    if (selectedRows().empty())
        return;
    m_peers.links.openWebLink(BuildSPCCompareLink());
}

void PartsListExportController::BtnCADComparePLClick()
{
    // Anything other than a pair from the selection ends the command.
    const auto parts = CompareLinks::cadCompareParts(selectedRows());
    if (!parts)
        return;
    // The kind is the catalogue's BTN_ text for the part, and empty for an unknown part or without
    // a look-up.
    const auto kind = [this](const QString &partNo) {
        const std::optional<TListData> row =
            m_lookup ? m_lookup->GetDataForPartNo(partNo) : std::nullopt;
        return row ? row->BTN_.toString() : QString();
    };
    const QString kind1 = kind(parts->first), kind2 = kind(parts->second);
    // A kind "F" on either side shows the manual steps and stops; a kind "X" shows a hint and
    // still starts the comparison.
    if (kind1 == u"F" || kind2 == u"F") {
        showInformation(QStringLiteral("Compare configurable products"),
                        QStringLiteral("To compare configurable products, please proceed as "
                                       "following\r\n\r\n1. Start PARTdataManager with first "
                                       "product\r\n2. Choose: Part comparison > load as first "
                                       "part\r\n3. Start PARTdataManager with second product\r\n"
                                       "4. Choose: Part comparison > load as second part"));
        return;
    }
    if (kind1 == u"X" || kind2 == u"X")
        showInformation(QStringLiteral("X-length compare"),
                        QStringLiteral("To compare x-length products, please edit stroke in "
                                       "PARTdataManager"));
    m_peers.parts.RunCADCompare(parts->first, parts->second);
}

void PartsListExportController::ButtonCancelClick()
{
    // Each step is cancelled only while it exists; the QPointers turn null once a step is deleted.
    if (m_featureRequests)
        m_featureRequests->cancel();
    if (m_checks)
        m_checks->cancel();
    m_runs.cancel();
}

void PartsListExportController::onProgress(int done, int total)
{
    // Progress shows only while this controller holds the panel; without a form it is dropped.
    if (m_showsProgress && m_form)
        m_form->PanelQuickAddInProgress->progress(done, total);
}

bool PartsListExportController::progressPanelFree() const
{
    // Without a form there is no panel to wait for, so it counts as free.
    return !m_form || !m_form->PanelQuickAddInProgress->isTaken();
}

void PartsListExportController::setRunning(bool running, const QString &header, int total)
{
    // Entries whose object was deleted hold a null QPointer and fail both casts.
    for (const QPointer<QObject> &o : m_commands) {
        if (auto *a = qobject_cast<QAction *>(o.data()))
            a->setEnabled(!running);
        else if (auto *w = qobject_cast<QWidget *>(o.data()))
            w->setEnabled(!running);
    }
    if (!m_form)
        return;
    RunProgressPanel *panel = m_form->PanelQuickAddInProgress;
    if (running) {
        // take may refuse. Then m_showsProgress stays false, progress is not shown, and the
        // release below is skipped, leaving the panel to the step that holds it.
        m_showsProgress = panel->take(header, total);
    } else if (m_showsProgress) {
        panel->release();
        m_showsProgress = false;
    }
}
