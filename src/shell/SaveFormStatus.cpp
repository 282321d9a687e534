/*
 * Writes the closing state inside one store batch, in a fixed order. The parts lists come first,
 * then the option steps up to the last state, then the credentials, then the remaining option
 * steps, and the search history last when there is one.
 */
#include "SaveFormStatus.h"

#include "Options.h"
#include "SettingsStore.h"
#include "StoredCredentials.h"

void SaveFormStatus(SettingsStore &store, const Options &options, const SaveFormParts &parts)
{
    using Step = Options::SaveStep;
    SettingsStore::Batch batch(store);
    parts.partsLists.writeStatus(store);
    // The credentials must fall between LastState and Range, so the option steps are split into
    // two loops around them.
    for (Step step : {Step::PartsListWindow, Step::FunctionKeys, Step::ColumnOrder,
                      Step::ExportDialog, Step::LastState})
        options.write(store, step);
    parts.credentials.save(store);
    for (Step step :
         {Step::Range, Step::Geometry, Step::Menus, Step::Dialog, Step::Modes, Step::MultiCopy})
        options.write(store, step);
    if (parts.history)
        parts.history->writeStatus(store);
}
