#pragma once

#include "catalogue/AddOnFiles.h"

#include <QString>

class TMainForm;

// The demo add-on folder with every enciphered form (data/addon/enciphered, with its trailing
// slash). The demo folder users see (data/addon/demo) holds the same values in plain text.
QString demoAddOnFolder();

// Copies the demo folder's files into `folder` (an existing, private folder), writable, for a test
// that changes them; returns `folder` with a trailing slash, or an empty text when a copy failed.
QString copyDemoAddOnFolder(const QString &folder);

// The user and domain numbers the demo folder's enciphered files were made with.
AddOn::Keys demoAddOnKeys(bool staffMode = false);

// Points the main window at the demo folder with those numbers; before its first activation.
void useDemoAddOnFolder(TMainForm &form);
