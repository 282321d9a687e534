#pragma once

#include <QString>

// The name of the user at work: the environment's USERNAME or USER where set, else the user
// database. Never carries a terminating null character.
QString GetUserFromWindows();
