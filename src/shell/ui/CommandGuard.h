#pragma once

#include "shell/FunctionKeyActions.h"

#include <functional>

class QObject;

// A key runs a command only where a click on its control could: the control exists and is
// enabled (a menu item also visible). A widget's visibility is left to the caller, since a tool
// bar hides the buttons that do not fit.
bool commandEnabled(const QObject *control);

// A handler that runs `command` while the control that `control` finds when the key is pressed
// is enabled.
ActionRegistry::Handler whenEnabled(std::function<const QObject *()> control,
                                    std::function<void()> command);
