#pragma once

#include "PartsListModel.h"
#include "PartsListRow.h"
#include "productinfo/ConfiguredDataSheets.h"
#include "productinfo/LinkBuilder.h"
#include "shell/LanguageState.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>
#include <vector>

class CatalogueService;
class ProductLookup;
class WebClient;

// One question of the delivery-date run: a row's quantity, part number and ID codes.
struct DeliveryDateQuery {
    QString quantity, partNo, id1, id2;
    bool forceDateOnly = false; // the order system is not asked
};
// Answers a delivery-date question some time later (or at once) through done; the text goes into
// the row's delivery-time cell as it is.
using DeliveryDateSource =
    std::function<void(const DeliveryDateQuery &, std::function<void(const QString &)> done)>;

// Delivery dates from the catalogue web service (the order system's prices are not asked): the
// date of the answer in the user's short form, onRequest when the service names none, empty when
// no answer came.
DeliveryDateSource catalogueDeliveryDates(CatalogueService &service, const QString &onRequest);
QString deliveryDateText(const QByteArray &answer, const QString &onRequest);

// The kinds a mass download takes, from the tag of its menu entry (1 to 7).
struct DownloadKinds {
    bool dataSheet = false, relDataSheet = false, photo = false, drawing = false, symbol = false;
    static DownloadKinds fromTag(int tag);
    bool any() const { return dataSheet || relDataSheet || photo || drawing || symbol; }
};

// Where the mass download takes its files from: the local packs when present, else the web.
struct DownloadEnvironment {
    LanguageState lang;
    LinkBuilder::Hosts hosts;
    const ProductLookup *lookup = nullptr; // required
    WebClient *web = nullptr;              // required without packs
    bool isLocalDATAvailable = false;
    QString DAT_Filename;
    bool isLocalPICAvailable = false;
    QString PIC_Filename;
    // Rows of these variants download their configuration's data sheet from the web.
    ConfirmedConfigurations confirmed;
    // Bounds a download: an answer larger than this is broken off and its file not written.
    qint64 maxBytes = 100 * 1024 * 1024;
    // Pause after each web download, so that a long list does not hammer the server.
    int pauseMs = 1000;
};

// The long runs over a whole list: delivery dates of every row and the mass download. They run
// without blocking the window, report progress and can be cancelled at once; only one runs at a
// time. Rows are followed by their identity, so the user may edit, sort or delete rows meanwhile:
// a row that has gone is skipped, and an answer is only ever written into the row it was asked
// for.
class ListRuns : public QObject {
    Q_OBJECT
public:
    explicit ListRuns(QObject *parent = nullptr);
    ~ListRuns() override;

    bool isRunning() const { return m_running; }

    // False when a run is going or the list is empty. countryVisible: the order system may be
    // asked for every row (else only for the first eleven).
    bool startDeliveryDates(PartsListModel &model, DeliveryDateSource source, bool countryVisible);
    // False when a run is going, the list is empty or no kind is chosen. folder: where the
    // files go (it must exist).
    bool startDownload(PartsListModel &model, DownloadKinds kinds, const QString &folder,
                       const DownloadEnvironment &env);
    // Ends the run at once: no further row is asked or file fetched. A delivery date already
    // asked for is still written into its row when it comes; a download on its way is dropped.
    void cancel();

    // The file names of a row's downloads (without folder), or nothing when the row's values
    // give no usable name.
    static std::optional<QString> dataSheetName(const PartsListRow &row, const QString &langxQarto);

Q_SIGNALS:
    void progress(int done, int total);
    // cancelled: the user stopped it; error: why a download ended the run, else empty.
    void finished(bool cancelled, const QString &error);

private:
    struct FileJob {
        QString fileName;   // within the folder
        QString packFile;   // pack to take the member from, or empty
        QString packMember; // member name in the pack
        QUrl url;           // else the web address
        bool pdf = false;   // must be a PDF
    };

    void begin(PartsListModel &model);
    void later(int ms, void (ListRuns::*step)());
    void nextDeliveryDate();
    void nextDownloadRow();
    void nextFile();
    std::vector<FileJob> filesFor(const PartsListRow &row) const;
    bool writeFile(const FileJob &job, const QByteArray &bytes);
    void end(bool cancelled, const QString &error = {});

    bool m_running = false;
    quint64 m_generation = 0;      // answers of an earlier run are recognised and dropped
    quint64 m_cancelledAsking = 0; // the cancelled delivery run whose last answer still lands
    QPointer<PartsListModel> m_model;
    std::vector<quint64> m_rowIds;
    std::size_t m_next = 0;
    int m_written = 0;

    DeliveryDateSource m_deliverySource;
    bool m_countryVisible = false;

    DownloadKinds m_kinds;
    QString m_folder;
    DownloadEnvironment m_env;
    std::vector<FileJob> m_files;
};

// The comparison links of the selected rows.
namespace CompareLinks {

// Part numbers of the selected rows that are whole numbers and have a type, joined by "," for
// the new portal and ";" otherwise.
QString GetSelectedPartNumbers(const std::vector<PartsListRow> &selected, bool isZep);
// The portal's product comparison; empty without such part numbers.
QString productCompareLink(const LanguageState &lang, const std::vector<PartsListRow> &selected);
// The same comparison as sent by mail or copied (the older portal takes another address there).
QString productCompareShareLink(const LanguageState &lang,
                                const std::vector<PartsListRow> &selected);

// The spare-parts comparison: the first selected row is the target, the last one after it the
// original.
struct SpcCompare {
    QString link;
    QString t1, t2, o1, o2;
};
SpcCompare spcCompare(const LanguageState &lang, const std::vector<PartsListRow> &selected);

// The two part numbers of a CAD comparison: the first and the last selected numeric part
// number; nothing with fewer than two.
std::optional<std::pair<QString, QString>>
cadCompareParts(const std::vector<PartsListRow> &selected);

} // namespace CompareLinks
