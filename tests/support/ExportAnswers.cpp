/*
 * Queues scripted answers for export dialogs. Each function pushes a callback onto the prompts'
 * dialog queue; when the dialog is shown, the callback fills its options or flag and returns the
 * button pressed.
 */
#include "ExportAnswers.h"

#include "ScriptedPrompts.h"
#include "partslist/ui/window/PartsListWindows.h"
#include "productinfo/ExportOptions.h"
#include "productinfo/ui/copy/ExportForms.h"

#include <algorithm>

void answerSpreadsheetOptions(ScriptedPrompts &prompts, const SpreadsheetOptions &choice)
{
    prompts.dialogs.push_back([choice](QDialog &dialog) {
        ExportOptions &o = static_cast<TExportForm &>(dialog).options();
        o.CB_Photo = choice.photo;
        o.CB_Drawing = choice.drawing;
        o.CB_Symbol = choice.symbol;
        o.CB_AsLinks = choice.asLinks;
        o.CBQRCodeTypeWanted = choice.qrType;
        o.CBQRCodePartNoWanted = choice.qrPartNo;
        o.CBMultiLine = choice.multiLine;
        o.CB_QuickData = choice.quickData;
        o.CB_QuickData_SingleCell = choice.quickDataSingleCell;
        o.CBQRCodeLinksWanted = choice.qrLinks;
        o.CBTypeLink = choice.typeLink;
        o.CBWithLineNumbers = choice.lineNumbers;
        o.CB_ColourCodes = choice.colourCodes;
        o.links = choice.links;
        // Clears any added language choice.
        o.addLanguage = {};
        // The chosen columns first, in their order, the others unchecked behind them.
        for (int wanted = 0; wanted < int(choice.columns.size()); ++wanted) {
            // Read afresh each round, because moveUp reorders the columns.
            const auto &columns = o.columns();
            const auto at = std::find_if(columns.begin(), columns.end(), [&](const auto &c) {
                return c.number == choice.columns[std::size_t(wanted)];
            });
            // Moves the wanted column up one place at a time to index wanted; column 7 found at
            // position 4 as the first choice takes moveUp at 4, 3, 2 and 1. Columns already placed
            // stay in front, since p never drops below wanted.
            for (int p = int(at - columns.begin()); p > wanted; --p)
                o.moveUp(p);
        }
        // Exactly the first choice.columns.size() positions end up checked.
        for (int p = 0; p < int(o.columns().size()); ++p)
            o.setColumnChecked(p, p < int(choice.columns.size()));
        return int(mrOk);
    });
}

void answerInstructions(ScriptedPrompts &prompts, bool ok)
{
    prompts.dialogs.push_back([ok](QDialog &dialog) {
        static_cast<TxQartoImportExport &>(dialog).OK_Pressed = ok;
        return ok ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
}
