#pragma once

#include "productinfo/CadParameters.h"
#include "productinfo/Documents.h"
#include "productinfo/ui/panel/IdCodeFields.h"

#include <QObject>

#include <functional>

class ActionRegistry;
class ProductInfoPanel;
class UserPrompts;
class WindowActivation;
class QMainWindow;
class QWidget;
class TLnkLabel;
struct InputState;

// The data-sheet and documentation buttons: a document that is in the local packs is extracted
// into the private folder and opened with the desktop's handler; otherwise the web page or the
// documents the catalogue service names are opened. A packed document that cannot be taken out
// or opened (typically one a reader holds open) brings that reader's window to the front
// instead, without a message. The document-list request is sent once per
// click, a click while it waits is ignored, and its answer (and a second document's delayed
// opening) is dropped when another product was shown meanwhile.
class DocumentsController : public QObject {
    Q_OBJECT
public:
    // activation: brings a reader that already shows a document to the front; prompts: the
    // messages of the buttons and the file a download is saved to.
    DocumentsController(QMainWindow &window, ProductInfoPanel &panel, const IdCodeFields &fields,
                        CatalogueService &service, const InputState &input,
                        WindowActivation &activation, UserPrompts &prompts);

    // Found at the first activation in the program's data folder.
    void setPacks(const LocalPacks &packs) { m_packs = packs; }
    const LocalPacks &packs() const { return m_packs; }
    int secondDocumentDelayMs = 1500;
    // Another way to reach the desktop's windows (a test's stand-in).
    void replaceWindowActivation(WindowActivation &activation) { m_activation = &activation; }

    void BtnDataSheetClick();
    void BtnDocumentationClick();
    // The function-key codes of the two buttons.
    void registerActions(ActionRegistry &actions);
    // The configurable valve's reference is worked out at the click, for the ID code shown then.
    void BtnRelDataSheetClick();
    void DownloadDatasheetClick();
    void DownloadRelDatasheetClick();
    void productChanged()
    {
        ++m_generation;
        m_waiting = false;
    }
    bool isWaiting() const { return m_waiting; }

Q_SIGNALS:
    // A document or page was handed to the desktop or browser (for the tests and the status).
    void opened(const QString &what);
    // A download ended: the file was written, or it failed (the user is told) and nothing was.
    void downloaded(bool ok, const QString &file);

private:
    // Extracts the member and opens it; when the file cannot be written or opened (a reader
    // holds it), the reader's window comes to the front instead. False when the pack cannot
    // give the member at all.
    bool openFromPack(const QString &pack, const QString &member);
    // Brings the window of a reader showing the member to the front; false when there is none.
    bool activateReader(const QString &member);
    void downloadEnded(bool ok, const QString &file);
    void openLink(TLnkLabel *label, const QString &link = {});
    QString shownText(const char *name) const;
    // The save dialog: the chosen file, or empty when the user cancelled.
    QString chooseFile(const QString &proposed, const QString &filter);
    void warn(const QString &caption, const QString &text);
    // Downloads into file on a 200 answer only; an existing file stays as it was otherwise.
    void download(const QString &link, QString file);
    // Runs then with IsNPC_and_Checked of the shown product, unless another product is shown
    // by the time the service answers.
    void whenConfigurationKnown(const QString &partNo, const QString &id1,
                                std::function<void(bool)> then);

    CatalogueService &m_service;
    QMainWindow &m_window;
    ProductInfoPanel &m_panel;
    const IdCodeFields m_fields;
    UserPrompts &m_prompts;
    DocumentListQuery m_documents;
    CadParameterQuery m_configurations;
    const InputState &m_input;
    WindowActivation *m_activation;
    LocalPacks m_packs;
    bool m_waiting = false;
    quint64 m_generation = 0;
};
