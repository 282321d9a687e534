/*
 * Hands products over to CAD tools: the local part manager gets a query string in its environment,
 * the basket tool gets a temporary job file, and the comparison gets two part numbers as
 * arguments. The constructor builds the online/offline menu and the multi-selection menu, and
 * connects the panel's CAD buttons and the alternatives' comparison actions. registerActions and
 * connectClipboardActions let key actions and the clipboard monitor start the local part manager.
 * For products that need CAD parameters, the start may wait in a callback until
 * ConfigurationController has asked for them. localCadDone is emitted when the part manager is
 * missing, when the parameters are empty, and after each start attempt, but not on the silent
 * early returns.
 */
#include "productinfo/ui/cad/CadController.h"

#include "catalogue/Catalogue.h"
#include "catalogue/ProductList.h"
#include "catalogue/ui/list/CatalogueView.h"
#include "catalogue/ui/search/ClipboardMonitorController.h"
#include "foundation/FileUtils.h"
#include "foundation/ui/UserPrompts.h"
#include "foundation/ui/controls/LnkLabel.h"
#include "productinfo/CadHandOver.h"
#include "productinfo/CadParameters.h"
#include "productinfo/LinkBuilder.h"
#include "productinfo/ui/ProductInfoWindows.h"
#include "productinfo/ui/configuration/ConfigurationController.h"
#include "productinfo/ui/panel/AlternativesController.h"
#include "productinfo/ui/panel/ProductInfoPanel.h"
#include "shell/FunctionKeyActions.h"
#include "shell/ReturnActions.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

CadController::CadController(QWidget &window, ProductInfoPanel &panel, CatalogueView &catalogue,
                             ConfigurationController &configuration,
                             const AlternativesController &alternatives, QToolButton &multiButton,
                             TDrillTempForm &drillTemplate, Services services, UserPrompts &prompts)
    : QObject(&window), m_window(window), m_panel(panel), m_catalogue(catalogue),
      m_s(std::move(services)), m_configuration(configuration), m_drillTemplate(drillTemplate),
      m_prompts(prompts)
{
    PopupMenuCADOnlineOffline = new QMenu(&m_window);
    PopupMenuCADOnlineOffline->setObjectName(QStringLiteral("PopupMenuCADOnlineOffline"));
    MenuItem6 = PopupMenuCADOnlineOffline->addAction(QStringLiteral("Kavro PARTdataManager"));
    MenuItem6->setObjectName(QStringLiteral("MenuItem6"));
    // Offered also without the part manager: the command then says where to get it.
    connect(MenuItem6, &QAction::triggered, this, &CadController::BtnLocalCADClick);
    MenuItemCADOnline = PopupMenuCADOnlineOffline->addAction(QStringLiteral("CAD online"));
    MenuItemCADOnline->setObjectName(QStringLiteral("MenuItemCADOnline"));
    connect(MenuItemCADOnline, &QAction::triggered, &m_panel, &ProductInfoPanel::BtnCADClick);
    const DetailControls &controls = panel.controls();
    connect(controls.BtnCAD, &QAbstractButton::clicked, this, &CadController::BtnCADSelectMenuItem);
    connect(controls.BtnCADCompare, &QAbstractButton::clicked, this,
            &CadController::BtnCADCompareClick);
    // Alternatives 1..4 map to comparison actions 0..3. Only the actions that exist are enabled,
    // and each passes its k on to AlternativeCADCompareClick.
    for (int k = 1; k <= 4; ++k)
        if (QAction *a = alternatives.cadComparison(std::size_t(k - 1))) {
            a->setEnabled(true);
            connect(a, &QAction::triggered, this, [this, k] { AlternativeCADCompareClick(k); });
        }
    TimerBringToFrontAfterLocalCAD = new QTimer(this);
    TimerBringToFrontAfterLocalCAD->setObjectName(QStringLiteral("TimerBringToFrontAfterLocalCAD"));
    TimerBringToFrontAfterLocalCAD->setInterval(2000);
    TimerBringToFrontAfterLocalCAD->setSingleShot(true);
    connect(TimerBringToFrontAfterLocalCAD, &QTimer::timeout, this,
            &CadController::TimerBringToFrontAfterLocalCADTimer);
    // The multi-selection button's menu; the EPLAN entries join it where the client exists.
    // The product list's `MnuCADBasket` runs `MenuItemCADMulti`.
    PopupMenuCADMulti = new QMenu(&m_window);
    PopupMenuCADMulti->setObjectName(QStringLiteral("PopupMenuCADMulti"));
    MenuItemCADMulti = PopupMenuCADMulti->addAction(QStringLiteral("Kavro CAD Basket"));
    MenuItemCADMulti->setObjectName(QStringLiteral("MenuItemCADMulti"));
    MenuItemCADMulti->setVisible(m_s.programs.cadMulti());
    connect(MenuItemCADMulti, &QAction::triggered, this, &CadController::BtnCADMultiClick);
    // With the EPLAN client the button opens the menu at once. Without it, a click runs the basket
    // directly and the menu is never attached.
    if (m_s.programs.eplanClient) {
        multiButton.setMenu(PopupMenuCADMulti);
        multiButton.setPopupMode(QToolButton::InstantPopup);
    } else {
        connect(&multiButton, &QAbstractButton::clicked, this, &CadController::BtnCADMultiClick);
    }
    multiButton.setVisible(m_s.programs.btnCadMulti());
}

CadController::~CadController() = default;

void CadController::warn(const QString &caption, const QString &text)
{
    m_prompts.warning(caption, text);
}

std::optional<bool> CadController::askDrillTemplate()
{
    // Any result other than Accepted, such as cancel or close, gives nothing. The radio state
    // stays for the next showing.
    if (m_prompts.exec(m_drillTemplate) != QDialog::Accepted)
        return std::nullopt;
    return m_drillTemplate.CBDrillTemplate->isChecked();
}

void CadController::registerActions(ActionRegistry &actions)
{
    // Both handlers ignore the int that the registry passes.
    actions.registerHandler(56, [this](int) { localCadFromAction(); });
    actions.registerHandler(ReturnActions::CadCode, [this](int) { m_panel.BtnCADClick(); });
}

void CadController::connectClipboardActions(ClipboardMonitorController &clipboard)
{
    clipboard.setActionHandler(ClipboardAction::DO_LocalCAD, [this] { localCadFromAction(); });
}

void CadController::localCadFromAction()
{
    BtnLocalCADClick();
    // The part manager takes the focus when it opens; the search goes on in our window.
    TimerBringToFrontAfterLocalCAD->start();
}

void CadController::TimerBringToFrontAfterLocalCADTimer()
{
    TimerBringToFrontAfterLocalCAD->stop();
    // A minimised window is restored first, because raising and activating would not show it
    // otherwise.
    if (m_window.isMinimized())
        m_window.showNormal();
    m_window.raise();
    m_window.activateWindow();
}

void CadController::BtnCADSelectMenuItem()
{
    QToolButton *button = m_panel.controls().BtnCAD;
    // The menu opens below the button only while the online entry is enabled; otherwise the local
    // start runs directly.
    if (MenuItemCADOnline->isEnabled())
        PopupMenuCADOnlineOffline->popup(button->mapToGlobal(QPoint(0, button->height())));
    else
        BtnLocalCADClick();
}

void CadController::BtnLocalCADClick()
{
    const TListData *focused = m_catalogue.focusedRecord();
    // With no focused record nothing happens, and no signal is emitted.
    if (!focused)
        return;
    if (m_s.programs.CadenasFileName.isEmpty()) {
        warn(QStringLiteral("PARTdataManager not found"),
             QStringLiteral("No valid installation of PARTdataManager found.\nPlease download and "
                            "install (no admin rights needed).\n\nAfter the installation, please "
                            "restart OrvantaPro."));
        // The download link opens through the panel's engineering link label, when that label
        // exists.
        if (TLnkLabel *l = m_panel.controls().Engineering) {
            l->setLink(LinkBuilder::PartManagerDownloadLink(m_panel.options.hosts));
            m_panel.FireMyLink(l);
        }
        Q_EMIT localCadDone(false);
        return;
    }
    // The part manager starts on an empty clipboard: nothing copied before reaches it.
    m_clipboard.EmptyClipboard();
    const TListData &d = *focused;
    // When rowLeaves is false the method returns silently, with no warning and no signal.
    if (!m_catalogue.release().rowLeaves(d))
        return;
    CadHandOver::Query q;
    q.kind = d.BTN_;
    q.partNo = d.PARTNO_;
    q.typeCode = d.TYPE_;
    q.custPartNo = m_panel.chosenCustPartNo();
    // Looked up by the part number's text. Without a catalogue, outdatedCad keeps its default.
    if (const std::shared_ptr<Catalogue> &c = m_catalogue.catalogue())
        q.outdatedCad = c->OUTDATED_CAD.contains(d.PARTNO_.toString());
    // Products whose kind takes no CAD parameters start at once, with no dialog.
    if (!CadHandOver::usesCadParameters(d.BTN_)) {
        startPartManager(CadHandOver::queryString(q));
        return;
    }
    // A stroke product's parameters carry the stroke, which may have changed since they were
    // asked: they are asked anew.
    if (d.BTN_ == u"X")
        m_configuration.clearCadenasParameters();
    // The drill-template question comes only for part numbers in PartNoDrillTemplate. Cancelling
    // it stops the start without a signal.
    if (const std::shared_ptr<Catalogue> &c = m_catalogue.catalogue();
        c && c->PartNoDrillTemplate.contains(d.PARTNO_.toString())) {
        const std::optional<bool> drill = askDrillTemplate();
        if (!drill)
            return;
        q.drillTemplate = *drill;
    }
    // start may run later from RequestCADParameters. By then this controller may be gone, and the
    // guard makes start do nothing.
    QPointer<CadController> self(this);
    // The query is copied in, and mutable lets that copy take the parameters.
    auto start = [self, q]() mutable {
        if (!self)
            return;
        q.cadParameters = self->m_configuration.cadenasParameters();
        if (q.cadParameters.isEmpty()) {
            self->warn(
                QStringLiteral("Invalid ID Code"),
                QStringLiteral("Unable to start Kavro PARTdataManager. Invalid order code."));
            Q_EMIT self->localCadDone(false);
            return;
        }
        self->startPartManager(CadHandOver::queryString(q));
    };
    // When parameters are already present, start runs at once; otherwise the configuration asks
    // for them and runs start afterwards.
    if (m_configuration.cadenasParameters().isEmpty())
        m_configuration.RequestCADParameters(start);
    else
        start();
}

void CadController::startPartManager(const QString &query)
{
    // The language code and the query travel in the environment. The program itself gets an empty
    // argument list.
    const QProcessEnvironment env = CadHandOver::environment(
        QProcessEnvironment::systemEnvironment(), m_panel.language.LangxQarto, query);
    const bool ok = m_panel.launcher->startProgram(m_s.programs.CadenasFileName, {}, env).ok();
    if (!ok)
        warn(QStringLiteral("Error"), QStringLiteral("Couldn't start CAD"));
    Q_EMIT localCadDone(ok);
}

void CadController::BtnCADMultiClick()
{
    if (!m_catalogue.focusedRecord())
        return;
    const CustomerDataRelease customer = m_catalogue.release();
    std::vector<CadHandOver::JobItem> items;
    for (const TListData *r : m_catalogue.selectedRecords()) {
        const TListData &d = *r;
        // The basket tool fetches catalogue models only: configurable products need their
        // codes, and customer and outdated products have no model there.
        if (!customer.rowLeaves(d) || d.BTN_ == u"F" || d.BTN_ == u"A" || d.BTN_ == u"O")
            continue;
        // Only the part number and the type code are filled; the other four fields stay empty.
        items.push_back({d.PARTNO_, {}, {}, d.TYPE_, {}, {}});
    }
    // An empty path means the job file could not be written, and the warning then appears without
    // any start. The path stays in m_lastJob.
    m_lastJob = FileUtils::WriteTempFile(CadHandOver::basketJob(items), QStringLiteral(".tmp"));
    if (m_lastJob.isEmpty() || !m_panel.launcher
                                    ->startProgram(m_s.programs.CADBasketFileName,
                                                   {CadHandOver::basketArgument(m_lastJob)})
                                    .ok())
        warn(QStringLiteral("Error"), QStringLiteral("Couldn't start CADBasket.exe"));
}

void CadController::RunCADCompare(const QString &partNo1, const QString &partNo2)
{
    // An empty install directory gives an empty program, which leads to the warning.
    const QString program =
        m_s.programs.CadenasInstallDir.isEmpty()
            ? QString()
            : m_s.programs.CadenasInstallDir + QStringLiteral("/software/bin/x86/32/pdatamgr.exe");
    if (program.isEmpty() ||
        !m_panel.launcher
             ->startProgram(program, CadHandOver::compareArguments(m_s.programs.CADCompareVBB,
                                                                   partNo1, partNo2))
             .ok())
        warn(QStringLiteral("Error"), QStringLiteral("Couldn't start PartDataManager.exe"));
}

void CadController::BtnCADCompareClick()
{
    const std::vector<const TListData *> selected = m_catalogue.selectedRecords();
    // Exactly two selected records are needed; any other count returns silently.
    if (selected.size() != 2)
        return;
    QStringList partNos;
    for (const TListData *r : selected) {
        const TListData &d = *r;
        // The first configurable or accessory-category product stops the whole comparison after
        // the notice, so no comparison runs.
        if (d.IsAccCategory || d.BTN_ == u"F" || d.BTN_ == u"A") {
            m_prompts.information(
                QStringLiteral("Compare configurable products"),
                QStringLiteral("To compare configurable products, please proceed as "
                               "following\n\n1. Start PARTdataManager with first product\n2. "
                               "Choose: Part comparison > load as first part\n3. Start "
                               "PARTdataManager with second product\n4. Choose: Part "
                               "comparison > load as second part"));
            return;
        }
        // Stroke kinds R, X and L only get a notice and are still compared. Two such products give
        // two notices.
        if (d.BTN_ == u"R" || d.BTN_ == u"X" || d.BTN_ == u"L")
            m_prompts.information(QStringLiteral("Please note"),
                                  QStringLiteral("Please edit stroke in PARTdataManager for \n") +
                                      d.TYPE_);
        partNos << d.PARTNO_;
    }
    // The records come in the order selectedRecords gives, which sets the first and second part.
    RunCADCompare(partNos[0], partNos[1]);
}

void CadController::AlternativeCADCompareClick(int tag)
{
    // Column 4 holds pairs of part number and type code; the item's alternative is the pair's
    // part number, not the field counted by the item's number.
    const auto alternatives = m_panel.alternatives();
    // The tag counts from 1, so tag 2 reads alternatives[1]. Tags out of range do nothing.
    if (tag < 1 || tag > int(alternatives.size()))
        return;
    const QString alternative = alternatives[size_t(tag - 1)].partNo;
    if (alternative.isEmpty() || !m_panel.state().hasProduct)
        return;
    // The alternative is the first part, and the part number shown in the panel's label is the
    // second.
    RunCADCompare(alternative, m_panel.shownText("LabelPartNo"));
}
