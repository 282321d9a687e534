#include "ShellController.h"

#include "AppContext.h"
#include "BuildInfo.h"
#include "LanguageController.h"
#include "MainForm.h"
#include "ProgramWindows.h"
#include "SettingsController.h"
#include "catalogue/ui/list/CatalogueView.h"
#include "catalogue/ui/list/ProductListLayout.h"
#include "catalogue/ui/search/ClipboardMonitorController.h"
#include "foundation/Launcher.h"
#include "foundation/ui/NamedControls.h"
#include "partslist/ui/window/PartListForm.h"
#include "platform/NetworkPresence.h"
#include "productinfo/LinkBuilder.h"
#include "productinfo/ui/ProductInfoWindows.h"
#include "shell/InterfaceLanguage.h"
#include "shell/Options.h"
#include "shell/SelfUpdate.h"
#include "shell/SettingsStore.h"
#include "shell/StoredCredentials.h"
#include "shell/ui/FunctionKeyController.h"
#include "shell/ui/ReturnActionsController.h"
#include "shell/ui/ShellWindows.h"
#include "shell/ui/VersionCheckController.h"
#include "shell/ui/WindowLayoutController.h"
#include "ui_Settings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMessageBox>
#include <QScopeGuard>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>

namespace {
// Long enough for a part number typed as the window shows to be found first.
constexpr int kVersionCheckDelayMs = 2000;

// English captions for entries whose control is not part of the program yet (or has no text).
QString fallbackCaption(const QString &name)
{
    static const QHash<QString, QString> texts = {
        {QStringLiteral("AT_ShippingDate"), QStringLiteral("Shipping date")},
        {QStringLiteral("CB_Copybacktoclipboard"), QStringLiteral("Copy to clipboard")},
        {QStringLiteral("CB_Designation"), QStringLiteral("Designation")},
        {QStringLiteral("CB_FullProductinformation"), QStringLiteral("Full product information")},
        {QStringLiteral("CB_FullProductinformationTableLine"),
         QStringLiteral("Full product information (table line)")},
        {QStringLiteral("CB_LineDrawing"), QStringLiteral("Line drawing")},
        {QStringLiteral("CB_PartNo"), QStringLiteral("Part no.")},
        {QStringLiteral("CB_PartNoType"), QStringLiteral("Part no. + type")},
        {QStringLiteral("CB_PartNotypeDesignation"),
         QStringLiteral("Part no. + type + designation")},
        {QStringLiteral("CB_Photo"), QStringLiteral("Photo")},
        {QStringLiteral("CB_Symbol"), QStringLiteral("Symbol")},
        {QStringLiteral("CB_Type"), QStringLiteral("Type")},
        {QStringLiteral("CB_TypePartNo"), QStringLiteral("Type + part no.")},
        {QStringLiteral("CB_TypePartNoDesignation"),
         QStringLiteral("Type + part no. + designation")},
        {QStringLiteral("DO_Accessories"), QStringLiteral("Accessories")},
        {QStringLiteral("DO_Datasheet"), QStringLiteral("Data sheet")},
        {QStringLiteral("DO_DirectlyOpen"), QStringLiteral("Open directly")},
        {QStringLiteral("DO_Documentation"), QStringLiteral("Documentation")},
        {QStringLiteral("DO_LocalCAD"), QStringLiteral("Local CAD")},
        {QStringLiteral("DO_Spareparts"), QStringLiteral("Spare parts")},
        {QStringLiteral("GroupBox_ShopLink"), QStringLiteral("Online basket")},
        {QStringLiteral("LabelSAPLanguage"), QStringLiteral("Language")},
        {QStringLiteral("Label_PartsList"), QStringLiteral("Parts list")},
        {QStringLiteral("PR_Outlookfullinfo"), QStringLiteral("Outlook (full information)")},
        {QStringLiteral("PR_Outlookmailtableline"), QStringLiteral("Outlook (table line)")},
        {QStringLiteral("PR_Worddocument"), QStringLiteral("Word document")},
        {QStringLiteral("QuickAddButton"), QStringLiteral("Quick add")},
        {QStringLiteral("RB_OLS"), QStringLiteral("Online shop")},
        {QStringLiteral("RB_QDR"), QStringLiteral("Quick order")},
        {QStringLiteral("RET_Add2Basket"), QStringLiteral("Add to online basket")},
        {QStringLiteral("RET_PL"), QStringLiteral("Add to parts list")},
        {QStringLiteral("RET_Schemlin"), QStringLiteral("Schemlin")},
        {QStringLiteral("RET_Type"), QStringLiteral("Type")},
        {QStringLiteral("Settings"), QStringLiteral("Settings")},
        {QStringLiteral("BtnCADBasket"), QStringLiteral("CAD basket")},
        {QStringLiteral("BtnUserManual"), QStringLiteral("User manual")},
        {QStringLiteral("ButtonDeliveryDatePartsList"), QStringLiteral("Delivery dates")},
        {QStringLiteral("Copy_Image"), QStringLiteral("Copy parts list")},
        {QStringLiteral("DelAll"), QStringLiteral("Delete all")},
        {QStringLiteral("DownloadAllDatasheets"), QStringLiteral("Download all data sheets")},
        {QStringLiteral("ExcelRun"), QStringLiteral("Export to spreadsheet")},
        {QStringLiteral("ImageBasket"), QStringLiteral("Online basket")},
        {QStringLiteral("NoOfItemsInProductList"), QStringLiteral("Product")},
    };
    return texts.value(name, name);
}

QString withoutAccelerator(QString s)
{
    return s.remove(QRegularExpression(QStringLiteral("&(?!&)")));
}
} // namespace

ShellController::ShellController(TMainForm &form, const WindowParts &parts,
                                 ClipboardMonitorController &clipboard)
    : QObject(&form), m_form(form), m_parts(parts), m_actions(std::make_unique<ActionRegistry>([] {
          return QApplication::activeModalWidget() != nullptr;
      }))
{
    AppContext &c = form.context();
    SettingsStore *store = c.ApplicationINI.get();
    // Keys pressed while a modal window was open run once it has closed.
    form.installEventFilter(this);

    ToolButton7 = new QToolButton(&form);
    ToolButton7->setObjectName(QStringLiteral("ToolButton7"));
    ToolButton7->setText(QStringLiteral("F1-F12"));
    parts.toolBar.addWidget(ToolButton7);
    m_keys = new FunctionKeyController({ToolButton7, store, m_actions.get()}, *this, this);

    m_return =
        new ReturnActionsController({clipboard.RET_Enabled, &form, m_actions.get()}, *this, this);
    if (clipboard.ButtonActionOnReturn) {
        clipboard.ButtonActionOnReturn->setMenu(m_return->PopupMenuActionOnReturn);
        clipboard.ButtonActionOnReturn->setPopupMode(QToolButton::MenuButtonPopup);
    }

    // At the smallest window the product list keeps a few rows and the detail panel room for its
    // captions: the window stops shrinking there instead of cutting them away.
    parts.splitterTop.setChildrenCollapsible(false);
    // The detail panel and the docked parts list keep their heights and the tree its width when
    // the window grows or shrinks: the product list between them takes the difference.
    parts.splitterTop.setStretchFactor(1, 1);
    parts.splitterMain.setStretchFactor(1, 1);
    parts.splitterMain.setMinimumHeight(parts.productList.fontMetrics().height() * 4);
    // Until a product shows, the panel's buttons are not yet wrapped to its width: their row
    // would widen a first start's window past a small screen.
    fitDetailPanel(false);

    // The bottom bar places the zoom panel.
    m_layout = new WindowLayoutController(form.statusBar(), this);
    connect(m_layout, &WindowLayoutController::zoomChanged, this, &ShellController::applyZoom);

    // The tool bar's own menu: captions on the buttons, and staying on top.
    auto *barMenu = new QMenu(&form);
    barMenu->setObjectName(QStringLiteral("PopupMenuToolBar"));
    ButtonsWithText1 = barMenu->addAction(QStringLiteral("Buttons with text"));
    ButtonsWithText1->setObjectName(QStringLiteral("ButtonsWithText1"));
    ButtonsWithText1->setCheckable(true);
    MNU_StayOnTop = barMenu->addAction(QStringLiteral("Stay on top"));
    MNU_StayOnTop->setObjectName(QStringLiteral("MNU_StayOnTop"));
    MNU_StayOnTop->setCheckable(true);
    QAction *check = barMenu->addAction(QStringLiteral("Check for new version"));
    check->setObjectName(QStringLiteral("MNU_CheckForNewVersion"));
    QToolBar *mainBar = &parts.toolBar;
    mainBar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(mainBar, &QWidget::customContextMenuRequested, barMenu,
            [barMenu, mainBar](const QPoint &p) { barMenu->popup(mainBar->mapToGlobal(p)); });
    connect(ButtonsWithText1, &QAction::triggered, this, &ShellController::ButtonsWithTextClick);
    // Every other tool bar of the window offers the same switch in its own menu.
    m_buttonsWithText = {ButtonsWithText1};
    QList<QToolBar *> bars = toolBars();
    bars.removeAll(mainBar);
    std::sort(bars.begin(), bars.end(), [](const QToolBar *a, const QToolBar *b) {
        return a->objectName() < b->objectName();
    });
    for (int n = 2; n <= 10; ++n) {
        QToolBar *bar = bars.value(n - 2);
        auto *item = new QAction(ButtonsWithText1->text(), &form);
        item->setObjectName(QStringLiteral("ButtonsWithText%1").arg(n));
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, &ShellController::ButtonsWithTextClick);
        m_buttonsWithText.append(item);
        if (!bar)
            continue;
        auto *menu = new QMenu(bar);
        menu->addAction(item);
        bar->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(bar, &QWidget::customContextMenuRequested, menu,
                [menu, bar](const QPoint &p) { menu->popup(bar->mapToGlobal(p)); });
    }
    connect(MNU_StayOnTop, &QAction::triggered, this, &ShellController::CheckBoxStayOnTopClick);

    const QString exe = QCoreApplication::applicationFilePath();
    VersionCheckController::Parts v;
    v.dialog = windows().NewVersiondialog;
    v.store = store;
    v.client = c.webClient;
    v.productId = QString::fromLatin1(BuildInfo::SupportProductId);
    v.MyVersion = c.MyVersion;
    v.exeDir = c.ExeDir;
    v.update.manifestUrl = QUrl(QString::fromLatin1(BuildInfo::UpdateManifestUrl));
    v.update.policy = SelfUpdate::Policy::builtIn(c.MyVersion);
    v.update.installer = {exe, SelfUpdate::isPackagedInstall(exe), 30000};
    m_version = new VersionCheckController(v, *this, this);
    connect(check, &QAction::triggered, m_version,
            &VersionCheckController::ButtonCheckforNewVersionClick);
    if (TSettings *settings = windows().Settings)
        connect(settings->ui->ButtonCheckforNewVersion, &QAbstractButton::clicked, m_version,
                &VersionCheckController::ButtonCheckforNewVersionClick);

    // The automatic check waits until the first searches are done: the web client's first request
    // sets up its connection machinery on this thread, which would hold up the typing.
    m_versionDue = new QTimer(this);
    m_versionDue->setSingleShot(true);
    m_versionDue->setInterval(kVersionCheckDelayMs);
    connect(m_versionDue, &QTimer::timeout, m_version, [this] {
        if (!m_version->isChecking()) // asked by hand meanwhile
            m_version->startAutomaticCheck(QDate::currentDate());
    });

    findCompanionPrograms();
}

bool ShellController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_form && event->type() == QEvent::WindowUnblocked && m_actions->hasWaiting())
        QTimer::singleShot(0, this, [this] { m_actions->runWaiting(); });
    return QObject::eventFilter(watched, event);
}

ShellController::~ShellController() = default;

void ShellController::fitDetailPanel(bool byContent)
{
    // The detail panel does not widen the window for a long product value, but its captions
    // (links, buttons) keep their room: at least 45 characters, at most 60.
    QWidget &detail = m_parts.detailPanel;
    const int ch = detail.fontMetrics().averageCharWidth();
    int need = 45 * ch;
    if (QWidget *panel = m_parts.productInfo; panel && byContent)
        if (QLayout *l = panel->layout())
            need = std::max(need, l->minimumSize().width());
    detail.setMinimumWidth(std::min(need, 60 * ch));
}

QList<QToolBar *> ShellController::toolBars() const
{
    return m_form.findChildren<QToolBar *>();
}

void ShellController::findCompanionPrograms()
{
    AppContext &c = m_form.context();
    CompanionLocator::Sources s;
    s.user = c.ApplicationINI.get();
    s.exeDir = c.ExeDir;
    s.browsers = &Launcher::instance().locator();
    m_companions = CompanionLocator(s).locate();
}

void ShellController::applyCompanionVisibility()
{
    const CompanionPrograms &p = m_companions;
    // Only what was found is offered.
    std::vector<std::pair<QString, bool>> rules;
    auto rule = [&rules](const char *name, bool visible) {
        rules.emplace_back(QString::fromLatin1(name), visible);
    };
    for (const char *name : {"ButtonAdd2Schemlin", "ButtonAdd2SchemlinMulti"})
        rule(name, p.schemlinButtons());
    rule("BtnCADCompare", p.cadCompare);
    rule("MenuItemCADMulti", p.cadMulti());
    rule("BtnCADMulti", p.btnCadMulti());
    for (const char *name : {"EPLANDXF", "EPLANBasket", "MenuItemEPLANDXF", "MenuItemEPLANBasket"})
        rule(name, p.eplanClient);
    const auto browsers = [&](std::initializer_list<const char *> entries) {
        for (const char *entry : entries) {
            const QByteArray e(entry);
            rule(QByteArray("FF" + e).constData(), p.firefox);
            rule(QByteArray("CH" + e).constData(), p.chrome);
            rule(QByteArray("ED" + e).constData(), p.edge);
            // Internet Explorer is a Windows program: here its entries would only repeat the
            // default browser's.
            rule(QByteArray("IE" + e).constData(), false);
        }
    };
    browsers({"Search", "OnlineSearchFor", "UserManual", "DataSheet", "RelDataSheet", "SpareParts",
              "Accessories", "RevAccessories", "Documentation", "CAD", "Add2Basket",
              "ProductCompare"});
    NamedControls::setVisible(&m_form, rules);
}

void ShellController::registerActions()
{
    m_actions->registerRange(FunctionKeys::FirstLanguageCode, FunctionKeys::LastLanguageCode,
                             [this](int code) {
                                 QComboBox *box = m_form.LanguageCB;
                                 const int i = code - FunctionKeys::FirstLanguageCode;
                                 if (!box || i >= box->count() || i == box->currentIndex())
                                     return;
                                 box->setCurrentIndex(i);
                                 m_form.language()->LanguageCB_Change();
                                 m_form.catalogueView->ShowProductInformation(false);
                             });
    // The browser choice and the basket target are options of the settings dialog: the keys
    // change the options the program reads, and the dialog shows them when it opens next.
    m_actions->registerRange(501, 504, [this](int code) {
        m_form.context().options->setInteger(u"Browser", code - 500);
        applyChangedOption();
    });
    for (const int code : {511, 512})
        m_actions->registerHandler(code, [this](int code) {
            m_form.context().options->setFlag(u"UseOLS", code == 512);
            applyChangedOption();
        });
}

void ShellController::applyChangedOption()
{
    if (TSettings *settings = windows().Settings)
        settings->showValues(*m_form.context().options, *m_form.context().credentials);
    if (SettingsController *settings = m_form.settingsController())
        settings->applyOptions();
    // The links of the shown product follow the browser and the basket target.
    m_form.catalogueView->ShowProductInformation(false);
}

QString ShellController::unassignedKeyText() const
{
    return m_form.context().Language->texts().line(200);
}

FunctionKeys::MenuContext ShellController::menuContext() const
{
    AppContext &c = m_form.context();
    FunctionKeys::MenuContext m;
    m.staffMode = c.Ulvex_Visible;
    if (TSettings *settings = windows().Settings)
        m.basketTargetsVisible =
            !settings->ui->RB_QDR->isHidden() && !settings->ui->RB_OLS->isHidden();
    if (QComboBox *box = m_form.LanguageCB)
        for (int i = 0; i < box->count(); ++i)
            m.languages.append(box->itemText(i));
    return m;
}

QString ShellController::caption(FunctionKeys::CaptionPart::Kind kind, const QString &name) const
{
    const QString text = controlCaption(kind, name);
    return text.isEmpty() ? fallbackCaption(name) : text;
}

QList<QObject *> ShellController::captionRoots() const
{
    QList<QObject *> roots = {&m_form};
    if (windows().PartListForm)
        roots.append(windows().PartListForm);
    if (TSettings *settings = windows().Settings)
        roots.append(settings);
    return roots;
}

QString ShellController::controlCaption(FunctionKeys::CaptionPart::Kind kind,
                                        const QString &name) const
{
    const bool hint = kind == FunctionKeys::CaptionPart::Hint;
    if (TSettings *settings = windows().Settings; settings && name == u"Settings")
        return settings->windowTitle();
    const QList<QObject *> roots = captionRoots();
    // The assignments name their controls: the captions are found by these names.
    for (qsizetype i = 0; i < roots.size(); ++i) {
        QObject *o = std::size_t(i) < m_captionNames.size()
                         ? m_captionNames[std::size_t(i)].find(name)
                         : NamedControls::find(roots[i], name);
        if (!o)
            continue;
        if (auto *a = qobject_cast<QAction *>(o))
            return withoutAccelerator(hint ? a->toolTip() : a->text());
        auto *w = qobject_cast<QWidget *>(o);
        if (!w)
            continue;
        if (hint)
            return w->toolTip();
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            return withoutAccelerator(b->text());
        if (auto *l = qobject_cast<QLabel *>(w))
            return l->text();
        if (auto *g = qobject_cast<QGroupBox *>(w))
            return withoutAccelerator(g->title());
        if (auto *m = qobject_cast<QMenu *>(w))
            return withoutAccelerator(m->title());
        return w->windowTitle();
    }
    return QString();
}

ReturnActions::Blockers ShellController::blockers() const
{
    AppContext &c = m_form.context();
    ReturnActions::Blockers b;
    b.orderIdWaiting = c.IsOrderIDInput;
    // An open cell editor has the focus inside its list.
    QWidget *focus = QApplication::focusWidget();
    if (TPartListForm *list = windows().PartListForm)
        for (QTableView *v : list->madeListViews()) {
            if (!focus)
                continue;
            b.partsListFocused = b.partsListFocused || focus == v;
            b.partsListEditing = b.partsListEditing || (focus != v && v->isAncestorOf(focus));
        }
    b.treeFocused = m_parts.productTree.hasFocus();
    b.modalOpen = QApplication::activeModalWidget() != nullptr;
    return b;
}

void ShellController::applyZoom(int position)
{
    // The product list and the category tree zoom themselves (fonts, rows, column widths).
    if (m_form.listLayout)
        m_form.listLayout->zoomTo(position);
    if (TPartListForm *list = windows().PartListForm)
        list->TrackBarZoomChange(position);
}

namespace {
constexpr int kMinPreviewSide = 50;
} // namespace

void ShellController::FirstActivation()
{
    AppContext &c = m_form.context();
    SettingsStore &store = *c.ApplicationINI;
    // A dealer's customers get new versions from the dealer's page instead.
    if (TNewVersiondialog *d = windows().NewVersiondialog; d && !c.dealer.isDealer())
        d->SuPLink = LinkBuilder::NewVersionDownloadLink(c.Language->state());
    m_return->readSettings(store);
    m_layout->readSettings(store);
    // The CAD preview opens where it was last (by default beside the main window), never smaller
    // than its buttons need.
    if (TFormCADPreview *preview = windows().FormCADPreview) {
        const Options &o = *c.options;
        preview->move(o.integer(u"Window3DPreviewLeft"), o.integer(u"Window3DPreviewTop"));
        preview->resize(std::max(kMinPreviewSide, o.integer(u"Window3DPreviewWidth")),
                        std::max(kMinPreviewSide, o.integer(u"Window3DPreviewHeight")));
    }
    // Both choices are options of the settings dialog too; the options hold them.
    MNU_StayOnTop->setChecked(c.options->flag(u"StayOnTopNew"));
    CheckBoxStayOnTopClick(MNU_StayOnTop->isChecked());
    ButtonsWithText1->setChecked(c.options->flag(u"ButtonsWithText"));
    CheckBoxButtonsWithTextClick(ButtonsWithText1->isChecked());
    m_versionDue->start();
    {
        for (QObject *root : captionRoots())
            m_captionNames.emplace_back(root);
        const auto forget = qScopeGuard([this] { m_captionNames.clear(); });
        m_keys->BuildFunctionKeyMenus();
    }
    fitDetailPanel(true); // with the language's captions
    m_activated = true;
}

void ShellController::ActionOnFunctionKey(int key)
{
    // Not before a start that ran to its end has made the menus and read the choices.
    if (!m_activated)
        return;
    m_keys->ActionOnFunctionKey(key);
}

void ShellController::RunActionOnReturn()
{
    if (!m_activated)
        return;
    m_return->RunActionOnReturn();
}

void ShellController::SaveSettings(SettingsStore &store)
{
    // Before the first activation nothing was read; writing would replace the stored choices.
    if (!m_activated)
        return;
    m_keys->SaveFunctionKeyStatus();
    m_return->writeSettings(store);
    m_layout->writeSettings(store);
    if (const TFormCADPreview *preview = windows().FormCADPreview) {
        store.WriteInteger(QStringLiteral("Window3DPreviewLeft"), preview->x());
        store.WriteInteger(QStringLiteral("Window3DPreviewTop"), preview->y());
        store.WriteInteger(QStringLiteral("Window3DPreviewWidth"), preview->width());
        store.WriteInteger(QStringLiteral("Window3DPreviewHeight"), preview->height());
    }
}

void ShellController::languageChanged()
{
    // The start-up language is set before the key menus exist.
    if (m_form.context().FCreate)
        return;
    m_keys->SetFMenuCaptions();
}

void ShellController::closing()
{
    m_versionDue->stop();
    m_version->abort();
}

void ShellController::CheckBoxStayOnTopClick(bool on)
{
    MNU_StayOnTop->setChecked(on);
    m_form.context().options->setFlag(u"StayOnTopNew", on);
    WindowLayoutController::CheckBoxStayOnTopClick(on, {&m_form, windows().PartListForm});
}

void ShellController::CheckBoxButtonsWithTextClick(bool on)
{
    ButtonsWithText1->setChecked(on);
    m_form.context().options->setFlag(u"ButtonsWithText", on);
    QList<QWidget *> bars;
    for (QToolBar *bar : toolBars())
        bars << bar;
    // The groups of the product's buttons follow the tool bars.
    bars << m_parts.buttonGroups;
    WindowLayoutController::CheckBoxButtonsWithTextClick(on, bars, m_buttonsWithText);
}

void ShellController::ButtonsWithTextClick(bool on)
{
    // Emptied captions come back only through the language texts.
    m_form.language()->LanguageCB_Change();
    CheckBoxButtonsWithTextClick(on);
}

QString ShellController::protocol() const
{
    return m_form.context().Language->state().Protocol;
}

bool ShellController::online() const
{
    // Asked at each check: the network may have gone or come back since the start.
    return NetworkPresence::connected();
}

QString ShellController::latestVersionText() const
{
    return m_form.context().Language->texts().Latest_Version_String();
}

bool ShellController::dealerEdition() const
{
    return m_parts.dealerPicture && !m_parts.dealerPicture->isHidden();
}

void ShellController::message(const QString &text, Qt::WindowModality modality)
{
    m_form.prompts().notice(QMessageBox::Information, QStringLiteral("Orvanta Pro"), text,
                            QStringLiteral("VersionCheckMessage"), QMessageBox::Ok, modality);
}

void ShellController::restart(const QString &program)
{
    m_form.context().restartProgram = program;
    m_form.close();
}
