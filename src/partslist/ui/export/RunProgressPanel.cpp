/*
 * A centred progress overlay that serves one run at a time: take claims it, sets the header and a
 * done/total count, and raises it over its parent window. progress updates the count, and release
 * frees and hides the panel. A second take before release returns false and leaves the panel as it
 * is.
 */
#include "partslist/ui/export/RunProgressPanel.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

RunProgressPanel::RunProgressPanel(QWidget &window) : QWidget(&window)
{
    setObjectName(QStringLiteral("PanelQuickAddInProgress"));
    setToolTip(QStringLiteral("Note: there is no undo possible"));
    setFixedSize(426, 200);
    setAutoFillBackground(true);
    setAttribute(Qt::WA_StyledBackground); // a subclass paints its style sheet only when asked
    setStyleSheet(
        QStringLiteral("#PanelQuickAddInProgress { background: #F3F3F3; border: 1px solid gray }"));
    auto *panel = new QVBoxLayout(this);
    QuickAddInProgessHeader = new QLabel(this);
    QuickAddInProgessHeader->setObjectName(QStringLiteral("QuickAddInProgessHeader"));
    QuickAddinProgressNoOfItemsProcessed = new QLabel(this);
    QuickAddinProgressNoOfItemsProcessed->setObjectName(
        QStringLiteral("QuickAddinProgressNoOfItemsProcessed"));
    ButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    for (QLabel *l : {QuickAddInProgessHeader, QuickAddinProgressNoOfItemsProcessed})
        l->setAlignment(Qt::AlignCenter);
    panel->addWidget(QuickAddInProgessHeader);
    panel->addWidget(QuickAddinProgressNoOfItemsProcessed);
    panel->addWidget(ButtonCancel, 0, Qt::AlignCenter);
    // Stays hidden until take shows it.
    hide();
}

bool RunProgressPanel::take(const QString &header, int total)
{
    if (m_taken)
        return false;
    m_taken = true;
    QuickAddInProgessHeader->setText(header);
    progress(0, total);
    const QWidget *window = parentWidget();
    // Centred on the parent's size at each take. For a 1026x600 window, the 426x200 panel goes to
    // (300, 200). This needs the parent widget, which the constructor always sets.
    move((window->width() - width()) / 2, (window->height() - height()) / 2);
    show();
    raise();
    return true;
}

void RunProgressPanel::progress(int done, int total)
{
    QuickAddinProgressNoOfItemsProcessed->setText(QStringLiteral("%1/%2").arg(done).arg(total));
}

void RunProgressPanel::release()
{
    m_taken = false;
    hide();
}
