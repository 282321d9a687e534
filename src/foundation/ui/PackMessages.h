#pragma once

#include "foundation/PackArchive.h"

class UserPrompts;

// Tells the user that a pack of the release cannot be read ("Error reading file", no caption,
// an exclamation mark). Once per pack and run: a damaged picture pack would otherwise ask again
// for every product shown. The box does not block; the program goes on without that pack.
// Other failures say nothing here. Returns whether a message was shown.
bool reportPackError(UserPrompts &prompts, const QString &packFile, PackError error);
