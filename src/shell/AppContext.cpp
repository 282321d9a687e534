/*
 * Gives each context its own new parts-list state; destruction is defaulted here.
 */
#include "AppContext.h"

#include "SettingsStore.h"
#include "partslist/PartsListState.h"

AppContext::AppContext() : PartsList(std::make_unique<PartsListState>()) {}
AppContext::~AppContext() = default;
