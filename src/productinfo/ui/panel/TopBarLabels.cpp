#include "productinfo/ui/panel/TopBarLabels.h"

#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QStyle>

#include <algorithm>

namespace {
constexpr int kRowGap = 2;
} // namespace

TopBarLabels::TopBarLabels(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PanelTopLabels"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void TopBarLabels::place(QLabel *label, int row, int column)
{
    label->setParent(this);
    label->installEventFilter(this);
    m_places.push_back({label, row, column});
    arrange();
}

int TopBarLabels::rowHeight() const
{
    int h = fontMetrics().height();
    for (const Place &p : m_places)
        if (p.label)
            h = std::max(h, p.label->sizeHint().height());
    return h;
}

QSize TopBarLabels::sizeHint() const
{
    int columns = 0;
    for (const Place &p : m_places)
        if (p.label && !p.label->isHidden())
            columns = std::max(columns, p.column + 1);
    return {columns * kColumnWidth, 2 * rowHeight() + kRowGap};
}

QSize TopBarLabels::minimumSizeHint() const
{
    // A row too narrow for the bar folds it behind its tool bar's extension button, where the
    // user still reaches it, rather than cutting a label.
    return sizeHint();
}

bool TopBarLabels::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::LayoutRequest: // a label's text changed
        resized();
        break;
    case QEvent::Resize:
    case QEvent::LayoutDirectionChange:
    case QEvent::FontChange:
        arrange();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

bool TopBarLabels::eventFilter(QObject *watched, QEvent *event)
{
    // A label shown, hidden or given another text may change the bar's width.
    switch (event->type()) {
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
        resized();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void TopBarLabels::resized()
{
    updateGeometry();
    // A bar its tool bar folded away while it was empty tells nothing through updateGeometry():
    // the tool bar lays it out anew.
    if (QWidget *bar = parentWidget(); bar && bar->layout()) {
        bar->layout()->invalidate();
        bar->updateGeometry();
    }
    arrange();
}

void TopBarLabels::arrange()
{
    const int h = rowHeight();
    for (const Place &p : m_places) {
        if (!p.label)
            continue;
        // As wide as its text within its column: a link opens from its text only.
        const int w = std::min(p.label->sizeHint().width(), kColumnWidth - 3);
        const QRect r(p.column * kColumnWidth, p.row * (h + kRowGap), w, h);
        p.label->setGeometry(QStyle::visualRect(layoutDirection(), rect(), r));
    }
}
