#pragma once

#include "catalogue/ProductLookup.h"
#include "partslist/ListRuns.h"
#include "partslist/PartsListRow.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class CatalogueService;
class CatalogueView;
class ConfigurationChecks;
class ConfirmedConfigurations;
class FeatureRequests;
class ParallelRequests;
class PartsListModel;
class TPartListForm;
class UserPrompts;
struct PartsListState;

// What every export of the parts-list window shares: the active list and its selection, the
// catalogue's look-up, and the one long run at a time with the window's progress panel, Cancel
// and the message at its end. The commands of the window wait while a run goes on.
class ExportRun : public QObject {
    Q_OBJECT
public:
    ExportRun(QObject &owner, PartsListState &state, CatalogueView &catalogue,
              UserPrompts &prompts);
    ~ExportRun() override;

    // The parts-list window the commands live in (Cancel connects once).
    void attach(TPartListForm &form);
    TPartListForm *form() const;
    // A command the window disables while a run goes on.
    void addCommand(QObject &command);

    PartsListModel *activeModel() const;
    QString activeListName() const;
    std::vector<PartsListRow> selectedRows() const;
    const ProductLookup &lookup() const { return *m_lookup; }
    // The main window's product search.
    const CatalogueView &catalogue() const { return m_catalogue; }
    // The look-up as it stands, kept alive for a step that ends later.
    std::shared_ptr<const ProductLookup> lookupHandle() const { return m_lookup; }
    PartsListState &state() { return m_state; }
    UserPrompts &prompts() { return m_prompts; }

    ListRuns &runs() { return m_runs; }
    // A run or a step before one (the quick data, the configuration checks) goes on.
    bool busy() const;
    bool progressPanelFree() const;
    void setRunning(bool running, const QString &header, int total);
    void onProgress(int done, int total);
    // The folder a download fills: shown when the run ends, also after an error.
    void showFolderAtEnd(const QString &folder) { m_downloadFolder = folder; }
    // Runs then with the variants of rows whose configuration the catalogue service confirmed,
    // asked first in the progress panel when dataSheets are linked; not after a cancel.
    void withConfirmedConfigurations(CatalogueService &service,
                                     const std::vector<PartsListRow> &rows, bool dataSheets,
                                     const QString &header,
                                     std::function<void(const ConfirmedConfigurations &)> then);
    // Asks the requests in the progress panel under header (it takes them); then follows when
    // all are answered, not after a cancel. Nothing starts while the panel is taken.
    void askInPanel(std::unique_ptr<ParallelRequests> requests, const QString &header,
                    std::function<void(ParallelRequests &)> then);
    // The quick data of a spreadsheet: Cancel stops them as it stops a run.
    void track(FeatureRequests &requests);
    void ButtonCancelClick();

    void error(const QString &text);

private:
    PartsListState &m_state;
    CatalogueView &m_catalogue;
    UserPrompts &m_prompts;
    std::shared_ptr<const ProductLookup> m_lookup;
    ListRuns m_runs;
    QPointer<TPartListForm> m_form;
    std::vector<QPointer<QObject>> m_commands; // disabled while a run goes on
    bool m_showsProgress = false;              // the run going on has the progress panel
    QString m_downloadFolder;
    QPointer<FeatureRequests> m_featureRequests;
    QPointer<ParallelRequests> m_asking; // questions asked in the panel before a step
};
