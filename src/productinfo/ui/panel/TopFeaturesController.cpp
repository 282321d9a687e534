#include "productinfo/ui/panel/TopFeaturesController.h"

#include "productinfo/ui/panel/PicturePanels.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
constexpr char controllerName[] = "TopFeaturesController";
}

TopFeaturesController::TopFeaturesController(QWidget &window, CatalogueService &service)
    : QObject(&window), m_window(window), m_source(service)
{
    setObjectName(QString::fromLatin1(controllerName));
}

TopFeaturesController *TopFeaturesController::of(QObject &window)
{
    return window.findChild<TopFeaturesController *>(QString::fromLatin1(controllerName),
                                                     Qt::FindDirectChildrenOnly);
}

void TopFeaturesController::attachPictures(PicturePanels *panels)
{
    m_pictures = panels;
}

QTreeWidget *TopFeaturesController::sheet()
{
    auto *host = m_window.findChild<QWidget *>(QStringLiteral("QuickDatasheet"));
    if (!host)
        return nullptr;
    if (auto *tree = host->findChild<QTreeWidget *>(QStringLiteral("QuickDatasheetRows")))
        return tree;
    // The panel keeps a plain place for the sheet; its rows are ours.
    auto *layout = host->layout() ? host->layout() : new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *tree = new QTreeWidget(host);
    tree->setObjectName(QStringLiteral("QuickDatasheetRows"));
    tree->setColumnCount(2);
    tree->setHeaderHidden(true);
    tree->setRootIsDecorated(false);
    tree->setWordWrap(true);
    tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tree->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tree->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    tree->hide(); // shown with rows
    layout->addWidget(tree);
    // Wrapped values need other heights at another width or zoom.
    tree->installEventFilter(this);
    // A double click opens the product's data sheet, as its button does.
    connect(tree, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (auto *b = m_window.findChild<QAbstractButton *>(QStringLiteral("BtnDataSheet")))
            b->click();
    });
    return tree;
}

void TopFeaturesController::fitHeight(QTreeWidget &tree)
{
    // As high as its rows, each as high as its wrapped value and one pixel: an empty sheet takes
    // no room in the panel.
    tree.doItemsLayout();
    int height = 2 * tree.frameWidth();
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        const int row = tree.visualItemRect(tree.topLevelItem(i)).height();
        height += (row > 0 ? row : tree.fontMetrics().height() + 4) + 1;
    }
    tree.setFixedHeight(height);
}

bool TopFeaturesController::eventFilter(QObject *watched, QEvent *event)
{
    if (auto *tree = qobject_cast<QTreeWidget *>(watched);
        tree && (event->type() == QEvent::Resize || event->type() == QEvent::FontChange)) {
        const int width = tree->width();
        if (event->type() == QEvent::FontChange || width != m_measuredWidth) {
            m_measuredWidth = width;
            fitHeight(*tree);
        }
    }
    return QObject::eventFilter(watched, event);
}

void TopFeaturesController::productChanged()
{
    ++m_generation;
    fill({});
}

void TopFeaturesController::PrepareQuickDataSheet(const QString &partNo)
{
    const quint64 generation = ++m_generation;
    m_source.LoadFeatureValue(
        partNo, [this, generation, partNo, alive = QPointer(this)](const TopFeaturePlaces &places) {
            if (!alive || generation != m_generation)
                return;
            fill(places);
            Q_EMIT quickDataSheetFilled(partNo);
        });
}

void TopFeaturesController::fill(const TopFeaturePlaces &places)
{
    if (QTreeWidget *tree = sheet()) {
        tree->clear();
        for (const auto &[name, value] : places)
            if (!value.isEmpty())
                tree->addTopLevelItem(new QTreeWidgetItem(QStringList{name, value}));
        fitHeight(*tree);
        tree->setVisible(tree->topLevelItemCount() > 0);
    }
    // Other windows have labels of these names too: only those under the enlarged photo.
    auto *photo = m_window.findChild<QWidget *>(QStringLiteral("PanelPhotoHiRes"));
    for (std::size_t k = 0; photo && k < places.size(); ++k) {
        auto *name = photo->findChild<QLabel *>(QStringLiteral("Label%1").arg(2 * k + 1));
        auto *value = photo->findChild<QLabel *>(QStringLiteral("Label%1").arg(2 * k + 2));
        if (!name || !value)
            continue;
        const auto &[n, v] = places[k];
        const bool shown = !v.isEmpty();
        // Feature texts come from the web: never read as markup.
        name->setTextFormat(Qt::PlainText);
        value->setTextFormat(Qt::PlainText);
        name->setText(shown ? u' ' + n : QString());
        value->setText(shown ? v : QString());
        const QString hint = shown ? n + QStringLiteral("\r\n") + v : QString();
        name->setToolTip(hint);
        value->setToolTip(hint);
        name->setVisible(shown);
        value->setVisible(shown);
    }
    if (m_pictures)
        m_pictures->relayoutPhotoPanel();
}
