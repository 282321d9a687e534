/*
 * Hands catalogue products to two companion CAD programs. BtnLocalCADClick reads the focused row
 * and builds a CadHandOver::Query from it. It then either starts the part manager at once or first
 * asks m_query, asynchronously, for the CAD parameters of the configuration in the input fields.
 * startPartManager passes the query string through the child's environment and reports the outcome
 * through localCadDone. BtnCADMultiClick writes the selected rows into a temporary job file and
 * starts the basket program with it; messages of both paths go through the replaceable warn
 * callback.
 */
#include "CadController.h"

#include "ProductInfoPanel.h"
#include "catalogue/Catalogue.h"
#include "catalogue/ProductList.h"
#include "catalogue/ui/CatalogueView.h"
#include "foundation/FileUtils.h"
#include "productinfo/CadHandOver.h"
#include "productinfo/CadParameters.h"
#include "shell/FunctionKeyActions.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

// Parented to the window, so Qt deletes the controller with it; m_query exists only when a
// catalogue service was passed, and a null m_query is later treated like an invalid order code.
CadController::CadController(QWidget &window, ProductInfoPanel &panel, CatalogueView &catalogue,
                             Services services)
    : QObject(&window), m_window(window), m_panel(panel), m_catalogue(catalogue),
      m_s(std::move(services)),
      m_query(m_s.service ? std::make_unique<CadParameterQuery>(*m_s.service) : nullptr)
{
    warn = [this](const QString &caption, const QString &text) {
        QMessageBox::warning(&m_window, caption, text);
    };
    // Controls are looked up by object name and any the window lacks are skipped; the button and
    // both menu actions run the same basket handler.
    if (auto *b = m_window.findChild<QAbstractButton *>(QStringLiteral("BtnCADMulti")))
        connect(b, &QAbstractButton::clicked, this, &CadController::BtnCADMultiClick);
    for (const char *name : {"MnuCADBasket", "MenuItemCADMulti"})
        if (auto *a = m_window.findChild<QAction *>(QString::fromLatin1(name)))
            connect(a, &QAction::triggered, this, &CadController::BtnCADMultiClick);
}

CadController::~CadController() = default;

void CadController::registerActions(ActionRegistry &actions)
{
    // The integer the registry passes to the handler is ignored.
    actions.registerHandler(56, [this](int) { BtnLocalCADClick(); });
}

void CadController::BtnLocalCADClick()
{
    // Holding this shared_ptr copy keeps the list alive for the whole call.
    const std::shared_ptr<const ProductList> list = m_catalogue.productList();
    const int focused = m_catalogue.currentRow();
    // No list, or no focused row (currentRow below 0), returns silently without emitting
    // localCadDone.
    if (!list || focused < 0)
        return;
    // An empty program path means no part manager was located; the user is told and
    // localCadDone(false) is emitted before the row is read at all.
    if (m_s.programs.CadenasFileName.isEmpty()) {
        warn(QStringLiteral("PARTdataManager not found"),
             QStringLiteral("No valid installation of PARTdataManager found.\nPlease download and "
                            "install (no admin rights needed).\n\nAfter the installation, please "
                            "restart OrvantaPro."));
        Q_EMIT localCadDone(false);
        return;
    }
    const TListData &d = list->row(focused);
    // Accessory-category rows also return silently, without the signal.
    if (d.IsAccCategory)
        return;
    CadHandOver::Query q;
    q.kind = d.BTN_;
    q.partNo = d.PARTNO_;
    q.typeCode = d.TYPE_;
    q.custPartNo = m_panel.chosenCustPartNo();
    if (const std::shared_ptr<Catalogue> &c = m_catalogue.catalogue())
        q.outdatedCad = c->OUTDATED_CAD.contains(d.PARTNO_);
    // Kinds that need no CAD parameters start at once; the rest wait for the service's answer.
    if (!CadHandOver::usesCadParameters(d.BTN_)) {
        startPartManager(CadHandOver::queryString(q));
        return;
    }
    const auto invalid = [this] {
        warn(QStringLiteral("Invalid ID Code"),
             QStringLiteral("Unable to start Kavro PARTdataManager. Invalid order code."));
        Q_EMIT localCadDone(false);
    };
    if (!m_query) {
        invalid();
        return;
    }
    // The configuration as the input fields have it now, asked anew each time: a stroke or
    // option changed since the product was shown is part of it.
    QPointer<CadController> self(this);
    m_query->ask(controlText(m_window, "LabelPartNo"), controlText(m_window, "EditID1"),
                 controlText(m_window, "EditID2"), true,
                 [self, q, invalid](const std::optional<CadAnswer> &answer) mutable {
                     if (!self)
                         return;
                     // No answer, or an empty parameter list, is handled like an invalid order
                     // code: a warning plus localCadDone(false).
                     if (!answer || answer->parameters.isEmpty()) {
                         invalid();
                         return;
                     }
                     q.cadParameters = answer->parameters;
                     self->startPartManager(CadHandOver::queryString(q));
                 });
}

// The query and language go into a copy of the system environment given only to the child;
// localCadDone carries the same ok value, so each start attempt emits exactly one result.
void CadController::startPartManager(const QString &query)
{
    const QProcessEnvironment env = CadHandOver::environment(
        QProcessEnvironment::systemEnvironment(), m_panel.language.LangxQarto, query);
    const bool ok = m_panel.launcher->startProgram(m_s.programs.CadenasFileName, {}, env).ok();
    if (!ok)
        warn(QStringLiteral("Error"), QStringLiteral("Couldn't start CAD"));
    Q_EMIT localCadDone(ok);
}

void CadController::BtnCADMultiClick()
{
    const std::shared_ptr<const ProductList> list = m_catalogue.productList();
    if (!list || m_catalogue.currentRow() < 0)
        return;
    std::vector<CadHandOver::JobItem> items;
    for (int r : m_catalogue.selectedRows()) {
        const TListData &d = list->row(r);
        // Accessory categories and rows of kind "F", "A" or "O" are left out; the rest get only
        // part number and type code, with the other fields empty.
        if (d.IsAccCategory || d.BTN_ == u"F" || d.BTN_ == u"A" || d.BTN_ == u"O")
            continue;
        items.push_back({d.PARTNO_, {}, {}, d.TYPE_, {}, {}});
    }
    // The job name is kept for lastJobFile(); an empty name means the write failed, and the ||
    // short-circuit then skips the launch with the same warning. An empty selection still writes a
    // job and starts the program.
    m_lastJob = FileUtils::WriteTempFile(CadHandOver::basketJob(items), QStringLiteral(".tmp"));
    if (m_lastJob.isEmpty() || !m_panel.launcher
                                    ->startProgram(m_s.programs.CADBasketFileName,
                                                   {CadHandOver::basketArgument(m_lastJob)})
                                    .ok())
        warn(QStringLiteral("Error"), QStringLiteral("Couldn't start CADBasket.exe"));
}
