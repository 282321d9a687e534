/*
 * Builds small catalogues in memory for tests. tables turns a product list into bytes per table
 * name in the layouts the loader reads, catalogue hands those bytes to Catalogue::load through a
 * name lookup, and list builds a ProductList over that catalogue. Most product columns start with
 * their own name as the first line and then hold one line per product, in product order. Tables
 * given in extra replace or add to the defaults by name. release loads the embedded catalogue once
 * and shares it.
 */
#include "CatalogueFixture.h"

namespace CatalogueFixture {

QByteArray utf8Table(const QStringList &lines)
{
    // Every table starts with the mark and ends each line, the last included, with CR LF; an empty
    // list gives only the mark.
    QByteArray out("\xEF\xBB\xBF");
    for (const QString &l : lines)
        out += l.toUtf8() + "\r\n";
    return out;
}

QMap<QString, QByteArray> tables(const std::vector<Product> &products,
                                 const QMap<QString, QByteArray> &extra)
{
    // tree1 and empty get no name line, unlike the other product columns.
    QStringList partNo{QStringLiteral("PARTNO_")}, type{QStringLiteral("TYPE_")},
        pu{QStringLiteral("PACKINGUNIT_")}, sort{QStringLiteral("SORTTYPE_")},
        btn{QStringLiteral("BTN_")}, pic{QStringLiteral("PIC_")}, sig{QStringLiteral("SIG_")},
        sym{QStringLiteral("SYM_")}, xyno{QStringLiteral("XYNO_")}, acc{QStringLiteral("HASACC_")},
        ulvex{QStringLiteral("ULVEXTYPE_")}, tree1, empty;
    QStringList xPartNo{QStringLiteral("PARTNO_")}, vmin{QStringLiteral("VALMIN_")},
        vmax{QStringLiteral("VALMAX_")}, unit{QStringLiteral("UNITID_")};
    int line = 0;
    for (const Product &p : products) {
        ++line;
        partNo << p.partNo;
        type << p.type;
        pu << QStringLiteral("1");
        // A sort of 0 takes the product's 1-based position, so a third product left at 0 sorts as
        // 3.
        sort << QString::number(p.sort ? p.sort : line);
        btn << p.kind;
        pic << QString();
        sig << QString();
        sym << QString();
        xyno << p.code;
        acc << QString();
        ulvex << QString();
        // Tree node ids follow the position: 101 for the first product, 102 for the second, and so
        // on.
        tree1 << QString::number(100 + line);
        empty << QString();
        // Only products of kind X get rows in the X_PARTNO, VALMIN, VALMAX and UNITID tables, each
        // with the fixed range 1 to 500 mm.
        if (p.kind == u"X") {
            xPartNo << p.partNo;
            vmin << QStringLiteral("1");
            vmax << QStringLiteral("500");
            unit << QStringLiteral("mm");
        }
    }
    // Two designation codes; block b of the product texts says "T<b>:<j>".
    QStringList strings;
    for (int b = 1; b <= 25; ++b)
        for (int j = 0; j < 2; ++j)
            strings << QStringLiteral("T%1:%2").arg(b).arg(j);
    QMap<QString, QByteArray> t;
    auto put = [&t](const char *name, const QStringList &lines) {
        t.insert(QString::fromLatin1(name), utf8Table(lines));
    };
    put("PARTNO_", partNo);
    // All three part-number tables carry the same numbers.
    put("PARTNO_EU", partNo);
    put("PARTNO_US", partNo);
    put("TYPE_", type);
    put("PACKINGUNIT_", pu);
    put("SORTTYPE_", sort);
    put("BTN_", btn);
    put("PIC_", pic);
    put("SIG_", sig);
    put("SYM_", sym);
    put("XYNO_", xyno);
    put("HASACC_", acc);
    put("ULVEXTYPE", ulvex);
    put("TREENODE1", tree1);
    for (const char *n : {"TREENODE2", "TREENODE3", "TREENODE4", "TREENODE5"})
        put(n, empty);
    put("BNN_ID", {QStringLiteral("0010"), QStringLiteral("0015")});
    put("PRODUCTSTRINGS", strings);
    put("STRINGS_ET", {QStringLiteral("ET:0"), QStringLiteral("ET:1")});
    put("STRINGS_CA", {QStringLiteral("CA:0"), QStringLiteral("CA:1")});
    put("TREENODES_", {QStringLiteral("0;0; ")});
    put("X_PARTNO", xPartNo);
    put("VALMIN", vmin);
    put("VALMAX", vmax);
    put("UNITID", unit);
    // These tables exist but hold no bytes at all, not even the mark.
    for (const char *n : {"NODENAMES", "PARTNODRILLTEMPLATE", "PARTNOBRIMO", "KMAT_KOREA",
                          "RELDATASHEET", "PARTNO_NPC", "OUTDATED_CAD", "PRICEUSERS",
                          "PARTNO_VISTREL", "LFP_EMEA", "LFP_NAM", "LFP_GCN", "LFP_DACH", "LFP_NAS",
                          "LFP_SEA", "LFP_IN", "LFP_SAM", "ZWEIZEILIGERIDCODE", "LBSTARTIDCODE"})
        t.insert(QString::fromLatin1(n), QByteArray(""));
    // This table holds two bytes rather than nothing.
    t.insert(QStringLiteral("OUTDATEDPRODUCTS"), QByteArray("\xFF\xFE", 2));
    // Inserted last, so an extra table overrides a default of the same name.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        t.insert(it.key(), it.value());
    return t;
}

std::shared_ptr<Catalogue> catalogue(const std::vector<Product> &products,
                                     const QMap<QString, QByteArray> &extra)
{
    // The catalogue's text shares these bytes only while loading; it decodes its own copy.
    const QMap<QString, QByteArray> t = tables(products, extra);
    // The lookup gives an empty view for a name absent from t; views point into t, which lives
    // only until this function returns.
    return Catalogue::load([&t](QStringView name) {
        const auto it = t.constFind(name.toString());
        return it == t.cend() ? QByteArrayView() : QByteArrayView(it.value());
    });
}

std::unique_ptr<ProductList> list(const std::vector<Product> &products, ProductListOptions options)
{
    return list(products, {}, options);
}

std::unique_ptr<ProductList> list(const std::vector<Product> &products,
                                  const QMap<QString, QByteArray> &extra,
                                  ProductListOptions options)
{
    auto l = std::make_unique<ProductList>();
    // Each call loads a fresh catalogue from fresh tables.
    l->build(catalogue(products, extra), options);
    return l;
}

std::shared_ptr<const Catalogue> release()
{
    // A function-local static, so the load runs on the first call only, with initialisation made
    // thread-safe by the language, and every later call shares it.
    static const std::shared_ptr<const Catalogue> c = Catalogue::loadEmbedded();
    return c;
}

} // namespace CatalogueFixture
