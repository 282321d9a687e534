#include "AppContext.h"

#include "SettingsStore.h"

AppContext::AppContext() = default;
AppContext::~AppContext() = default;
