#pragma once

#include "PartsListDocking.h"
#include "PartsListStore.h"

// The parts-list side of the program's run-time state.
struct PartsListState {
    PartsListStore lists;
    bool NewStylePartsList = false;
    bool FirstTimeOpenClipBoardStrings = false; // set while the lists load at start-up
    bool loaded = false;                        // the start-up load has finished
    bool isPartsListVisible = false;
    PartsListDock dock = PartsListDock::Integrated;
};
