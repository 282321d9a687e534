#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

class CatalogueView;
class ProductInfoPanel;
class QMenu;
class SettingsStore;
class QWidget;

// The engineering menu (`PopupMenu_Engineering`) and the outside tools of the main window: web
// tools open in the chosen browser, local tools start as programs by their absolute path with an
// argument vector (no shell), the EPLAN client gets its password in its own environment only,
// and the SAP shortcut program, which has no Linux form, is reported as not available.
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
        // only files that exist are kept.
        static Tools locate(const SettingsStore *user, const QString &exeDir);
    };
    // What an entry does: start `program` with `arguments`, or open `link`.
    struct Action {
        QString program;
        QStringList arguments;
        QString link;
    };
    // The environment variable that carries the EPLAN password to the client.
    static constexpr const char *PasswordVariable = "EPLAN_PASSWORD";

    EngineeringController(QWidget &window, ProductInfoPanel &panel, CatalogueView &catalogue,
                          Tools tools);

    // Asks for the EPLAN login, filled with the stored one; nothing on cancel.
    std::function<std::optional<std::pair<QString, QString>>(const QString &user,
                                                             const QString &password)>
        askCredentials;
    std::function<void(const QString &user, const QString &password)> storeCredentials;
    QString eplanUser, eplanPassword;
    std::function<bool()> addProductsCrypted; // rows of kind "A" stay out of the EPLAN parts
    // Shows a failure; default: a warning box captioned "Error".
    std::function<void(const QString &)> warn;

    void setTools(Tools tools) { m_tools = std::move(tools); }
    QMenu *menu() const { return m_menu; }

    // The action of the entry with this tag (1 to 28); nothing for unknown tags.
    std::optional<Action> action(int tag) const;
    void Engineering_Click(int tag);
    // Starts the EPLAN client; `parts` are part numbers each followed by ";".
    void AddToEPLAN(const QString &method, const QString &parts, bool openFolder);
    void BtnEplanBasketClick() { AddToEPLAN(QStringLiteral("AddToBasket"), selectedParts(), false); }
    void BtnEplanDXFClick() { AddToEPLAN(QStringLiteral("GetDXF"), selectedParts(), true); }
    void ImageSAPClick();

private:
    void buildMenu();
    QString selectedParts() const;

    QWidget &m_window;
    ProductInfoPanel &m_panel;
    CatalogueView &m_catalogue;
    Tools m_tools;
    QMenu *m_menu = nullptr;
};
