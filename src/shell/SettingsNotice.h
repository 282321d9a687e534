#pragma once

#include <QString>

class SettingsStore;
class StoredCredentials;

// What the user is told once at start about settings that could not be read: the file that could
// not be read at all (and why), the values whose lines were damaged (their names, never their
// contents) with the place of the kept copy, and a stored login that could not be deciphered.
namespace SettingsNotice {

// Empty when everything was read.
QString startText(const SettingsStore &store, const StoredCredentials &credentials);

} // namespace SettingsNotice
