#pragma once

class QObject;

// Shows the entries that only the maker's staff may use (staff mode) and hides them from everyone
// else: menu items and controls found by object name anywhere below `window`. The one place that
// knows which entries these are; call it again for parts built later.
void applyStaffMode(QObject &window, bool staff);
