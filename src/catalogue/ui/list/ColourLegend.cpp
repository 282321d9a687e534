/*
 * Builds a floating legend that explains the product list's row colours, one line per row kind
 * with a narrow mark swatch beside a label in the row colour. A left click in the first column of
 * the list shows it at the click's height. A left click on another column of a row, or on the
 * legend itself, hides it. setAddOnData and setOutdatedShown show or hide the optional lines, and
 * relayout then fits them into the height of the current area. floatOver moves the panel into a
 * larger ancestor widget of the host.
 */
#include "catalogue/ui/list/ColourLegend.h"

#include "catalogue/AddOnFiles.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// kLineHeight is both the normal line height and the upper bound relayout gives a line; kWidth is
// the panel's fixed width.
constexpr int kLineHeight = 22;
constexpr int kSwatchWidth = 9;
constexpr int kWidth = 230;

// An invalid colour falls back to white, so lines built with {} start white. Auto-fill is needed
// because a label does not paint its Window role without it.
void paintBackground(QWidget *w, const QColor &c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c.isValid() ? c : QColor(Qt::white));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// For example, group 1 gives "LabelAddProductLegend2".
QString groupLabelName(const char *base, std::size_t group)
{
    // Group 1 has no number of its own.
    QString name = QLatin1String(base);
    if (group > 0)
        name += QString::number(group + 1);
    return name;
}

} // namespace

// m_area starts as the host, so the panel first floats over the host until floatOver chooses a
// larger area.
ColourLegend::ColourLegend(QWidget *host, QTreeView *list)
    : QObject(host), m_host(host), m_area(host), m_list(list)
{
    setObjectName(QStringLiteral("ColourLegend"));
    PanelHintColorCodes = new QFrame(host);
    PanelHintColorCodes->setObjectName(QStringLiteral("PanelHintColorCodes"));
    PanelHintColorCodes->setFrameShape(QFrame::Box);
    paintBackground(PanelHintColorCodes, Qt::white);
    auto *lines = new QVBoxLayout(PanelHintColorCodes);
    lines->setContentsMargins(1, 1, 1, 1);
    lines->setSpacing(0);

    // The row kinds of the catalogue: row colour, mark colour (the list's own colours).
    QLabel *swatch = nullptr;
    // The first five lines never change their swatch, so one throwaway pointer takes each swatch
    // in turn.
    LabelStandard =
        addLine(QStringLiteral("LabelStandard"), {}, QStringLiteral(" Core Product Range"),
                QColor(0xF2, 0xF8, 0xFC), QColor(0x00, 0x91, 0xDC), &swatch);
    LabelCatalogue =
        addLine(QStringLiteral("LabelCatalogue"), {}, QStringLiteral(" Catalogue Range"), Qt::white,
                QColor(0x37, 0x37, 0x37), &swatch);
    LabelXStroke = addLine(QStringLiteral("LabelXStroke"), {}, QStringLiteral(" X-Length"),
                           QColor(0xFF, 0xF7, 0xF0), QColor(0xFF, 0x96, 0x00), &swatch);
    LabelKonfigurierbar =
        addLine(QStringLiteral("LabelKonfigurierbar"), {}, QStringLiteral(" Configurable"),
                QColor(0xF0, 0xFF, 0xF7), QColor(0x00, 0x96, 0x3C), &swatch);
    LabelZubehoer = addLine(QStringLiteral("LabelZubehoer"), {}, QStringLiteral(" Accessory"),
                            QColor(0xE5, 0xE9, 0xEC), QColor(0x78, 0x82, 0x8B), &swatch);
    QFont bold = LabelZubehoer->font();
    bold.setBold(true);
    LabelZubehoer->setFont(bold);
    QPalette text = LabelZubehoer->palette();
    text.setColor(QPalette::WindowText, QColor(0x00, 0x91, 0xDC));
    LabelZubehoer->setPalette(text);
    // The customer's and the phased-out rows, shown when the list has them.
    LabelCustNoLegend =
        addLine(QStringLiteral("LabelCustNoLegend"), QStringLiteral("LabelCustNoLegendSmall"), {},
                QColor(0xFF, 0xFF, 0xCE), QColor(0xFF, 0xFF, 0x00), &LabelCustNoLegendSmall);
    LabelOutdatedProductLegend = addLine(
        QStringLiteral("LabelOutdatedProductLegend"),
        QStringLiteral("LabelOutdatedProductLegendSmall"), QStringLiteral(" Phased-out products"),
        QColor(0xFF, 0xEB, 0xF3), QColor(0xD0, 0x00, 0x19), &LabelOutdatedProductLegendSmall);
    // Add-on group lines start with no text and white colours; setAddOnData fills them in.
    for (std::size_t g = 0; g < LabelAddProductLegend.size(); ++g)
        LabelAddProductLegend[g] = addLine(groupLabelName("LabelAddProductLegend", g),
                                           groupLabelName("LabelAddProductLegendSmall", g), {}, {},
                                           {}, &LabelAddProductLegendSmall[g]);
    // Lines that depend on the list's data stay hidden until their setter shows them.
    for (QLabel *l : {LabelCustNoLegend, LabelOutdatedProductLegend})
        showLine(l, false);
    for (QLabel *l : LabelAddProductLegend)
        showLine(l, false);

    // The panel's own filter catches clicks on its frame margin; the viewport filter catches
    // clicks on the list.
    PanelHintColorCodes->installEventFilter(this);
    m_list->viewport()->installEventFilter(this);
    PanelHintColorCodes->hide();
    relayout();
}

// Returns the label and hands the swatch back through the out-parameter; both share one
// fixed-height line widget, which showLine hides or shows.
QLabel *ColourLegend::addLine(const QString &name, const QString &swatchName, const QString &text,
                              const QColor &back, const QColor &mark, QLabel **swatch)
{
    auto *line = new QWidget(PanelHintColorCodes);
    line->setFixedHeight(kLineHeight);
    auto *h = new QHBoxLayout(line);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    *swatch = new QLabel(line);
    (*swatch)->setObjectName(swatchName);
    (*swatch)->setFixedWidth(kSwatchWidth);
    paintBackground(*swatch, mark);
    auto *label = new QLabel(text, line);
    label->setObjectName(name);
    paintBackground(label, back);
    h->addWidget(*swatch);
    h->addWidget(label, 1);
    PanelHintColorCodes->layout()->addWidget(line);
    // A click anywhere on the legend closes it.
    for (QWidget *w : {line, static_cast<QWidget *>(*swatch), static_cast<QWidget *>(label)})
        w->installEventFilter(this);
    return label;
}

void ColourLegend::showLine(QLabel *label, bool shown)
{
    // The whole line widget is hidden, not the label alone, because relayout counts only the
    // visible direct children of the panel.
    label->parentWidget()->setVisible(shown);
}

void ColourLegend::setAddOnData(const AddOn::Data &data)
{
    // The customer line is shown only while the add-on data carries search keys.
    const bool keys = data.searchKeys.has_value();
    showLine(LabelCustNoLegend, keys);
    if (keys) {
        LabelCustNoLegend->setText(u' ' + data.searchKeys->AdditionalSearchDescription);
        paintBackground(LabelCustNoLegend, AddOn::toColor(data.searchKeys->BackColor));
        paintBackground(LabelCustNoLegendSmall, AddOn::toColor(data.searchKeys->Color));
    }
    for (std::size_t g = 0; g < LabelAddProductLegend.size(); ++g) {
        // The first group always has a line while there are additional products; the others
        // only when the file names them.
        const bool shown = data.products && (g == 0 || !data.products->Description[g].isEmpty());
        showLine(LabelAddProductLegend[g], shown);
        if (!shown)
            continue;
        LabelAddProductLegend[g]->setText(u' ' + data.products->Description[g]);
        paintBackground(LabelAddProductLegend[g], AddOn::toColor(data.products->ColorFont[g]));
        paintBackground(LabelAddProductLegendSmall[g], AddOn::toColor(data.products->ColorBack[g]));
    }
    relayout();
}

void ColourLegend::setOutdatedShown(bool shown)
{
    showLine(LabelOutdatedProductLegend, shown);
    relayout();
}

void ColourLegend::relayout()
{
    // Lines are 22 pixels high; in an area too low for all of them they close up to their
    // text's height, so that the last line is not cut off.
    QList<QWidget *> shown;
    // textHeight is the tallest font height plus 2 over all visible labels.
    int textHeight = 0;
    for (QWidget *line :
         PanelHintColorCodes->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (!line->isHidden()) {
            shown << line;
            for (const QLabel *l : line->findChildren<QLabel *>())
                textHeight = std::max(textHeight, l->fontMetrics().height() + 2);
        }
    const QMargins m =
        PanelHintColorCodes->contentsMargins() + PanelHintColorCodes->layout()->contentsMargins();
    const int room = m_area->height() - m.top() - m.bottom();
    // Worked example: room 100 with 6 lines gives 16; with textHeight 17, the clamp raises it to
    // 17, so lines never shrink below their text. Room 200 gives 33, which is capped at 22. Taking
    // min with kLineHeight keeps the clamp's lower bound from passing its upper one.
    const int lineHeight =
        shown.isEmpty()
            ? kLineHeight
            : std::clamp(room / int(shown.size()), std::min(textHeight, kLineHeight), kLineHeight);
    for (QWidget *line : std::as_const(shown))
        line->setFixedHeight(lineHeight);
    // Activating the layout first lets sizeHint report the new fixed heights before the resize.
    PanelHintColorCodes->layout()->activate();
    PanelHintColorCodes->resize(kWidth, PanelHintColorCodes->sizeHint().height());
}

void ColourLegend::floatOver(QWidget *area)
{
    // Only an ancestor of the host, and a different one from the current area, is taken; anything
    // else leaves the legend where it is.
    if (!area || area == m_area || !area->isAncestorOf(m_host))
        return;
    // setParent hides a widget, so the visibility from before the move is restored afterwards.
    const bool shown = PanelHintColorCodes->isVisible();
    PanelHintColorCodes->setParent(area);
    m_area = area;
    area->installEventFilter(this);
    PanelHintColorCodes->setVisible(shown);
    relayout();
}

void ColourLegend::showAt(int y)
{
    relayout();
    const int h = PanelHintColorCodes->height();
    // y comes in host coordinates and is turned into area coordinates here.
    const QPoint at = m_host->mapTo(m_area, QPoint(0, y));
    // Kept inside the area, so a click near its top or bottom still shows the whole legend.
    const int top = std::clamp(at.y() - h / 2, 0, std::max(0, m_area->height() - h));
    PanelHintColorCodes->move(at.x(), top);
    PanelHintColorCodes->raise();
    PanelHintColorCodes->show();
}

void ColourLegend::hide()
{
    PanelHintColorCodes->hide();
}

bool ColourLegend::eventFilter(QObject *watched, QEvent *event)
{
    // The window resized under an open legend: it stays whole where it was, as far as it fits.
    if (watched == m_area && event->type() == QEvent::Resize && PanelHintColorCodes->isVisible())
        showAt(m_host->mapFrom(m_area, PanelHintColorCodes->geometry().center()).y());
    // Only left-button releases open or close the legend; every other event passes on untouched.
    if (event->type() != QEvent::MouseButtonRelease ||
        static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
        return QObject::eventFilter(watched, event);
    if (watched == m_list->viewport()) {
        const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
        const QModelIndex index = m_list->indexAt(at);
        // A release over empty space (an invalid index) leaves the legend as it is.
        if (index.isValid() && index.column() == 0)
            showAt(m_list->viewport()->mapTo(m_host, at).y());
        else if (index.isValid())
            hide();
    } else {
        // A release on the panel, one of its lines, swatches or labels, or on the area itself,
        // closes the legend.
        hide();
    }
    // The event is never consumed, so the list still selects the clicked row.
    return QObject::eventFilter(watched, event);
}
