#pragma once

#include "productinfo/TopFeatures.h"

#include <QFont>
#include <QObject>
#include <QPointer>

#include <memory>

class CatalogueService;
class PicturePanels;
class QAbstractButton;
class QTreeWidget;
class QWidget;

// The quick data sheet: the shown part's top features as rows of `QuickDatasheet` and as the
// label pairs Label1/Label2 to Label9/Label10 under the enlarged photo. Asked asynchronously;
// an answer that comes after another product was shown or another request was made is dropped.
// Also the source of top features for the copies of many rows.
class TopFeaturesController : public QObject {
    Q_OBJECT
public:
    // The sheet's rows go into sheetHost (the panel's `QuickDatasheet`); a double click on them
    // clicks dataSheet.
    TopFeaturesController(QWidget &window, QWidget &sheetHost, QAbstractButton &dataSheet,
                          CatalogueService &service);
    ~TopFeaturesController() override;
    TopFeatureSource &source() { return m_source; }

    void PrepareQuickDataSheet(const QString &partNo);
    // The enlarged photo is laid out anew when the sheet's rows change.
    void attachPictures(PicturePanels *panels);
    // What is shown belongs to the product shown before; empties the sheet.
    void productChanged();
    // The sheet's rows take the product list's font (its zoom); nothing before the sheet exists.
    void zoomWithList(const QFont &font);

Q_SIGNALS:
    void quickDataSheetFilled(const QString &partNo);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fill(const TopFeaturePlaces &places);
    static void fitHeight(QTreeWidget &tree);
    QTreeWidget *sheet();

    QWidget &m_sheetHost;
    QAbstractButton &m_dataSheet;
    QPointer<QTreeWidget> m_tree;
    CatalogueTopFeatures m_source;
    QPointer<PicturePanels> m_pictures;
    // The one request for a sheet: dropping its owner closes the connection. The sheets of
    // products passed while typing must not hold the few connections per host that the
    // look-up of the user's newest input needs.
    struct Pending {
        QUrl address; // the part's, in the language it was asked in
        std::unique_ptr<QObject> owner;
        bool wanted = false; // by the product shown now
        quint64 ticket = 0;  // tells its answer from that of a request dropped before
    };
    void cancelPending();
    Pending m_pending;
    quint64 m_tickets = 0;
    int m_measuredWidth = -1;
};
