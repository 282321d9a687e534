/*
 * Coordinates the long jobs of the parts-list window around the form's single progress panel. It
 * holds the product lookup, which is replaced by a catalogue-backed one each time the catalogue
 * loads, together with the list runs, tracked feature requests and one set of panel requests in
 * m_asking. busy reports when any of these is active, and the panel's cancel button cancels all of
 * them. setRunning enables or disables every registered command and takes or releases the panel;
 * progress reaches the panel only while this object holds it. The active list's model number is
 * the active tab index plus one.
 */
#include "partslist/ui/export/ExportRun.h"

#include "catalogue/CatalogueProductLookup.h"
#include "catalogue/ui/list/CatalogueView.h"
#include "foundation/Launcher.h"
#include "foundation/ui/UserPrompts.h"
#include "partslist/PartsListState.h"
#include "partslist/ui/export/RunProgressPanel.h"
#include "partslist/ui/window/PartListForm.h"
#include "productinfo/ConfiguredDataSheets.h"
#include "productinfo/FeatureRequests.h"

#include <QAction>
#include <QPushButton>

// The plain ProductLookup serves until the catalogue first reports that it has loaded.
ExportRun::ExportRun(QObject &owner, PartsListState &state, CatalogueView &catalogue,
                     UserPrompts &prompts)
    : QObject(&owner), m_state(state), m_catalogue(catalogue), m_prompts(prompts),
      m_lookup(std::make_shared<ProductLookup>())
{
    // Every load builds a fresh lookup from the catalogue and its product list.
    connect(&catalogue, &CatalogueView::catalogueLoaded, this, [this, &catalogue] {
        m_lookup = std::make_shared<CatalogueProductLookup>(catalogue.catalogue(),
                                                            catalogue.productList());
    });
    connect(&m_runs, &ListRuns::progress, this, &ExportRun::onProgress);
    // At the end the commands come back, a download's folder is opened even after an error, the
    // folder is cleared, and then any message is shown.
    connect(&m_runs, &ListRuns::finished, this, [this](bool, const QString &message) {
        setRunning(false, {}, 0);
        // A download shows its folder at the end, also after an error.
        if (!m_downloadFolder.isEmpty())
            if (const LaunchResult r = Launcher::instance().openFolder(m_downloadFolder); !r.ok())
                error(r.message);
        m_downloadFolder.clear();
        if (!message.isEmpty())
            error(message);
    });
}

ExportRun::~ExportRun() = default;

void ExportRun::attach(TPartListForm &form)
{
    // Attaching the same form again does nothing, so the cancel button is never connected twice.
    if (m_form == &form)
        return;
    m_form = &form;
    connect(form.PanelQuickAddInProgress->ButtonCancel, &QPushButton::clicked, this,
            &ExportRun::ButtonCancelClick);
}

TPartListForm *ExportRun::form() const
{
    return m_form;
}

void ExportRun::addCommand(QObject &command)
{
    m_commands.emplace_back(&command);
}

void ExportRun::error(const QString &text)
{
    m_prompts.warning(QStringLiteral("Error"), text);
}

PartsListModel *ExportRun::activeModel() const
{
    // The model number is one above the tab index, e.g. tab 0 reads model 1.
    return m_state.lists.model(m_state.lists.activeTab() + 1);
}

QString ExportRun::activeListName() const
{
    return m_state.lists.name(m_state.lists.activeTab());
}

std::vector<PartsListRow> ExportRun::selectedRows() const
{
    std::vector<PartsListRow> rows;
    const PartsListModel *model = activeModel();
    if (!m_form || !model)
        return rows;
    // Selected rows that the model cannot return are skipped.
    for (int r : m_form->selectedRows(m_state.lists.activeTab() + 1))
        if (const PartsListRow *row = model->row(r))
            rows.push_back(*row);
    return rows;
}

bool ExportRun::busy() const
{
    return m_runs.isRunning() || m_featureRequests || m_asking;
}

void ExportRun::track(FeatureRequests &requests)
{
    m_featureRequests = &requests;
    connect(&requests, &FeatureRequests::progress, this, &ExportRun::onProgress);
}

void ExportRun::withConfirmedConfigurations(
    CatalogueService &service, const std::vector<PartsListRow> &rows, bool dataSheets,
    const QString &header, std::function<void(const ConfirmedConfigurations &)> then)
{
    std::vector<ProductVariant> variants;
    // Without data sheets no variant is collected, so there is nothing to ask about.
    if (dataSheets)
        for (const PartsListRow &row : rows)
            variants.emplace_back(row[PartsListColumn::PartNo], row[PartsListColumn::ID1]);
    std::vector<ProductVariant> toAsk = ConfigurationChecks::toAsk(*m_lookup, variants);
    // When nothing needs asking, then runs at once with empty confirmations and the panel is not
    // used.
    if (toAsk.empty()) {
        then(ConfirmedConfigurations());
        return;
    }
    askInPanel(std::make_unique<ConfigurationChecks>(service, *m_lookup, std::move(toAsk), 4),
               header, [then = std::move(then)](ParallelRequests &checks) {
                   // The cast holds because the only requests passed here are the
                   // ConfigurationChecks created above.
                   then(static_cast<ConfigurationChecks &>(checks).confirmed());
               });
}

void ExportRun::askInPanel(std::unique_ptr<ParallelRequests> requests, const QString &header,
                           std::function<void(ParallelRequests &)> then)
{
    // When the panel is taken, the requests are destroyed with the unique_ptr and then is never
    // called.
    if (!progressPanelFree())
        return;
    // Ownership moves from the unique_ptr to this object as the QObject parent; the finished
    // handler deletes the requests later.
    ParallelRequests *asking = requests.release();
    asking->setParent(this);
    m_asking = asking;
    connect(asking, &ParallelRequests::progress, this, &ExportRun::onProgress);
    connect(asking, &ParallelRequests::finished, this,
            [this, asking, then = std::move(then)](bool cancelled) {
                // then is called only when the requests were not cancelled, and deleteLater keeps
                // the requests alive through that call.
                setRunning(false, {}, 0);
                asking->deleteLater();
                if (!cancelled)
                    then(*asking);
            });
    // The panel is taken before start so that the first progress signal finds it held.
    setRunning(true, header, asking->total());
    asking->start();
}

void ExportRun::ButtonCancelClick()
{
    if (m_featureRequests)
        m_featureRequests->cancel();
    if (m_asking)
        m_asking->cancel();
    // Cancels every kind of job, since the one panel serves all of them.
    m_runs.cancel();
}

void ExportRun::onProgress(int done, int total)
{
    if (m_showsProgress && m_form)
        m_form->PanelQuickAddInProgress->progress(done, total);
}

bool ExportRun::progressPanelFree() const
{
    // Without a form there is no panel, which counts as free.
    return !m_form || !m_form->PanelQuickAddInProgress->isTaken();
}

void ExportRun::setRunning(bool running, const QString &header, int total)
{
    // Commands that have been deleted leave null pointers, and those fail both casts.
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
        // take reports whether the panel was obtained; only then does this object show progress,
        // and only then does it release the panel later.
        m_showsProgress = panel->take(header, total);
    } else if (m_showsProgress) {
        panel->release();
        m_showsProgress = false;
    }
}
