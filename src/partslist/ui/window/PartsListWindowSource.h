#pragma once

class TExportForm;
class TPartListForm;
class TPartsListEditForm;
class TPartsListFormDeleteAllItems;
class TQuickAddForm;
class TxQartoImportExport;

// The parts-list window and its dialogs. They are made after the main window shows and freed at
// the end, so the controllers ask for them each time they need one; null while a window does not
// exist.
class PartsListWindowSource {
public:
    virtual ~PartsListWindowSource() = default;
    virtual TPartListForm *listWindow() const = 0;
    virtual TQuickAddForm *quickAddWindow() const = 0;
    virtual TPartsListEditForm *editWindow() const = 0;
    virtual TPartsListFormDeleteAllItems *deleteAllWindow() const = 0;
    // The export options, shown before each spreadsheet export and each full copy.
    virtual TExportForm *optionsDialog() const = 0;
    // The steps to take in the order platform's basket.
    virtual TxQartoImportExport *instructionsDialog() const = 0;
};
