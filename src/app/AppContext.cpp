#include "AppContext.h"

#include "partslist/PartsListState.h"
#include "shell/SettingsStore.h"

AppContext::AppContext() : PartsList(std::make_unique<PartsListState>()) {}
AppContext::~AppContext() = default;
