#pragma once

class Options;
class SettingsStore;
class StoredCredentials;

// A part of the program state that writes its own values at close (the parts lists, the search
// history).
class StatusWriter {
public:
    virtual ~StatusWriter() = default;
    virtual void writeStatus(SettingsStore &store) = 0;
};

// Everything the close writes besides the options.
struct SaveFormParts {
    StatusWriter &partsLists; // names, active tab, lists, window bounds
    StatusWriter *history;    // written last; null while the program keeps no search history
    StoredCredentials &credentials;
};

// The whole state at close, in one batch (one write of the file): parts lists, function keys,
// column order, export options, last state, credentials, range, geometry, menu options, dialog
// options, modes and widths, copy options, and the search history last.
void SaveFormStatus(SettingsStore &store, const Options &options, const SaveFormParts &parts);
