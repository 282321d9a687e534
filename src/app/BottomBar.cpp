#include "BottomBar.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QStatusBar>
#include <QToolButton>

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
    row->addStretch(1);
    row->addWidget(&controls.zoom);
}

BottomBar &BottomBar::build(QStatusBar &statusBar, const Controls &controls)
{
    auto *bar = new BottomBar(statusBar, controls);
    statusBar.addWidget(bar, 1);
    return *bar;
}
