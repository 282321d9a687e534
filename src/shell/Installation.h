#pragma once

#include <QString>

#include <functional>

class SettingsStore;

namespace Installation {

// "2021.07": major, ".", minor with at least two digits.
QString formatVersion(int major, int minor);
// The running program's version as above (from the build).
QString programVersion();

// The id stored under "GUID"; empty when missing or "X".
QString storedInstallationId(const SettingsStore &store);
// A new id, for the caller to store: eight upper-case hex digits of a number below 2^28 - 1, so
// the first digit is "0". draw() gives the random number.
QString newInstallationId(const std::function<quint32()> &draw = {});

// "OrvantaPro" + version without its last two characters + "[" + abbreviation + "];" + id.
QString buildUserAgent(const QString &version, const QString &languageAbbrev, const QString &id);

} // namespace Installation
