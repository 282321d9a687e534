#pragma once

#include "PartsListRow.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

class PartsListStore;
class SettingsStore;

// The parts lists in the settings store: the ten names, the active tab and the ten lists, in
// stream form ("PartsListStream<n>") or, before the first save in that form, the older per-cell
// values that are read once.
namespace PartsListSettings {

struct DamagedList {
    int listNo = 0;
    QString error;
    QByteArray bytes; // the stored value as found, so that it can be kept aside; empty when the
                      // settings line itself was damaged
};

// Fills the store: names (default: namePrefix + " " + n), active tab and lists. A list whose
// stored value cannot be read stays empty, is marked unreadable in the store and is reported;
// the others load regardless.
std::vector<DamagedList> load(PartsListStore &lists, const SettingsStore &settings,
                              const QString &namePrefix);
// Writes names, active tab, "NewStylePartsList" and the streams; an unreadable list that is still
// empty keeps its stored value.
void save(const PartsListStore &lists, SettingsStore &settings);

// Every list that has rows, as ".OV+" files in folder, for when the settings cannot be saved.
// Files are named after the lists and never replace an existing file. The paths written; on a
// failure error holds the system's reason and the lists after it are not written.
struct ListFiles {
    QStringList written;
    QString error;
};
ListFiles saveListsToFolder(const PartsListStore &lists, const QString &folder);

// List listNo in the older per-cell form.
std::vector<PartsListRow> readOlderForm(const SettingsStore &settings, int listNo,
                                        const AddInfoLookup &lookup);

} // namespace PartsListSettings
