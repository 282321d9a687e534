#include "BottomBar.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QStatusBar>
#include <QToolButton>

#include <algorithm>

namespace {
// The least height a layout gives `w`, whether or not it shows.
int leastHeight(const QWidget &w)
{
    const QSizePolicy::Policy policy = w.sizePolicy().verticalPolicy();
    int h = 0;
    if (policy != QSizePolicy::Ignored)
        h = (policy & QSizePolicy::ShrinkFlag)
                ? w.minimumSizeHint().height()
                : std::max(w.sizeHint().height(), w.minimumSizeHint().height());
    h = std::min(h, w.maximumHeight());
    return w.minimumHeight() > 0 ? w.minimumHeight() : std::max(0, h);
}
} // namespace

BottomBar::BottomBar(QStatusBar &statusBar, const Controls &controls)
    : QWidget(&statusBar), m_controls(controls)
{
    setObjectName(QStringLiteral("BottomBar"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // Each control is added once: taking a widget out of a bar and putting it back hides it and,
    // in Qt's bar, others too. A control hidden on purpose stays hidden.
    row->addWidget(&controls.language);
    for (QToolButton *button : controls.quickStart)
        row->addWidget(button);
    row->addWidget(&controls.country);
    row->addWidget(&controls.customerNumbers);
    // The gap and the zoom panel share the spare width, the zoom's caption at the panel's left,
    // as when the status bar placed the zoom itself.
    row->addStretch(0);
    row->addWidget(&controls.zoom);
}

BottomBar &BottomBar::build(QStatusBar &statusBar, const Controls &controls)
{
    auto *bar = new BottomBar(statusBar, controls);
    statusBar.addWidget(bar, 1);
    return *bar;
}

QSize BottomBar::minimumSizeHint() const
{
    QSize size = QWidget::minimumSizeHint();
    int h =
        std::max({size.height(), leastHeight(m_controls.language), leastHeight(m_controls.country),
                  leastHeight(m_controls.customerNumbers), leastHeight(m_controls.zoom)});
    for (const QToolButton *button : m_controls.quickStart)
        if (button)
            h = std::max(h, leastHeight(*button));
    size.setHeight(h);
    return size;
}
