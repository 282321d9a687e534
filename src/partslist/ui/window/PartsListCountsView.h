#pragma once

// What shows the lists' row counts (the tabs, the menu items and the main window's button); told
// whenever a command changed a count.
class PartsListCountsView {
public:
    virtual void UpdateNoOfItemsInPartsList() = 0;

protected:
    ~PartsListCountsView() = default;
};
