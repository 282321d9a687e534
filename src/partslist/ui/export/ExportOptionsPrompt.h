#pragma once

#include "partslist/SpreadsheetExport.h"
#include "partslist/ui/PartsListCommands.h"

#include <QString>

#include <optional>

class ExportOptions;
class InterfaceLanguage;
class PartsListWindowSource;
class QWidget;
class SettingsStore;
class UserPrompts;

// The export options dialog in its two forms (the spreadsheet's, and the full copy's with Word and
// Outlook) and the hand-on of a finished copy. The dialog is the parts-list window's; without it,
// the spreadsheet takes the stored options.
class ExportOptionsPrompt {
public:
    // window: the main window, whose picture captions the dialog's boxes take.
    ExportOptionsPrompt(QWidget &window, const PartsListWindowSource &windows,
                        const SettingsStore &store, InterfaceLanguage &language,
                        UserPrompts &prompts);

    // The spreadsheet's options; nothing when cancelled. title: the spreadsheet command's hint
    // (null before the list window has the command).
    std::optional<SpreadsheetOptions> askSpreadsheet(const QString &title);
    // The choices of a full copy of rows rows, selected of them selected; nothing when cancelled.
    // copyCaption names the copy (the window title and the OK button).
    std::optional<FullCopyRequest> askFullCopy(int rows, int selected, const QString &copyCaption);
    // Opens a finished copy in a new document (destination 4) or mail (12).
    void handOnFullCopy(int destination, const QString &title, const QString &html,
                        const QString &text, bool withHeading);
    // The caption of the quick-data option, which the spreadsheet's header takes.
    std::optional<QString> quickDataCaption() const;

    // The options of the spreadsheet export as stored by the export options dialog.
    static SpreadsheetOptions storedOptions(const SettingsStore &store);
    // The spreadsheet options the export options dialog's choices stand for.
    static SpreadsheetOptions optionsFrom(const ExportOptions &options);

private:
    void placeOnListWindow(QWidget &dialog) const;
    QString caption(const char *objectName, const QString &fallback) const;
    QString text(int line, const char *fallback) const;

    QWidget &m_window;
    const PartsListWindowSource &m_windows;
    const SettingsStore &m_store;
    InterfaceLanguage &m_language;
    UserPrompts &m_prompts;
};
