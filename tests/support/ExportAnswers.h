#pragma once

#include "partslist/SpreadsheetExport.h"

class ScriptedPrompts;

// Answers the next export options dialog with these spreadsheet choices (OK pressed).
void answerSpreadsheetOptions(ScriptedPrompts &prompts, const SpreadsheetOptions &choice);
// Answers the next order-platform instructions with OK (or closes them).
void answerInstructions(ScriptedPrompts &prompts, bool ok);
