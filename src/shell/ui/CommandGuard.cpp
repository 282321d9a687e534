#include "CommandGuard.h"

#include <QAction>
#include <QWidget>

bool commandEnabled(const QObject *control)
{
    if (const auto *action = qobject_cast<const QAction *>(control))
        return action->isEnabled() && action->isVisible();
    if (const auto *widget = qobject_cast<const QWidget *>(control))
        return widget->isEnabled();
    return false;
}

ActionRegistry::Handler whenEnabled(std::function<const QObject *()> control,
                                    std::function<void()> command)
{
    return [control = std::move(control), command = std::move(command)](int) {
        if (commandEnabled(control()))
            command();
    };
}
