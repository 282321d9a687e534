#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class Catalogue;
class QTcpServer;
class QTcpSocket;

// One request as it reached the stand-in, byte for byte.
struct RecordedRequest {
    QByteArray method;
    QByteArray target; // path and query exactly as sent, keys in their order
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    QByteArray path() const;                      // target without the query
    QByteArray header(QByteArrayView name) const; // first header of that name, any case
    QStringList queryKeys() const;                // in the order sent
    QString query(const QString &key) const;      // decoded value of the first such key
};

struct StandInAnswer {
    int status = 200;
    QByteArray reason = "OK";
    QByteArray contentType = "text/xml; charset=utf-8";
    QByteArray body;
    // Without it the answer is announced by no length and ends when the connection closes.
    bool withLength = true;
    QByteArray location; // sent as the Location header when not empty (a redirect)
};

// A loopback stand-in of the maker's web services: the spare-parts back end, the order-id and the
// material-information services, and the catalogue service (CAD parameters, delivery dates, top
// features, document lists, accessories, pictures). It answers from a small data set in the
// forms the program reads and records every request. Runs on the test's own thread: the program's
// synchronous waits keep its event loop turning.
//
// Extending it: add to Data and to the answer of its route in WebStandIn.cpp, or register a route
// of your own with setRoute() (checked before the built-in ones).
//
// With a release set in Data, the product-key, order-id and material-information services also
// answer every input they do not find in the maps, from the release, by this fixed mapping onto
// product line n (1 ... productCount(), the n-th part number of PARTNO_):
// - product key: any key with a valid check character; n = 1 + (its first ten characters read as a
//   number in base 31, most significant first, digits in the product-key alphabet) mod
//   productCount(). The answer names the part number in both PARTNO_ and Main_InputProductKey.
// - order id: "C" + the decimal n, optionally followed by "-1" to "-4"; valid when n is a line.
// - ID code: part one = an entry of the release's LBStartIDCode + the decimal n; the second part is
//   anything and is echoed as it came. Optimal = the part number with leading zeros to 13
//   characters. Anything else answers ERROR.
// releaseProductKey(), releaseOrderId() and releaseIdCode() give such inputs for a line.
class WebStandIn : public QObject {
public:
    struct Data {
        struct ProductKey {
            QString partNo, id1, id2;
        };
        struct OrderId {
            QString partNo;
            bool valid = true;
        };
        // Key "part1\tpart2". The answer echoes the normalised parts and names the part number.
        struct Material {
            QString optimal; // written with leading zeros, as the service does
            QString variant;
            QString part1, part2;
        };
        struct Cad {
            QString parameters, isConfigured, partNo, id1, id2;
        };
        struct AccessoryGroup {
            QString name;
            QStringList partNos;
            QList<AccessoryGroup> subgroups;
            QMap<QString, QString> typeCodes; // part number -> its "pt" (none: no "pt")
        };
        QMap<QString, ProductKey> productKeys;
        QMap<QString, OrderId> orderIds;
        QMap<QString, Material> materials;
        QMap<QString, qint64> deliveryDates; // part number -> Unix time
        struct Offer {
            double netPrice = 0;
            qint64 deliveryDate = 0; // Unix time
            QString currency = QStringLiteral("EUR");
        };
        // The order system's answers, key "customer\tmaterial"; others: date of deliveryDates.
        QMap<QString, Offer> offers;
        QMap<QString, Cad> cad;                                    // part number
        QMap<QString, QList<QPair<QString, QString>>> topFeatures; // part number -> (name, value)
        QMap<QString, QList<QPair<QString, QString>>> documents;   // part number -> (lngid, name)
        QMap<QString, QList<AccessoryGroup>> accessories;          // part number
        QMap<QString, QByteArray> pictures;                        // "SI1/<id>.png" -> bytes
        // The configurator: what it hands back for a product id (ID code 1 and 2); a product id
        // it does not list gets its ID codes back unchanged.
        QMap<QString, QPair<QString, QString>> configurations;
        // The configurator's page posts its result by itself once loaded (as a user pressing
        // "Apply" at once would); off: the page waits for the button.
        bool configuratorSubmitsAtOnce = true;
        // Addresses the configurator's page opens in new windows: all of them once loaded, by
        // itself, and at the n-th click into the page (n from 0) every one from the n-th on, as
        // a page's scripts may. "cfp/doc/sheet..." serves a small PDF, any other "cfp/doc/..."
        // a page.
        QStringList configuratorOpens;
        // A script of the configurator's page, run by itself as the page is read, as a page's
        // own code may (a flood of new windows, say).
        QString configuratorScript;
        // The support portal's newest version ("swd/<product>/version/"); empty: 404.
        QString portalVersion;
        // Answers what the maps lack (see above); null: only the maps.
        std::shared_ptr<const Catalogue> release;

        static Data sample();
        // The sample maps over the release.
        static Data fromRelease(std::shared_ptr<const Catalogue> release);
    };

    // Inputs that the release mapping resolves to product line n of the release.
    static QString releaseProductKey(const Catalogue &release, qsizetype line);
    static QString releaseOrderId(qsizetype line);
    static QString releaseIdCode(qsizetype line, const QString &prefix = QStringLiteral("KM"));

    using Handler = std::function<StandInAnswer(const RecordedRequest &)>;

    explicit WebStandIn(Data data = Data::sample(), QObject *parent = nullptr);
    ~WebStandIn() override;

    bool start(quint16 port = 0); // listens on 127.0.0.1, at a free port for 0
    quint16 port() const;
    QString baseAddress() const; // "http://127.0.0.1:<port>/"

    Data &data() { return m_data; }
    // Requests whose path starts with prefix (compared without case) go to handler.
    void setRoute(const QByteArray &pathPrefix, Handler handler);
    // Requests whose path starts with prefix are read and recorded but never answered.
    void hold(const QByteArray &pathPrefix) { m_held.append(pathPrefix.toLower()); }
    // Stops holding and answers the held requests now, in the order they came.
    void answerHeld();
    // The held requests whose connection the client still keeps open, in the order they came.
    QList<RecordedRequest> heldOpen() const;

    // Called with each request as it is recorded, before it is answered.
    void setObserver(std::function<void(const RecordedRequest &)> observer)
    {
        m_observer = std::move(observer);
    }

    const QList<RecordedRequest> &requests() const { return m_requests; }
    void clearRequests() { m_requests.clear(); }

private:
    void onReadyRead(QTcpSocket *socket);
    StandInAnswer answer(const RecordedRequest &r) const;
    // The configurator's page for a form post: it shows the product and posts the result to the
    // HOOKURL of the Parameters XML.
    StandInAnswer configuratorPage(const RecordedRequest &r) const;
    // The release's answers; null when the mapping names no product.
    std::optional<Data::ProductKey> releaseProductKeyAnswer(const QString &key) const;
    std::optional<Data::OrderId> releaseOrderIdAnswer(const QString &orderId) const;
    std::optional<Data::Material> releaseMaterialAnswer(const QString &part1,
                                                        const QString &part2) const;

    QTcpServer *m_server = nullptr;
    Data m_data;
    QList<QPair<QByteArray, Handler>> m_routes;
    QList<QByteArray> m_held;
    QList<QPair<QPointer<QTcpSocket>, RecordedRequest>> m_waiting; // held, not yet answered
    void reply(QTcpSocket *socket, const RecordedRequest &r);
    QList<RecordedRequest> m_requests;
    std::function<void(const RecordedRequest &)> m_observer;
};
