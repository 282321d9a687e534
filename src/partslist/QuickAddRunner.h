#pragma once

#include "QuickAdd.h"
#include "RowFactory.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>

class CatalogueService;
class PartsListModel;
class ProductList;
class ProductLookup;
struct WebRequest;
struct WebResponse;

// What one quick-add run ended with; the window reports it once.
struct QuickAddSummary {
    int lines = 0;           // non-empty lines read
    int rows = 0;            // rows added, accessories included
    int notFound = 0;        // grey rows
    int transportErrors = 0; // look-ups whose answer did not come or was not usable
    bool cancelled = false;
};

// One quick add: reads the lines, looks each up (locally by index, online for two-part ID codes)
// and appends the rows to the list chosen at the start. Runs in slices on the event loop so the
// window stays responsive; web answers arrive asynchronously and keep the lines in their order.
class QuickAddRunner : public QObject {
    Q_OBJECT
public:
    struct Context {
        const ProductList *list = nullptr;
        const ProductLookup *lookup = nullptr;
        // Null: no online look-ups and no accessories.
        CatalogueService *service = nullptr;
        bool IsInternetAvailable = false;
        AddToListInputs inputs; // delivery date, information switches, customer keys, colours
    };

    explicit QuickAddRunner(QObject *parent = nullptr);
    ~QuickAddRunner() override;

    // Starts a run unless one is running (then false). The target list stays the same for the
    // whole run.
    bool start(Context context, QuickAdd::Options options, QStringList lines,
               PartsListModel *target);
    // Stops before the next line; rows added so far stay.
    void cancel();
    bool isRunning() const { return m_running; }

Q_SIGNALS:
    void progress(int done, int total);
    void finished(const QuickAddSummary &summary);

private:
    void step();
    // Each returns false while the line waits for an answer, which then continues the run.
    bool processLine(const QString &text);
    bool lineFound(int productRow);
    void lineNotFound();
    void onMaterialAnswer(const WebResponse &response);
    void onAccessories(const WebResponse &response);
    void send(const WebRequest &request, void (QuickAddRunner::*handler)(const WebResponse &));
    void flush();
    void finish();
    void scheduleStep();

    Context m_ctx;
    QuickAdd::Options m_options;
    QStringList m_lines;
    QPointer<PartsListModel> m_target;
    std::unique_ptr<QuickAdd::ProductIndex> m_index;
    std::vector<PartsListRow> m_pending;
    QuickAdd::Line m_line; // the line being looked up
    int m_mainRow = -1;    // the product whose accessories are asked for
    int m_next = 0;        // next line to read
    int m_generation = 0;  // answers of an ended run are ignored
    bool m_running = false;
    bool m_cancel = false;
    QuickAddSummary m_summary;
};
