#pragma once

#include <QString>

#include <functional>
#include <memory>

class ClipboardAccess;
class ExportRun;
class PartsListWindowSource;
class ProductInfoPanel;

// The active list to and from the local order platform's basket, through the clipboard, with the
// platform's steps shown first.
class PlatformExchangeCommand {
public:
    // panel: the detail panel, whose shown delivery date the imported rows take.
    PlatformExchangeCommand(ExportRun &run, const PartsListWindowSource &windows,
                            const ProductInfoPanel &panel);
    ~PlatformExchangeCommand();
    void Export_To_xQartoClick();
    void Import_From_xQartoClick();

    // Seams for tests: the clipboard.
    std::function<QString()> clipboardText;
    void setClipboardAccess(std::unique_ptr<ClipboardAccess> access);

private:
    // The steps to take in the platform's basket; for the import, true when the user pressed OK.
    bool showInstructions(bool import);

    ExportRun &m_run;
    const PartsListWindowSource &m_windows;
    const ProductInfoPanel &m_panel;
    std::unique_ptr<ClipboardAccess> m_clipboard;
};
