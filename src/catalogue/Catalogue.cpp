/*
 * Builds the read-only Catalogue from named tables. A TableSource function supplies each table's
 * bytes, and a Loader functor turns them into TextTable fields. The embedded tables come from the
 * C accessors, indexed once by upper-cased name. After loading, designations, NodeName and
 * IsOutDatedPartNo build their look-ups lazily from the table bytes: per language, per node slot
 * and once, under a mutex or call_once. releaseProgramPages then lets the program pages behind the
 * tables go.
 */
#include "Catalogue.h"

#include "foundation/MemoryPages.h"

#include <QHash>

#include <algorithm>
#include <cstddef>

extern "C" std::size_t orvanta_catalogue_table_count();
extern "C" const char *orvanta_catalogue_table(std::size_t i, const char **name, std::size_t *size);
extern "C" const char *orvanta_catalogue_table_lines(std::size_t i, std::size_t *size);

namespace {
struct EmbeddedTable {
    QByteArrayView bytes;
    QByteArrayView lineIndex; // empty when the table has none
};

// The hash is a function-local static, so it is built once on first call and thread-safely. Keys
// are upper-cased at insert and at look-up, which makes names case-insensitive. An unknown name
// yields a default entry whose views have null data.
EmbeddedTable embeddedTable(QStringView name)
{
    static const QHash<QString, EmbeddedTable> tables = [] {
        QHash<QString, EmbeddedTable> h;
        for (std::size_t i = 0; i < orvanta_catalogue_table_count(); ++i) {
            const char *n = nullptr;
            std::size_t size = 0, linesSize = 0;
            const char *data = orvanta_catalogue_table(i, &n, &size);
            const char *lines = orvanta_catalogue_table_lines(i, &linesSize);
            // A table without a line index gets an empty view.
            h.insert(QString::fromLatin1(n).toUpper(),
                     {QByteArrayView(data, qsizetype(size)),
                      lines ? QByteArrayView(lines, qsizetype(linesSize)) : QByteArrayView()});
        }
        return h;
    }();
    return tables.value(name.toString().toUpper());
}
} // namespace

QByteArrayView embeddedCatalogueTable(QStringView name)
{
    return embeddedTable(name).bytes;
}

QByteArrayView embeddedCatalogueLineIndex(QStringView name)
{
    return embeddedTable(name).lineIndex;
}

namespace {

// ok is sticky: after the first missing table, later calls do nothing, so error names that first
// table only. source and lineIndex are held by reference and must outlive the Loader.
struct Loader {
    const Catalogue::TableSource &source;
    const Catalogue::TableSource &lineIndex;
    QString *error;
    bool inPlace = false; // the bytes outlive the catalogue
    bool program = false; // the bytes are compiled into the program
    bool ok = true;

    void operator()(const char *name, TextTable &into)
    {
        if (!ok)
            return;
        const QString n = QString::fromLatin1(name);
        const QByteArrayView bytes = source(n);
        // Absence is tested by null data, not by emptiness, so a table that exists but is empty
        // still loads.
        if (bytes.data() == nullptr) {
            ok = false;
            if (error)
                *error = QStringLiteral("Resource %1 not found").arg(n);
            return;
        }
        // programBytes takes precedence over inPlace; only program bytes pass the line index
        // along.
        into = program   ? TextTable::fromProgramBytes(bytes, lineIndex(n))
               : inPlace ? TextTable::fromStaticBytes(bytes)
                         : TextTable::fromBytes(bytes);
    }
};

} // namespace

namespace {
// The sources are function-local statics because Loader keeps references to them.
const Catalogue::TableSource &noLineIndex()
{
    static const Catalogue::TableSource none = [](QStringView) { return QByteArrayView(); };
    return none;
}
const Catalogue::TableSource &embeddedLineIndex()
{
    static const Catalogue::TableSource lines = [](QStringView name) {
        return embeddedCatalogueLineIndex(name);
    };
    return lines;
}
} // namespace

// Embedded bytes live in the program image, so both inPlace and programBytes are set.
std::shared_ptr<Catalogue> Catalogue::loadEmbedded(QString *error)
{
    return load([](QStringView name) { return embeddedCatalogueTable(name); }, error, true, true,
                embeddedLineIndex());
}

bool Catalogue::loadPartNumberColumns(Catalogue &c, const TableSource &source, QString *error,
                                      bool inPlace, bool programBytes, const TableSource &lineIndex)
{
    Loader load{source, lineIndex, error, inPlace, programBytes};
    load("PARTNO_", c.PARTNO_);
    load("PARTNO_EU", c.PARTNO_EU);
    load("PARTNO_US", c.PARTNO_US);
    return load.ok;
}

std::shared_ptr<Catalogue> Catalogue::load(const TableSource &source, QString *error, bool inPlace,
                                           bool programBytes)
{
    return load(source, error, inPlace, programBytes, noLineIndex());
}

std::shared_ptr<Catalogue> Catalogue::load(const TableSource &source, QString *error, bool inPlace,
                                           bool programBytes, const TableSource &lineIndex)
{
    // The part-number columns load first; if one is missing, null is returned before any other
    // table is read.
    auto c = std::make_shared<Catalogue>();
    if (!loadPartNumberColumns(*c, source, error, inPlace, programBytes, lineIndex))
        return nullptr;
    // A second Loader starts with ok true; the first one's result was already checked.
    Loader load{source, lineIndex, error, inPlace, programBytes};
    load("HASACC_", c->HASACC_);
    load("BNN_ID", c->BNN_ID);
    load("TYPE_", c->TYPE_);
    load("PACKINGUNIT_", c->PACKINGUNIT_);
    load("SORTTYPE_", c->SORTTYPE_);
    load("BTN_", c->BTN_);
    load("PIC_", c->PIC_);
    load("SIG_", c->SIG_);
    load("SYM_", c->SYM_);
    load("XYNO_", c->XYNO_);
    load("TREENODES_", c->TREENODES_);
    load("NODENAMES", c->NodeNames);
    static const char *const treeNames[] = {"TREENODE1", "TREENODE2", "TREENODE3", "TREENODE4",
                                            "TREENODE5"};
    for (std::size_t n = 0; n < 5; ++n)
        load(treeNames[n], c->TreeNode[n]);
    load("PARTNODRILLTEMPLATE", c->PartNoDrillTemplate);
    load("PARTNOBRIMO", c->PartNoBrimo);
    load("KMAT_KOREA", c->KMAT_KOREA);
    load("RELDATASHEET", c->RelDataSheet);
    load("PARTNO_NPC", c->PARTNO_NPC);
    load("OUTDATED_CAD", c->OUTDATED_CAD);
    load("PRICEUSERS", c->PRICEUSERS);
    load("PARTNO_VISTREL", c->PartNo_Vistrel);
    static const char *const focusNames[] = {"LFP_EMEA", "LFP_NAM", "LFP_GCN", "LFP_DACH",
                                             "LFP_NAS",  "LFP_SEA", "LFP_IN",  "LFP_SAM"};
    for (std::size_t n = 0; n < 8; ++n)
        load(focusNames[n], c->LFP[n]);
    load("ZWEIZEILIGERIDCODE", c->ZweiZeiligerIDCode);
    // The fixed entries are appended only while every load so far has succeeded; after a failure,
    // the catalogue is discarded below.
    if (load.ok) {
        c->ZweiZeiligerIDCode.append(QStringLiteral("112233"));
        c->ZweiZeiligerIDCode.append(QStringLiteral("445566"));
    }
    load("LBSTARTIDCODE", c->LBStartIDCode);
    if (load.ok) {
        for (const char *p : {"HM", "KM", "KS", "FE", "EA"})
            c->LBStartIDCode.append(QString::fromLatin1(p));
    }
    load("STRINGS_ET", c->Strings_ET);
    load("STRINGS_CA", c->Strings_CA);
    load("PRODUCTSTRINGS", c->ProductStrings);
    load("OUTDATEDPRODUCTS", c->OUTDATEDPRODUCTS);
    load("ULVEXTYPE", c->ULVEXTYPE);
    // These four columns are only combined into FXLengthInfo and are not kept as tables.
    TextTable unit, valMax, valMin, xPartNo; // read once into FXLengthInfo
    load("UNITID", unit);
    load("VALMAX", valMax);
    load("VALMIN", valMin);
    load("X_PARTNO", xPartNo);
    if (!load.ok)
        return nullptr;
    // Optional: without them the index sorts the keys itself.
    if (const QByteArrayView orders = source(u"SEARCHORDERS"); !orders.isEmpty()) {
        c->m_searchOrders =
            inPlace ? QByteArray::fromRawData(orders.data(), orders.size()) : orders.toByteArray();
        c->m_searchOrdersInProgram = inPlace && programBytes;
    }
    // Each row i of X_PARTNO pairs with row i of VALMIN, VALMAX and UNITID; row 0 holds the column
    // names.
    c->FXLengthInfo.reserve(std::size_t(xPartNo.count()));
    for (qsizetype i = 0; i < xPartNo.count(); ++i)
        c->FXLengthInfo.push_back({xPartNo.at(i).toString(), valMin.at(i).toString(),
                                   valMax.at(i).toString(), unit.at(i).toString()});
    return c;
}

std::shared_ptr<const std::vector<QString>> Catalogue::designations(int language) const
{
    const std::lock_guard<std::mutex> guard(m_designationsLock);
    auto &block = m_designations[language];
    if (block)
        return block;
    const TextTable *table = &ProductStrings;
    qsizetype first = 0, count = 0;
    if (language == 99 || language == 98) {
        table = language == 99 ? &Strings_ET : &Strings_CA;
        count = table->count();
    } else if (language >= 1 && language <= kProductTextBlocks) {
        count = productTextBlockSize();
        first = qsizetype(language - 1) * count;
    }
    auto texts = std::make_shared<std::vector<QString>>();
    texts->reserve(std::size_t(count));
    TextTable::Reader lines(*table, first);
    for (qsizetype j = 0; j < count; ++j)
        texts->push_back(lines.next().toString());
    // The texts are copied; the table's bytes need not stay resident.
    table->releaseProgramPages();
    block = std::move(texts);
    return block;
}

// A negative j, such as IndexOf's result for a missing code, gives an empty string.
QString Catalogue::descriptionAt(qsizetype j, int language) const
{
    const auto texts = designations(language);
    return j >= 0 && std::size_t(j) < texts->size() ? (*texts)[std::size_t(j)] : QString();
}

QString Catalogue::Description(QStringView code, int language) const
{
    // A code missing from BNN_ID gives no text rather than an index of -1.
    return descriptionAt(BNN_ID.IndexOf(code), language);
}

QString Catalogue::NodeName(qsizetype nodeLine, int slot) const
{
    if (nodeLine < 0 || slot < 1 || slot > kNodeNameSlots)
        return {};
    const std::lock_guard<std::mutex> guard(m_nodeNamesLock);
    if (slot != m_nodeNamesSlot) {
        m_nodeNames.clear();
        m_nodeNames.reserve(std::size_t(NodeNames.count() / kNodeNameSlots + 1));
        TextTable::Reader names(NodeNames);
        for (qsizetype line = 0; !names.atEnd(); ++line) {
            const QStringView name = names.next();
            if (line % kNodeNameSlots == slot - 1)
                m_nodeNames.push_back(name.toString());
        }
        m_nodeNamesSlot = slot;
        NodeNames.releaseProgramPages();
    }
    return std::size_t(nodeLine) < m_nodeNames.size() ? m_nodeNames[std::size_t(nodeLine)]
                                                      : QString();
}

// call_once builds the index once, even with concurrent callers. Each entry is the text before the
// first ";" of a line, for example "AB12" from "AB12;x", sorted so that IsOutDatedPartNo can use
// binary search.
void Catalogue::buildOutdatedIndex() const
{
    std::call_once(m_outdatedOnce, [this] {
        m_outdatedSorted.reserve(std::size_t(OUTDATEDPRODUCTS.count()));
        for (qsizetype i = 0; i < OUTDATEDPRODUCTS.count(); ++i) {
            const QStringView line = OUTDATEDPRODUCTS.at(i);
            const qsizetype semi = line.indexOf(u';');
            m_outdatedSorted.push_back(semi < 0 ? line : line.left(semi));
        }
        std::sort(m_outdatedSorted.begin(), m_outdatedSorted.end());
    });
}

bool Catalogue::IsOutDatedPartNo(QStringView partNo) const
{
    buildOutdatedIndex();
    return std::binary_search(m_outdatedSorted.begin(), m_outdatedSorted.end(), partNo);
}

// The search is linear over the entries and returns the first match.
const TXLengthInfo *Catalogue::FindXLengthInfo(QStringView partNo) const
{
    // Entry 0 holds the column names; skipping it keeps "PARTNO_" from matching a product.
    for (std::size_t i = 1; i < FXLengthInfo.size(); ++i)
        if (FXLengthInfo[i].PartNo == partNo)
            return &FXLengthInfo[i];
    return nullptr;
}

// The arrays TreeNode and LFP are visited after the named tables, so every table field, including
// PDF_, is covered.
template <class F> void Catalogue::forEachTable(F f) const
{
    for (const TextTable *t : {&PARTNO_,
                               &TYPE_,
                               &PACKINGUNIT_,
                               &SORTTYPE_,
                               &BTN_,
                               &PIC_,
                               &SIG_,
                               &SYM_,
                               &XYNO_,
                               &HASACC_,
                               &ULVEXTYPE,
                               &PARTNO_EU,
                               &PARTNO_US,
                               &BNN_ID,
                               &ProductStrings,
                               &Strings_ET,
                               &Strings_CA,
                               &TREENODES_,
                               &NodeNames,
                               &OUTDATEDPRODUCTS,
                               &PartNoBrimo,
                               &ZweiZeiligerIDCode,
                               &LBStartIDCode,
                               &PartNoDrillTemplate,
                               &OUTDATED_CAD,
                               &PARTNO_NPC,
                               &KMAT_KOREA,
                               &RelDataSheet,
                               &PartNo_Vistrel,
                               &PRICEUSERS,
                               &PDF_})
        f(*t);
    for (const TextTable &t : TreeNode)
        f(t);
    for (const TextTable &t : LFP)
        f(t);
}

// FXLengthInfo is counted by its capacity in slots.
std::size_t Catalogue::memoryBytes() const
{
    std::size_t bytes = sizeof(*this);
    forEachTable([&bytes](const TextTable &t) { bytes += t.memoryBytes(); });
    bytes += FXLengthInfo.capacity() * sizeof(TXLengthInfo);
    return bytes;
}

// The search orders are released only when they point into the program's bytes; a copied
// QByteArray is left alone.
void Catalogue::releaseProgramPages() const
{
    forEachTable([](const TextTable &t) { t.releaseProgramPages(); });
    // The index has read the orders; a look-up maps the few pages it reads again.
    if (m_searchOrdersInProgram)
        MemoryPages::releaseReadPages(m_searchOrders.constData(),
                                      std::size_t(m_searchOrders.size()));
}
