#pragma once

#include "catalogue/Catalogue.h"
#include "catalogue/ProductList.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// Small in-code catalogues for the catalogue tests: a few products in the embedded layouts, so a
// test shows exactly the rows its case is about.
namespace CatalogueFixture {

struct Product {
    Product(QString partNo, QString type, QString kind = {}, QString code = QStringLiteral("0010"),
            int sort = 0)
        : partNo(std::move(partNo)), type(std::move(type)), kind(std::move(kind)),
          code(std::move(code)), sort(sort)
    {
    }
    QString partNo;
    QString type;
    QString kind; // BTN_
    QString code; // XYNO_
    int sort;     // SORTTYPE_; 0 = line number
};

// UTF-8 with mark, CR LF after every line.
QByteArray utf8Table(const QStringList &lines);

// The tables of a catalogue holding the products; `tables` replaces or adds tables by name.
QMap<QString, QByteArray> tables(const std::vector<Product> &products,
                                 const QMap<QString, QByteArray> &extra = {});

std::shared_ptr<Catalogue> catalogue(const std::vector<Product> &products,
                                     const QMap<QString, QByteArray> &extra = {});

// A world-wide product list over the products.
std::unique_ptr<ProductList> list(const std::vector<Product> &products,
                                  ProductListOptions options = {});
// The same with tables replaced or added by name (e.g. another PACKINGUNIT_ or HASACC_ column).
std::unique_ptr<ProductList> list(const std::vector<Product> &products,
                                  const QMap<QString, QByteArray> &extra,
                                  ProductListOptions options = {});

// The embedded release, loaded once for all tests of a program.
std::shared_ptr<const Catalogue> release();

} // namespace CatalogueFixture
