/*
 * Files each control once under its object name, in the order added.
 */
#include "productinfo/ui/panel/PanelStateTargets.h"

void PanelStateTargets::add(QObject &control)
{
    QList<QPointer<QObject>> &same = m_targets[control.objectName()];
    if (!same.contains(&control))
        same.push_back(&control);
}
