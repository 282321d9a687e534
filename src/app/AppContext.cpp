/*
 * Builds the program-wide state: the constructor makes the parts-list state and both window
 * helpers, and every other owned member starts empty.
 */
#include "AppContext.h"

#include "foundation/CredentialStore.h"
#include "partslist/PartsListState.h"
#include "platform/WindowActivation.h"
#include "platform/WindowAttention.h"
#include "shell/Options.h"
#include "shell/SettingsStore.h"
#include "shell/StoredCredentials.h"

#include <QGuiApplication>

// The attention helper is made only on the xcb platform; elsewhere none() supplies the object.
AppContext::AppContext()
    : PartsList(std::make_unique<PartsListState>()),
      windowActivation(WindowActivation::createOnFirstUse()),
      windowAttention(QGuiApplication::platformName() == u"xcb"
                          ? WindowAttention::createOnFirstUse()
                          : WindowAttention::none())
{
}
// Defaulted here, where the owned types are complete, so the unique_ptr members can delete them.
AppContext::~AppContext() = default;
