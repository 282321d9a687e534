#pragma once

#include "foundation/ui/WaitCursor.h"
#include "productinfo/ui/panel/IdCodeFields.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class ActionRegistry;
class CatalogueView;
class Options;
class ProductInfoPanel;
class WindowActivation;
class QAction;
class QMenu;
class QToolBar;
class QToolButton;
class UserPrompts;
class SettingsStore;
class QWidget;
class StoredCredentials;

// The engineering menu (`PopupMenu_Engineering`) and the outside tools of the main window: web
// tools open in the chosen browser, local tools start as programs by their absolute path with an
// argument vector (no shell), the EPLAN client gets its password in its own environment only,
// and the SAP shortcut program starts only where one is configured or on the search path. In the
// staff mode the in-house tools menu (`PopupMenuKavroTools`) opens from `ImageUlvex`.
class EngineeringController : public QObject {
    Q_OBJECT
public:
    // Absolute paths of the local tools; empty when not installed.
    struct Tools {
        QString pradix, glidemark, dralmon, suctra, quelt, quorra;
        QString mirdo;        // the 3D design tool's part-data manager
        QString mirdoVersion; // a release beginning with "9" is not started
        QString eplanClient;  // EplanDataPortal/EplanDataPortalExtern in the program folder

        // From the user's settings ("xQarto/App/BinDirectory", "Dralmon/BinDirectory",
        // "Quelt-Check/Bin", "Stovanel/Bin", "Mirdo3D/Version", "Mirdo3D/<version>/InstallDir");
        // only files that exist are kept. The 3D design tool installed for all users is read from
        // the machine file (sections "[Mirdo3D]" and "[Mirdo3D/<version>]") when the user's
        // settings name none.
        static Tools locate(const SettingsStore *user, const QString &exeDir,
                            const QString &machineFile);
    };
    // The in-house servers and the SAP connection. Settings of the store ("InHouse/<name>",
    // "SAP/<name>"), read once, never written: the defaults are placeholders until an
    // administrator enters the real addresses.
    struct InHouse {
        QString sapShortcut; // the SAP GUI shortcut program; empty: "sapshcut" on the search path
        QString sapTransaction = QStringLiteral("QXR41");
        QString sapSystemId = QStringLiteral("QXR");
        QString sapSncName = QStringLiteral("p:CN=QXR, O=Kavro");
        QString anr = QStringLiteral("https://anr.intra.kavro.com");
        QString flowrate = QStringLiteral("https://flowrate.intra.kavro.com");
        QString servoPneumatics = QStringLiteral("https://servopneumatics.intra.kavro.com");
        QString airSpring = QStringLiteral("https://airspring.intra.kavro.com");
        QString crossReference = QStringLiteral("https://launchpad.intra.kavro.com");
        QString feedbackPage = QStringLiteral("https://orvanta.intra.kavro.com/");
        QString feedbackMail = QStringLiteral("orvanta.support@kavro.com");

        static InHouse read(const SettingsStore *user);
    };
    // What an entry does: start `program` with `arguments`, or open `link`.
    struct Action {
        QString program;
        QStringList arguments;
        QString link;
    };

    // credentials: the EPLAN login, read when it is asked for and written when it was entered.
    // windows: confirms the SAP transaction's first screen with Return once it had time to open.
    // toolsBar: the product finder's bar, which the menu's drop-down joins; cadMultiMenu: the
    // multi-selection CAD menu, which takes the EPLAN entries; encipherMenu: opens from the staff
    // tools button with the right mouse button; prompts: the login and the failures.
    EngineeringController(QWidget &window, ProductInfoPanel &panel, const IdCodeFields &fields,
                          QToolBar &toolsBar, QMenu &cadMultiMenu, QMenu &encipherMenu,
                          CatalogueView &catalogue, const Options &options,
                          StoredCredentials &credentials, Tools tools, InHouse inHouse,
                          WindowActivation &windows, UserPrompts &prompts);

    // Tests put a recorder in place of the desktop's windows.
    void replaceWindowActivation(WindowActivation &windows) { m_windows = &windows; }

    // Also shows or hides the EPLAN entries.
    void setTools(Tools tools);
    void setInHouse(InHouse inHouse) { m_inHouse = std::move(inHouse); }
    QMenu *menu() const { return m_menu; }
    QMenu *PopupMenuKavroTools = nullptr;

    // The action of the entry with this tag (1 to 28); nothing for unknown tags.
    std::optional<Action> action(int tag) const;
    void Engineering_Click(int tag);
    // Starts the EPLAN client; `parts` are part numbers each followed by ";".
    void AddToEPLAN(const QString &method, const QString &parts, bool openFolder);
    void BtnEplanBasketClick()
    {
        AddToEPLAN(QStringLiteral("AddToBasket"), selectedParts(), false);
    }
    void BtnEplanDXFClick() { AddToEPLAN(QStringLiteral("GetDXF"), selectedParts(), true); }
    // Opens the shown product's page of the EPLAN data portal (`LnkLabelEPLAN`).
    void EPLANDataPortal1Click();
    // The entries the product list's EPLAN submenu offers: the portal, then the client's.
    const QList<QAction *> &listEntries() const { return m_listEntries; }
    void ImageSAPClick();
    // The SAP start of the function keys and Return (code 4).
    void registerActions(ActionRegistry &actions);
    // The SAP shortcut program's arguments for a part number.
    QStringList sapArguments(const QString &partNo) const;
    void ButtonFeedbackClick();
    // Mouse up on `ImageUlvex`: the encipher menu with the right button, else the tools menu.
    void ImageUlvexMouseUp(Qt::MouseButton button, const QPoint &globalPos);
    void PopupMenuKavroToolsPopup();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Asks for the EPLAN login, filled with the stored one; nothing on cancel.
    std::optional<std::pair<QString, QString>> askCredentials(const QString &user,
                                                              const QString &password);
    // A failure, in a warning box captioned "Error".
    void warn(const QString &text);
    void buildMenu();
    void buildStaffTools();
    // Opens an address through the hidden label `Engineering` under the hourglass cursor.
    void openEngineeringLink(const QString &link);
    QString typeUpToDash() const;
    QString selectedParts() const;

    QWidget &m_window;
    ProductInfoPanel &m_panel;
    CatalogueView &m_catalogue;
    const Options &m_options;
    StoredCredentials &m_credentials;
    Tools m_tools;
    InHouse m_inHouse;
    WindowActivation *m_windows;
    // The hourglass while SAP's first screen is given time to open, until Return is sent.
    std::unique_ptr<WaitCursor> m_sapWait;
    UserPrompts &m_prompts;
    const IdCodeFields m_fields;
    QMenu &m_encipherMenu;
    QMenu *m_menu = nullptr;
    QAction *m_anr = nullptr;
    // The entries that need the EPLAN client.
    std::vector<QAction *> m_eplanEntries;
    QList<QAction *> m_listEntries;
};
