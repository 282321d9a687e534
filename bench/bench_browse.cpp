// Browsing the catalogue: a filter keystroke over every row, a click on a category, building the
// category tree, expanding a row into 500 accessories, and painting and zooming the product list.

#include "catalogue/Accessories.h"
#include "catalogue/Catalogue.h"
#include "catalogue/CategoryTree.h"
#include "catalogue/ProductDisplay.h"
#include "catalogue/ProductList.h"
#include "catalogue/RowFilter.h"
#include "catalogue/ui/list/CatalogueView.h"
#include "catalogue/ui/list/MultiSelectPanel.h"
#include "catalogue/ui/list/ProductListDelegate.h"
#include "catalogue/ui/list/ProductListLayout.h"
#include "catalogue/ui/list/ProductListModel.h"
#include "ui_MainForm.h"

#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QScrollBar>
#include <QTreeView>

#include <benchmark/benchmark.h>

namespace {

struct Shared {
    std::shared_ptr<Catalogue> catalogue = Catalogue::loadEmbedded();
    ProductList list;
    CategoryTree tree;
    Shared()
    {
        ProductListOptions o;
        o.range = SalesRange::WW;
        list.build(catalogue, o);
        tree.build(*catalogue, 4);
    }
};

Shared &shared()
{
    static Shared s;
    return s;
}

int firstMainCategory(const CategoryTree &tree)
{
    for (int top : tree.topLevel())
        if (tree.node(top).data.Id > 0 && tree.node(top).data.Id < 8000)
            return top;
    return -1;
}

// One keystroke in the type filter, or in the designation filter (which upper-cases every row's
// designation), with the all-products node focused.
void FilterKeystroke(benchmark::State &state)
{
    Shared &s = shared();
    FilterState f;
    const bool designation = state.range(0) == 1;
    (designation ? f.designationOn : f.typeOn) = true;
    (designation ? f.designationText : f.typeText) =
        designation ? QStringLiteral("cyl*der") : QStringLiteral("-32-");
    qsizetype visible = 0;
    for (auto _ : state) {
        const RowFilter filter(f);
        visible = s.tree.apply(-1, s.list, filter);
        benchmark::DoNotOptimize(visible);
    }
    state.counters["rows"] = double(s.list.size());
    state.counters["visible"] = double(visible);
    s.list.setAllVisible(true);
}
BENCHMARK(FilterKeystroke)->Arg(0)->Arg(1)->ArgName("designation")->Unit(benchmark::kMillisecond);

// The same keystroke with the list model's layout change (the rows a view would show, the
// selection and current row it holds kept through persistent indexes).
void FilterKeystrokeWithModel(benchmark::State &state)
{
    Shared &s = shared();
    auto list = std::shared_ptr<ProductList>(&s.list, [](ProductList *) {});
    ProductListModel model;
    model.setProductList(list,
                         [list](int column, Qt::SortOrder order) { list->sortBy(column, order); });
    const QPersistentModelIndex current = model.index(0, 1);
    const QPersistentModelIndex selected = model.index(0, 0);
    FilterState f;
    f.typeOn = true;
    bool longer = false;
    for (auto _ : state) {
        // Alternate between two texts, as typing and deleting a character do.
        f.typeText = longer ? QStringLiteral("-32-") : QStringLiteral("-3");
        longer = !longer;
        s.tree.apply(-1, s.list, RowFilter(f));
        model.visibilityChanged();
        benchmark::DoNotOptimize(model.rowCount());
    }
    benchmark::DoNotOptimize(current.isValid() && selected.isValid());
    s.list.setAllVisible(true);
}
BENCHMARK(FilterKeystrokeWithModel)->Unit(benchmark::kMillisecond);

void TreeClickMainCategory(benchmark::State &state)
{
    Shared &s = shared();
    const int node = firstMainCategory(s.tree);
    const FilterState none;
    qsizetype visible = 0;
    for (auto _ : state) {
        visible = s.tree.apply(node, s.list, RowFilter(none));
        benchmark::DoNotOptimize(visible);
    }
    state.counters["visible"] = double(visible);
    s.list.setAllVisible(true);
}
BENCHMARK(TreeClickMainCategory)->Unit(benchmark::kMillisecond);

void BuildCategoryTree(benchmark::State &state)
{
    Shared &s = shared();
    for (auto _ : state) {
        CategoryTree tree;
        tree.build(*s.catalogue, 4);
        benchmark::DoNotOptimize(tree.size());
        state.counters["nodes"] = tree.size();
    }
}
BENCHMARK(BuildCategoryTree)->Unit(benchmark::kMillisecond);

// The answer with 500 accessories in 10 groups, parsed and turned into child rows.
void ExpandAccessories(benchmark::State &state)
{
    Shared &s = shared();
    QString groups;
    int n = 0;
    for (int g = 0; g < 10; ++g) {
        groups += QStringLiteral("<g><n>Group %1</n>").arg(g);
        for (int i = 0; i < 50; ++i, ++n) {
            const TListData &row = s.list.row(n * 37);
            groups += QStringLiteral("<p><pn>%1</pn><pt>%2</pt></p>").arg(row.PARTNO_, row.TYPE_);
        }
        groups += QStringLiteral("</g>");
    }
    const QByteArray xml =
        (u"<xQarto:Document><xQarto:ApplicationParameter><xQartoDocument>" + groups +
         u"</xQartoDocument></xQarto:ApplicationParameter></xQarto:Document>")
            .toUtf8();
    std::size_t children = 0;
    for (auto _ : state) {
        const auto parsed = parseAccessoryAnswer(xml);
        const auto nodes = AccessoryExpander::fromGroups(s.list, *parsed);
        children = 0;
        for (const auto &h : nodes)
            children += h.children.size();
        benchmark::DoNotOptimize(children);
    }
    state.counters["children"] = double(children);
}
BENCHMARK(ExpandAccessories)->Unit(benchmark::kMillisecond);

// The main-window form with the whole catalogue in its product list, as after the first activation.
// Without a picture source the list shows no thumbnails, so a page is text, marks and colours.
// Nothing follows the view's productChosen here: the focused product is not shown.
struct ListWindow {
    QMainWindow window;
    Ui::MainForm ui;
    std::unique_ptr<MultiSelectPanel> multi;
    std::unique_ptr<CatalogueView> view;
    std::unique_ptr<ProductListLayout> layout;
    ListWindow()
    {
        ui.setupUi(&window);
        multi = std::make_unique<MultiSelectPanel>(window, *ui.PanelSubTop, QList<QWidget *>{},
                                                   *ui.ImagePIC);
        view = std::make_unique<CatalogueView>(window, *ui.PanelInput, *ui.PanelClient, *multi,
                                               CatalogueViewServices{});
        layout =
            std::make_unique<ProductListLayout>(window, *ui.PanelClient, *ui.ProductTree, nullptr);
        view->FirstActivation({});
        layout->restore();
        window.resize(1280, 900);
        window.show();
        QApplication::processEvents();
    }
};

ListWindow &listWindow()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "bench_browse";
    static char *argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    static ListWindow w;
    return w;
}

// A stand-in for the picture pack: a small photo for every row with a picture id.
QImage standInThumbnail(const TListData &row, int side)
{
    QImage photo(side, side, QImage::Format_RGB32);
    photo.fill(QColor::fromRgb(QRgb(qHash(row.PIC_))));
    return photo;
}

// One page of the list painted into an image, scrolled to a different page each time so no
// cached layout of the previous page helps. With thumbnails, the page's photos are in the
// delegate's cache before the paint (loaded with only the picture column shown, so the texts
// stay uncached).
void PaintListPage(benchmark::State &state)
{
    ListWindow &w = listWindow();
    QTreeView *list = w.ui.PanelClient->ProductList();
    ProductListDelegate *painter = &w.view->listPainter();
    const bool thumbnails = state.range(1) != 0;
    painter->setThumbnailSource(thumbnails ? ProductListDelegate::ThumbnailSource(standInThumbnail)
                                           : ProductListDelegate::ThumbnailSource());
    QApplication::processEvents();
    QWidget *viewport = list->viewport();
    QImage image(viewport->size(), QImage::Format_ARGB32_Premultiplied);
    QScrollBar *bar = list->verticalScrollBar();
    auto loadThumbnails = [&] {
        std::vector<int> shown;
        for (int c = 0; c < ProductList::kColumnCount; ++c)
            if (c != ProductListDelegate::kThumbnailColumn && !list->isColumnHidden(c)) {
                shown.push_back(c);
                list->setColumnHidden(c, true);
            }
        viewport->render(&image);
        painter->loadPendingThumbnails();
        for (int c : shown)
            list->setColumnHidden(c, false);
        QApplication::processEvents();
    };
    int page = 0;
    if (thumbnails)
        loadThumbnails();
    for (auto _ : state) {
        state.PauseTiming();
        if (state.range(0)) {
            bar->setValue((page++ * bar->pageStep()) % std::max(1, bar->maximum()));
            if (thumbnails)
                loadThumbnails();
        }
        state.ResumeTiming();
        viewport->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["rows"] = double(list->model()->rowCount());
    state.counters["height"] = double(viewport->height());
    painter->setThumbnailSource({});
    QApplication::processEvents();
}
BENCHMARK(PaintListPage)
    ->ArgsProduct({{1, 0}, {0, 1}})
    ->ArgNames({"scrolled", "thumbnails"})
    ->Unit(benchmark::kMillisecond);

// One step of the zoom slider: fonts, row heights, column widths, and the page painted again.
void ZoomStep(benchmark::State &state)
{
    ListWindow &w = listWindow();
    QWidget *viewport = w.ui.PanelClient->ProductList()->viewport();
    QImage image(viewport->size(), QImage::Format_ARGB32_Premultiplied);
    bool in = true;
    for (auto _ : state) {
        w.layout->zoomTo(w.layout->zoom() + (in ? 1 : -1));
        in = !in;
        QApplication::processEvents();
        viewport->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(ZoomStep)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
