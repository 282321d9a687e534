#pragma once

#include "productinfo/CadParameters.h"
#include "productinfo/Documents.h"

#include <QObject>

#include <functional>

class ActionRegistry;
class ProductInfoPanel;
class QMainWindow;
class QWidget;
struct InputState;

// The data-sheet and documentation buttons: a document that is in the local packs is extracted
// into the private folder and opened with the desktop's handler; otherwise the web page or the
// documents the catalogue service names are opened. The document-list request is sent once per
// click, a click while it waits is ignored, and its answer (and a second document's delayed
// opening) is dropped when another product was shown meanwhile.
class DocumentsController : public QObject {
    Q_OBJECT
public:
    DocumentsController(QMainWindow &window, ProductInfoPanel &panel, CatalogueService &service,
                        const InputState &input);

    static DocumentsController *of(QObject &window);

    // Found at the first activation in the program's data folder.
    void setPacks(const LocalPacks &packs) { m_packs = packs; }
    const LocalPacks &packs() const { return m_packs; }
    // Messages of the buttons (caption, text); default: a warning box.
    std::function<void(const QString &, const QString &)> warn;
    int secondDocumentDelayMs = 1500;
    // The save dialog: the chosen file, or empty when the user cancelled.
    std::function<QString(const QString &proposed, const QString &filter)> chooseFile;
    // The outcome of a download (caption, text); default: an information or warning box.
    std::function<void(bool ok, const QString &)> downloadDone;

    void BtnDataSheetClick();
    void BtnDocumentationClick();
    // The function-key codes of the two buttons.
    void registerActions(ActionRegistry &actions);
    // The configurable valve's reference is worked out at the click, for the ID code shown then.
    void BtnRelDataSheetClick();
    // The reference box before the valve's sheet opens (caption, text); default: a message box.
    std::function<void(const QString &, const QString &)> inform;
    void DownloadDatasheetClick();
    void DownloadRelDatasheetClick();
    void productChanged() { ++m_generation; m_waiting = false; }
    bool isWaiting() const { return m_waiting; }

Q_SIGNALS:
    // A document or page was handed to the desktop or browser (for the tests and the status).
    void opened(const QString &what);

private:
    // Extracts the member and opens it; false when the pack does not hold it.
    bool openFromPack(const QString &pack, const QString &member);
    void openLink(const char *labelName, const QString &link = {});
    QString shownText(const char *name) const;
    // Downloads into file on a 200 answer only; an existing file stays as it was otherwise.
    void download(const QString &link, QString file);
    // Runs then with IsNPC_and_Checked of the shown product, unless another product is shown
    // by the time the service answers.
    void whenConfigurationKnown(const QString &partNo, const QString &id1,
                                std::function<void(bool)> then);

    CatalogueService &m_service;
    QMainWindow &m_window;
    ProductInfoPanel &m_panel;
    DocumentListQuery m_documents;
    CadParameterQuery m_configurations;
    const InputState &m_input;
    LocalPacks m_packs;
    bool m_waiting = false;
    quint64 m_generation = 0;
};
