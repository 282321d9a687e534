// The floor of the keystroke benchmark: plain Qt widgets at the product finder's first-start size
// that make, at every key that finds another product, the same kinds of change as its window
// (caption, three panel texts, a photo and a symbol, the list's current row, a category tree's
// branch), and nothing else. A code copied in another program is read from the clipboard and
// shown the same way. Finding is one look-up in a sorted array, and the pictures are drawn before
// the first key and only handed to their labels: the product finder's own work (its search
// passes, reading and decoding the pack's pictures, the panel's rules) comes on top of what the
// benchmark measures here.
//
// Usage: bench_floor_window [TABLES] (default: the release's tables beside the build)
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTabBar>
#include <QTableWidget>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace {

QStringList column(const QString &tables, const QString &name)
{
    QFile f(tables + u'/' + name);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty())
        lines.removeFirst(); // the column's name
    return lines;
}

QPixmap picture(int n, QSize size)
{
    QPixmap pm(size);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor::fromHsv((n * 37) % 360, 120, 220));
    p.drawRoundedRect(QRectF(2, size.height() / 3.0, size.width() - 4, size.height() / 3.0), 4, 4);
    return pm;
}

// The product list: every product's row with its small photo and type code.
class ListModel : public QAbstractTableModel {
public:
    ListModel(const QStringList &types, const std::vector<QPixmap> &thumbs)
        : m_types(types), m_thumbs(thumbs)
    {
    }
    int rowCount(const QModelIndex &parent) const override
    {
        return parent.isValid() ? 0 : int(m_types.size());
    }
    int columnCount(const QModelIndex &) const override { return 3; }
    QVariant data(const QModelIndex &i, int role) const override
    {
        if (i.column() == 1 && role == Qt::DecorationRole)
            return m_thumbs[std::size_t(i.row()) % m_thumbs.size()];
        if (i.column() == 2 && role == Qt::DisplayRole)
            return m_types[i.row()];
        return {};
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o == Qt::Horizontal && role == Qt::DisplayRole)
            return section == 0 ? QStringLiteral("★") : section == 2 ? QStringLiteral("Type") : "";
        return {};
    }

private:
    QStringList m_types;
    const std::vector<QPixmap> &m_thumbs;
};

QLabel *selectable(const QString &text = {})
{
    auto *l = new QLabel(text);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString tables = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                    : QCoreApplication::applicationDirPath() +
                                          QStringLiteral("/../data/release/tables");
    const QStringList partNo = column(tables, QStringLiteral("PARTNO_")),
                      type = column(tables, QStringLiteral("TYPE_")),
                      names = column(tables, QStringLiteral("STRINGS_ET"));
    if (partNo.size() < 10 || type.size() != partNo.size() || names.isEmpty())
        return 2;
    // Every code of every product, sorted: a key's text finds the first code it begins.
    std::vector<std::pair<QString, int>> codes;
    for (int r = 0; r < partNo.size(); ++r) {
        codes.emplace_back(partNo[r].toLower(), r);
        codes.emplace_back(type[r].toLower(), r);
    }
    std::sort(codes.begin(), codes.end());

    std::vector<QPixmap> thumbs, photos, symbols;
    for (int n = 0; n < 64; ++n) {
        thumbs.push_back(picture(n, QSize(18, 18)));
        photos.push_back(picture(n, QSize(77, 60)));
        symbols.push_back(picture(n + 7, QSize(48, 48)));
    }

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("floor"));
    auto *tools = window.addToolBar(QStringLiteral("tools"));
    for (const char *t : {"Clipboard monitoring on/off", "Action on ENTER", "Product Finder",
                          "New products", "History"})
        tools->addAction(QString::fromLatin1(t));

    // The search bar, the detail panel with its links and buttons, the photo and the symbol.
    auto *top = new QWidget;
    auto *topRow = new QHBoxLayout(top);
    auto *searchColumn = new QVBoxLayout;
    auto *field = new QLineEdit;
    field->setClearButtonEnabled(true);
    searchColumn->addWidget(field);
    searchColumn->addWidget(new QLineEdit);
    searchColumn->addStretch();
    topRow->addLayout(searchColumn);
    auto *panel = new QWidget;
    auto *panelColumn = new QVBoxLayout(panel);
    QLabel *partNoLabel = selectable(), *typeLabel = selectable(), *nameLabel = selectable();
    QFont bold = typeLabel->font();
    bold.setBold(true);
    typeLabel->setFont(bold);
    for (QLabel *l : {partNoLabel, typeLabel, nameLabel})
        panelColumn->addWidget(l);
    panelColumn->addWidget(new QLabel(
        QStringLiteral("<a href='#'>Photo</a> <a href='#'>Drawing</a> <a href='#'>Symbol</a> "
                       "<a href='#'>Add to Online Basket</a>")));
    for (const QStringList &row : {QStringList{"Parts list 1", "Documentation"},
                                   {"Data sheet", "Operating instr."},
                                   {"Accessories", "is Accessory of..", "CAD"},
                                   {"Spare parts", "Compare products", "Copy"},
                                   {"Online Shop", "Shipping date"}}) {
        auto *buttons = new QHBoxLayout;
        for (const QString &t : row)
            buttons->addWidget(new QPushButton(t));
        buttons->addStretch();
        panelColumn->addLayout(buttons);
    }
    topRow->addWidget(panel, 1);
    auto *pictures = new QVBoxLayout;
    auto *photo = new QLabel, *symbol = new QLabel;
    pictures->addWidget(photo);
    pictures->addWidget(symbol);
    pictures->addStretch();
    topRow->addLayout(pictures);

    // The category tree beside the product list.
    QStandardItemModel treeModel;
    std::vector<QStandardItem *> leaves;
    for (int g = 0; g < 12; ++g) {
        auto *group = new QStandardItem(QStringLiteral("Drives group %1").arg(g + 1));
        for (int s = 0; s < 6; ++s) {
            auto *sub = new QStandardItem(QStringLiteral("Drives %1.%2").arg(g + 1).arg(s + 1));
            for (int k = 0; k < 6; ++k) {
                auto *leaf = new QStandardItem(
                    QStringLiteral("Drives %1.%2.%3").arg(g + 1).arg(s + 1).arg(k + 1));
                sub->appendRow(leaf);
                leaves.push_back(leaf);
            }
            group->appendRow(sub);
        }
        treeModel.appendRow(group);
    }
    auto *tree = new QTreeView;
    tree->setHeaderHidden(true);
    tree->setModel(&treeModel);
    ListModel listModel(type, thumbs);
    auto *list = new QTreeView;
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setModel(&listModel);
    list->header()->resizeSection(0, 24);
    list->header()->resizeSection(1, 30);
    auto *middle = new QSplitter;
    middle->addWidget(tree);
    middle->addWidget(list);
    middle->setSizes({240, 480});

    // The parts lists' tabs and table.
    auto *lists = new QWidget;
    auto *listsColumn = new QVBoxLayout(lists);
    auto *tabs = new QTabBar;
    for (int n = 1; n <= 7; ++n)
        tabs->addTab(QStringLiteral("Parts list %1[0]").arg(n));
    listsColumn->addWidget(tabs);
    auto *table = new QTableWidget(0, 8);
    table->setHorizontalHeaderLabels(
        {"Quantity", "Part no.", "Type", "Designation", "ID1", "ID2", "Stroke length", "Remarks"});
    listsColumn->addWidget(table);

    auto *central = new QSplitter(Qt::Vertical);
    central->addWidget(top);
    central->addWidget(middle);
    central->addWidget(lists);
    window.setCentralWidget(central);
    window.statusBar()->addWidget(new QLabel(QStringLiteral("100%")));
    window.resize(778, 640);

    int shown = -1;
    auto show = [&](int row) {
        if (row == shown)
            return;
        shown = row;
        QString name = names[row % names.size()];
        name = name.mid(name.indexOf(u' ') + 1);
        window.setWindowTitle(partNo[row] + QStringLiteral(" - ") + type[row]);
        partNoLabel->setText(QStringLiteral("<b>%1</b> ☆ ★ ★ Core Product Range").arg(partNo[row]));
        typeLabel->setText(type[row]);
        nameLabel->setText(name);
        photo->setPixmap(photos[std::size_t(row) % photos.size()]);
        symbol->setPixmap(symbols[std::size_t(row) % symbols.size()]);
        const QModelIndex at = listModel.index(row, 2);
        list->selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect |
                                                        QItemSelectionModel::Rows);
        list->scrollTo(at);
        // Products next to each other in the catalogue share a category.
        const QModelIndex leaf =
            leaves[std::size_t(row) * leaves.size() / std::size_t(partNo.size())]->index();
        if (tree->currentIndex() != leaf) {
            tree->collapseAll();
            tree->scrollTo(leaf);
            tree->selectionModel()->setCurrentIndex(leaf, QItemSelectionModel::ClearAndSelect);
        }
    };
    auto find = [&](const QString &text) {
        const QString key = text.trimmed().toLower();
        if (key.isEmpty())
            return;
        const auto it = std::lower_bound(codes.begin(), codes.end(), std::pair{key, -1});
        if (it != codes.end() && it->first.startsWith(key))
            show(it->second);
    };
    QObject::connect(field, &QLineEdit::textChanged, &window, find);
    // A code copied in another program is read and shown as the product finder's watch does.
    QClipboard *clipboard = QGuiApplication::clipboard();
    QObject::connect(clipboard, &QClipboard::changed, &window, [&](QClipboard::Mode mode) {
        if (mode == QClipboard::Clipboard && !clipboard->ownsClipboard())
            find(clipboard->text());
    });
    show(0);
    window.show();
    window.activateWindow();
    field->setFocus();
    return app.exec();
}
