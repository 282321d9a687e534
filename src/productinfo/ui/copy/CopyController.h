#pragma once

#include "productinfo/ClipboardWriters.h"
#include "productinfo/CopyCommands.h"

#include <QObject>
#include <QPointer>

#include <array>
#include <memory>
#include <optional>

class ActionRegistry;
class CatalogueView;
class ClipboardAccess;
class ClipboardMonitorController;
class ConfigurationController;
class InterfaceLanguage;
class Options;
class PicturePanels;
class ProductInfoPanel;
class QAction;
class QMenu;
class QToolButton;
class QWidget;
class TLnkLabel;
class TQRBarcode;
class UserPrompts;
struct ProductInfoFlags;
namespace OfficeHandOver {
struct SubjectInput;
}

// The copy menus of the panel's labels and of the quick data sheet.
struct PanelCopyMenus {
    QMenu *partNo = nullptr;          // PopupMenuCopyPartNo
    QMenu *typeCode = nullptr;        // PopupMenuCopyTypeCode
    QMenu *description = nullptr;     // PopupMenuCopyDescription
    std::array<QMenu *, 9> addInfo{}; // PopupMenuCopyAddInfo, PopupMenuCopyAddInfo2 to 9
    QMenu *quickData = nullptr;       // PopupMenuCopyQuickDataSheet
    // The part-number items of the four alternatives in addInfo[3] (MenuItemCopyPNAlternative1
    // to 4), whose captions and visibility follow the shown alternatives.
    std::array<QAction *, 4> alternativePartNo{};
};

// Gives the main window its clipboard writer and its one-click copy commands, builds the link
// and copy menus of the detail panel and carries out the clipboard monitor's copy-back actions.
// One per main window, built after the detail panel and the configuration check. It is the copy
// commands' source: they read the panel's state and controls and the input fields, and start the
// browsers and the mail program through it.
class CopyController : public QObject, public CopySource {
    Q_OBJECT
public:
    // options: the settings dialog's choices ("TRS Copy"); searchButton: the button beside the
    // first input field, which offers the ID-code copies on its arrow.
    CopyController(QWidget &window, InterfaceLanguage *language, ProductInfoPanel &panel,
                   QToolButton &searchButton, const ProductInfoFlags &flags,
                   ClipboardMonitorController &clipboard, CatalogueView &catalogue,
                   const ConfigurationController &configuration, const Options &options,
                   UserPrompts &prompts);
    ~CopyController() override;

    ClipboardWriter &writer() { return *m_writer; }
    const PanelCopyMenus &copyMenus() const { return m_copyMenus; }
    CopyCommands &commands() { return *m_commands; }
    // The copy command of a label menu's item, by the item's object name.
    static std::optional<std::pair<TextCommand, int>> commandOfItem(QStringView item);
    // Tests put a fake clipboard here.
    void setClipboardAccess(std::unique_ptr<ClipboardAccess> access);

    // The menu of one link: "&Copy", "Outlook", "FF", "CH", "IE", "ED" and the plain link, each
    // item named as the detail panel names it and carrying its action as image index.
    QMenu *buildLinkMenu(LinkKind kind, QWidget *parent);
    // The copy menu of a panel label by its name ("PopupMenuCopyPartNo", "PopupMenuCopyTypeCode",
    // "PopupMenuCopyDescription", "PopupMenuSearch", "PopupMenuCopyAddInfo" to
    // "PopupMenuCopyAddInfo9", "PopupMenuCopyQuickDataSheet"): the items carry their names and
    // copy their layouts; the detail panel sets the captions as the menu opens. Null for other
    // names.
    QMenu *buildCopyMenu(const QString &menuName, QWidget *parent);
    // Double click on a label copies its caption.
    void copyOnDoubleClick(QWidget *label);
    // The pictures, built at the first activation: their copies, and the address items of their
    // menus, the line drawing's (CopyItemDrawingLink) and the large photo's (CopyLinkPhoto).
    void attachPictures(PicturePanels &pictures);

    // What the copies read of the panel and the window now.
    DetailValues values() const override;
    QString link(LinkKind kind) override;
    QString caption(LinkKind kind) const override;
    LaunchResult openInBrowser(const QString &link, LinkAction browser) override;
    // A detail-panel link in a browser other than the desktop's default; the link's block is
    // kept for a later copy.
    LaunchResult openInChosenBrowser(const TLnkLabel &label, Browser browser);
    void outlook(const QString &subject, bool withDetails) override;
    void showWarning(const QString &warning) override;

    // The mail subject's pieces of the shown product: its heading and, for the ticket-system
    // copy, the captions of additional information 1 to 4 that may leave with it.
    OfficeHandOver::SubjectInput subjectInput(bool withDetails) const;
    // The settings dialog's "TRS Copy": the plainer layout for ticket systems.
    bool ticketSystemCopy() const;

    // The copy actions of the function keys and of Return: the text copies (81 to 85, 94, 97,
    // 98) and the line drawing, photo and symbol (86 to 88).
    void registerActions(ActionRegistry &actions);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The panel's values, links and captions for the commands, and its buttons' and labels' menus.
    void connectPanel();
    void connectClipboardActions(ClipboardMonitorController &clipboard);

    // The "QR-Code" sub-menu of a link menu: the code drawn as an item, and its copy.
    void addQRCodeMenu(QMenu &menu, LinkKind kind);
    // Sets the QR code to the link of a kind (rebuilt where its menu rebuilds it).
    void showLinkAsQRCode(LinkKind kind);

    QWidget &m_window;
    UserPrompts &m_prompts;
    InterfaceLanguage *m_language;
    ProductInfoPanel &m_panel;
    const ProductInfoFlags &m_flags;
    CatalogueView &m_catalogue;
    const ConfigurationController &m_configuration;
    const Options &m_options;
    QPointer<PicturePanels> m_pictures;
    PanelCopyMenus m_copyMenus;
    TQRBarcode *m_qr = nullptr; // the code the "QR-Code" sub-menus show
    std::unique_ptr<ClipboardAccess> m_access;
    std::unique_ptr<ClipboardWriter> m_writer;
    std::unique_ptr<CopyCommands> m_commands;
};

namespace OfficeHandOver {
struct Result;
}
// The outcome of a hand-over to Word or Outlook: an error box, or a notice that does not block
// (object name "HandOverNotice") when the mail holds less than was copied.
void showHandOverResult(UserPrompts &prompts, const OfficeHandOver::Result &result);
