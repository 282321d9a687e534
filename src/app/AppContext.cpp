#include "AppContext.h"

#include "foundation/CredentialStore.h"
#include "partslist/PartsListState.h"
#include "platform/WindowActivation.h"
#include "shell/Options.h"
#include "shell/SettingsStore.h"
#include "shell/StoredCredentials.h"

AppContext::AppContext()
    : PartsList(std::make_unique<PartsListState>()),
      windowActivation(WindowActivation::createOnFirstUse())
{
}
AppContext::~AppContext() = default;
