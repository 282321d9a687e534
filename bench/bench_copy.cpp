// The product sheet and the table copy of selected products, without web requests.
#include "catalogue/ProductLookup.h"
#include "productinfo/TableCopy.h"

#include <benchmark/benchmark.h>

namespace {

// Builds a row whose fields all depend on i. SEG_ is "A" when i is a multiple of 7 and BTN_ is "F"
// when i is a multiple of 11; for example i = 0 and i = 77 get both, i = 14 gets only "A" and i =
// 22 gets only "F".
TListData product(int i)
{
    TListData d;
    d.PARTNO_ = QString::number(8000000 + i);
    d.TYPE_ = QStringLiteral("VUVG-L14-M52-MT-M7-1P3-%1").arg(i);
    d.PACKINGUNIT_ = QStringLiteral("1");
    d.PIC_ = QString::number(100000 + i);
    d.SYM_ = QString::number(200000 + i);
    // The '<' and '&' are markup characters in HTML output, so this text is not plain for the
    // table.
    d.DESCRIPTION_ = QStringLiteral("Solenoid valve <%1> & fittings").arg(i);
    d.SEG_ = i % 7 == 0 ? QStringLiteral("A") : QStringLiteral("W");
    d.BTN_ = i % 11 == 0 ? QStringLiteral("F") : QString();
    // Only the first additional-info slot is filled; TableCopy100 switches on the matching column
    // and CB_AddInfo[0].
    d.AdditionalInformation[0] = QStringLiteral("%1.50 EUR").arg(i);
    return d;
}

void TableCopy100(benchmark::State &state)
{
    LanguageState lang;
    lang.Protocol = QStringLiteral("https://www.kavro.com/");
    lang.LangPortal = QStringLiteral("de_de");
    const LinkBuilder::Hosts hosts;
    const ProductLookup lookup;
    // The context keeps the addresses of lang, hosts and lookup, so those locals must outlive
    // links; they do, because all of them live until the function ends.
    TableLinkContext links{&lang, &hosts, &lookup, {}, {}};
    TableCopyContext ctx;
    // These are copied from lang so that the table and the row links use the same host and portal.
    ctx.protocol = lang.Protocol;
    ctx.langPortal = lang.LangPortal;
    ctx.addInfoColumns[0] = {true, true, QStringLiteral("Price"), {}};
    ctx.addInfoOffered[0] = true;
    CopyOptions o;
    o.CBWithLineNumbers = o.CB_Star = o.CB_ColourCodes = true;
    o.CB_AddInfo[0] = o.CB_DataSheet = o.CB_Doku = o.CB_CAD = o.CB_Add2Basket = true;
    o.CB_QuickData = true;
    std::vector<TListData> data;
    for (int i = 0; i < 100; ++i)
        data.push_back(product(i));
    const QList<QPair<QString, QString>> features = {
        {QStringLiteral("Width"), QStringLiteral("14 mm")},
        {QStringLiteral("Flow"), QStringLiteral("780 l/min")},
        {QStringLiteral("Voltage"), QStringLiteral("24 V DC")},
        {QStringLiteral("Pressure"), QStringLiteral("-0.9 ... 10 bar")},
        {QStringLiteral("Function"), QStringLiteral("5/2 monostable")}};
    // The row vector is rebuilt on every pass, so rowFrom, the feature assignment, buildLinks and
    // build are all timed for the 100 rows.
    for (auto _ : state) {
        std::vector<TableCopyRow> rows;
        rows.reserve(data.size());
        for (std::size_t i = 0; i < data.size(); ++i) {
            // Line numbers start at 1: data[0] becomes row 1.
            rows.push_back(TableCopy::rowFrom(data[i], int(i) + 1, lookup));
            // Every row gets the same five features, set after rowFrom and before its links are
            // built.
            rows.back().quickData = features;
            TableCopy::buildLinks(rows.back(), links, o);
        }
        benchmark::DoNotOptimize(TableCopy::build(rows, ctx, o));
    }
}
BENCHMARK(TableCopy100)->Unit(benchmark::kMillisecond);

void ProductSheetFull(benchmark::State &state)
{
    ProductSheetInput in;
    in.protocol = QStringLiteral("https://www.kavro.com/");
    in.pictureId = QStringLiteral("100001");
    in.symbolId = QStringLiteral("200001");
    in.heading.description = QStringLiteral("Solenoid valve");
    in.heading.typeCode = QStringLiteral("VUVG-L14-M52-MT-M7-1P3");
    in.heading.partNo = QStringLiteral("8047463");
    in.heading.catalogueLink = in.protocol + QStringLiteral("cat/de_de/search?query=8047463");
    // Every additional-info column is shown with the label "Info", and every value below is the
    // same text containing '&'.
    for (auto &c : in.addInfoColumns)
        c = {true, true, QStringLiteral("Info"), {}};
    in.addInfoValues.fill(QStringLiteral("value & more"));
    for (int i = 0; i < 5; ++i)
        in.quickData.append({QStringLiteral("Feature %1").arg(i), QStringLiteral("12 mm")});
    // Every link slot gets the same data-sheet label and address.
    for (auto &l : in.links)
        l = {QStringLiteral("Data sheet"), QStringLiteral("https://www.kavro.com/ds?p=8047463")};
    CopyOptions o;
    // All additional-info slots and each option named below are switched on, so the sheet is built
    // with every one of them.
    o.CB_AddInfo.fill(true);
    o.CB_QuickData = o.CB_Doku = o.CB_Manual = o.CB_DataSheet = o.CB_Acc = o.CB_CAD = true;
    o.CB_Spare = o.CB_Add2Basket = o.CB_EPLAN = o.CB_RelDataSheet = true;
    for (auto _ : state)
        benchmark::DoNotOptimize(ProductSheet::build(in, o));
}
BENCHMARK(ProductSheetFull)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
