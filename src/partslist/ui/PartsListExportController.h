#pragma once

#include "partslist/ListRuns.h"
#include "partslist/SpreadsheetExport.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class CatalogueService;
class CatalogueView;
class ClipboardAccess;
class InterfaceLanguage;
class PictureLoader;
class ProductLookup;
class QAction;
class QLabel;
class QMainWindow;
class QMenu;
class QPushButton;
class QWidget;
class SettingsStore;
class TPartListForm;
class WebClient;
struct PartsListState;

// What the export commands reach outside the parts lists.
struct PartsListExportServices {
    const SettingsStore *store = nullptr; // the export options
    InterfaceLanguage *language = nullptr;
    std::function<TPartListForm *()> listWindow;
    // The catalogue service (delivery dates), configured by the search input.
    std::function<CatalogueService *()> catalogueService;
    std::function<WebClient *()> web;
    // The picture loader of the main window's pictures, once they are set up.
    std::function<PictureLoader *()> pictures;
    QString FolderLocation;
    // Neighbours still to come elsewhere: the QR encoder and the top features. Without them QR
    // cells and quick data stay empty.
    std::function<QImage(const QString &)> qrCode;
    std::function<QList<QPair<QString, QString>>(const QString &partNo)> topFeatures;
    // The outside programs of the circuit-diagram and CAD-basket hand-overs; empty: not found.
    std::function<QString()> schemlinProgram;
    std::function<QString()> cadBasketProgram;
    // Opens a web address in the browser chosen in the settings.
    std::function<void(const QString &link)> openLink;
};

// The parts-list window's exports and long runs: the spreadsheet, the ordering-system file, the
// circuit-diagram list, the CAD basket, the basket page, the platform exchange, delivery dates and
// the mass download, with a progress panel and Cancel. The commands of the list wait while a run
// goes on.
class PartsListExportController : public QObject {
    Q_OBJECT
public:
    PartsListExportController(QMainWindow &window, PartsListState &state, CatalogueView &catalogue,
                              PartsListExportServices services);
    ~PartsListExportController() override;

    static PartsListExportController *of(QObject &window);

    // Puts the commands and the progress panel into the parts-list window (once).
    void installInto(TPartListForm &form);

    void ExcelRunClick();
    void SAPXLS_ExportClick();
    void Add2SchemlinClick();
    // The hand-over to the given edition of the circuit-diagram program.
    void Add2Schemlin(const QString &program);
    void CADBasketClick();
    void ImageBasketClick();
    void Export_To_xQartoClick();
    void Import_From_xQartoClick();
    void ButtonDeliveryDatePartsListClick();
    void MassDownloadClick(int tag);
    void ButtonCancelClick();
    void CompareClick();
    void BtnSPCCompareClick();

    // The options of the spreadsheet export as stored by the export options dialog.
    static SpreadsheetOptions storedOptions(const SettingsStore *store);

    ListRuns &runs() { return m_runs; }

    // Seams for tests: the file dialogs, message boxes and the clipboard.
    std::function<std::optional<SpreadsheetOptions>()> askOptions;
    std::function<QString(const QString &filter, const QString &proposed)> askSaveFile;
    std::function<QString()> askFolder;
    std::function<void(const QString &title, const QString &text)> showMessage;
    // The steps to take in the platform's basket; for the import, true when the user pressed OK.
    std::function<bool(bool import)> showInstructions;
    std::function<QString()> clipboardText;
    void setClipboardAccess(std::unique_ptr<ClipboardAccess> access);

    // The file the last spreadsheet export wrote.
    QString lastSpreadsheet() const { return m_lastSpreadsheet; }

private:
    PartsListModel *activeModel() const;
    std::vector<PartsListRow> selectedRows() const;
    QString activeListName() const;
    SpreadsheetTexts spreadsheetTexts() const;
    QString mainText(const char *objectName, bool hint, const QString &fallback) const;
    QString writeHandOver(const QByteArray &bytes, const QString &suffix);
    QString text(int line, const char *fallback) const;
    void setRunning(bool running);
    void onProgress(int done, int total);

    QMainWindow &m_window;
    PartsListState &m_state;
    PartsListExportServices m_services;
    std::shared_ptr<const ProductLookup> m_lookup;
    std::unique_ptr<ClipboardAccess> m_clipboard;
    ListRuns m_runs;
    QPointer<TPartListForm> m_form;
    std::vector<QPointer<QObject>> m_commands; // disabled while a run goes on
    QWidget *PanelQuickAddInProgress = nullptr;
    QLabel *QuickAddInProgessHeader = nullptr;
    QLabel *QuickAddinProgressNoOfItemsProcessed = nullptr;
    QPushButton *ButtonCancel = nullptr;
    QAction *ButtonDeliveryDatePartsList = nullptr;
    QString m_lastSpreadsheet;
    QString m_downloadFolder; // shown when the download ends
};
