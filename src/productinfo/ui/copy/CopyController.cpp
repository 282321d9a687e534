/*
 * CopyController wires the product info panel's labels, tool buttons, search labels and quick data
 * sheet to copy and link menus built from the static name tables below, and sends every menu
 * action to CopyCommands. CopyCommands writes through a ClipboardWriter over a replaceable
 * ClipboardAccess. CopyCommands also gets the controller itself as its source, which answers
 * values(), link() and caption() from the panel's current state on each call. The constructor
 * builds the panel's menus. attachPictures adds the picture link items; until it runs, the picture
 * handlers of the clipboard monitor and the function keys do nothing.
 */
#include "productinfo/ui/copy/CopyController.h"

#include "catalogue/CustomerDataRelease.h"
#include "catalogue/ui/list/CatalogueView.h"
#include "catalogue/ui/search/ClipboardMonitorController.h"
#include "foundation/ClipboardAccess.h"
#include "foundation/Launcher.h"
#include "foundation/QREncode.h"
#include "foundation/ui/UserPrompts.h"
#include "foundation/ui/controls/LnkLabel.h"
#include "productinfo/LinkBuilder.h"
#include "productinfo/OfficeHandOver.h"
#include "productinfo/ProductInfoFlags.h"
#include "productinfo/ui/configuration/ConfigurationController.h"
#include "productinfo/ui/panel/PicturePanels.h"
#include "productinfo/ui/panel/ProductInfoPanel.h"
#include "shell/FunctionKeyActions.h"
#include "shell/InterfaceLanguage.h"
#include "shell/Options.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QWidgetAction>

#include <utility>

namespace {

// Menu-item names of each link kind: the stem after "Copy", "Outlook", "FF", ... and the name of
// its plain-link item.
struct LinkMenuNames {
    LinkKind kind;
    // Joined to each item prefix in buildLinkMenu to form the action's object name; for example
    // "CH" and "DataSheet" give "CHDataSheet".
    const char *stem;
    // Null means the menu gets no separator and no "Link" item, as for OnlineSearchFor.
    const char *plainLink;
};
// buildLinkMenu returns no menu for a kind absent here (Drawing, HiResPhoto, AlternativesCompare).
// It keeps the last matching row, so each kind should appear once.
constexpr LinkMenuNames linkMenuNames[] = {
    {LinkKind::DataSheet, "DataSheet", "CopyLinkDataSheet"},
    {LinkKind::RelDataSheet, "RelDataSheet", "CopyLinkRelDataSheet"},
    {LinkKind::UserManual, "UserManual", "CopyLinkManual"},
    {LinkKind::SpareParts, "SpareParts", "CopyLinkSpareParts"},
    {LinkKind::Accessories, "Accessories", "CopyLinkAccessories"},
    {LinkKind::RevAccessories, "RevAccessories", "CopyLinkRevAccessories"},
    {LinkKind::Documentation, "Documentation", "CopyLinkDocumentation"},
    {LinkKind::CAD, "CAD", "CopyLinkCAD"},
    {LinkKind::Add2Basket, "Add2Basket", "CopyLinkAdd2Basket"},
    {LinkKind::ProductCompare, "ProductCompare", "CopyLinkProductCompare"},
    {LinkKind::Search, "Search", "LinkSearch"},
    {LinkKind::OnlineSearchFor, "OnlineSearchFor", nullptr},
};

// The "QR-Code" sub-menu of a link menu: its name, the item that shows the code and the copy item.
struct QRMenuNames {
    LinkKind kind;
    const char *menu;
    const char *code;
    const char *copy;
};
// Kinds absent here (Add2Basket, Search, OnlineSearchFor) get no QR-Code sub-menu in their link
// menu.
constexpr QRMenuNames qrMenuNames[] = {
    {LinkKind::DataSheet, "QRCodeDataSheetMain", "QRCodeDataSheet", "QRCopyDataSheet"},
    {LinkKind::RelDataSheet, "QRCodeRelDataSheetMain", "MenuItem24", "QRCopyRelDataSheet"},
    {LinkKind::UserManual, "QRUserManualMain", "QRUserManual", "QRCopyUserManual"},
    {LinkKind::SpareParts, "QRCodeSparePartsMain", "QRSpareParts", "QRCopySpareParts"},
    {LinkKind::Accessories, "QRAccessoriesMain", "QRAccessories", "QRCopyAccessories"},
    {LinkKind::RevAccessories, "QRRevAccessoriesMain", "QRRevAccessories", "QRCopyRevAccessories"},
    {LinkKind::Documentation, "QRDocumentationMain", "QRDocumentation", "QRCopyDocumentation"},
    {LinkKind::CAD, "QRCADMain", "QRCAD", "QRCopyCAD"},
    {LinkKind::ProductCompare, "QRCompareMultiMain", "QRCompareMulti", "QRCopyProductCompare"},
};

// One copy menu item. Rows with the same menu name are gathered into one QMenu, in table order, by
// buildCopyMenu.
struct CopyMenuItem {
    const char *menu;
    const char *item;
    TextCommand command;
    // Passed with the command to CopyCommands::copyText. It is 0 where the command takes no index,
    // and the "Copy all quick data" row passes 0 where the row items pass 1 to 5.
    int argument;
    const char *caption; // English until the menus preview what they copy
};
// The AlternativePartNo rows must carry arguments from 1 upward, because buildCopyMenu stores
// their actions at index argument − 1.
constexpr CopyMenuItem copyMenuItems[] = {
    {"PopupMenuCopyPartNo", "CopyPartNoToClipboard", TextCommand::PartNo, 0, "Copy part number"},
    {"PopupMenuCopyPartNo", "CopyPartNoandTypeToClipboard", TextCommand::PartNoAndCode, 0,
     "Copy part number and type code"},
    {"PopupMenuCopyPartNo", "CopyPartNoandTypeAndRestToClipboard",
     TextCommand::PartNoCodeDescription, 0, "Copy part number, type code and description"},
    {"PopupMenuCopyTypeCode", "CopyTypeCodeToClipboard", TextCommand::Code, 0, "Copy type code"},
    {"PopupMenuCopyTypeCode", "CopyTypeCodeShortToClipboard", TextCommand::TypeCodeShort, 0,
     "Copy type code without separators"},
    {"PopupMenuCopyTypeCode", "CopyTypeAndPartNoToClipboard", TextCommand::CodeAndPartNo, 0,
     "Copy type code and part number"},
    {"PopupMenuCopyTypeCode", "CopyTypeAndPartNoAndRestToClipboard",
     TextCommand::CodePartNoDescription, 0, "Copy type code, part number and description"},
    {"PopupMenuCopyDescription", "CopyDescriptionToClipboard", TextCommand::Description, 1,
     "Copy description"},
    {"PopupMenuCopyDescription", "CopyDIZ2", TextCommand::Description, 2,
     "Copy description, part 2"},
    {"PopupMenuCopyDescription", "CopyDIZ3", TextCommand::Description, 3,
     "Copy description, part 3"},
    {"PopupMenuCopyDescription", "CopyDIZ4", TextCommand::Description, 4,
     "Copy description, part 4"},
    {"PopupMenuCopyDescription", "CopyDIZ5", TextCommand::Description, 5,
     "Copy description, part 5"},
    {"PopupMenuCopyDescription", "CopyDescrAndPartNoAndTypeToClipboard",
     TextCommand::DescriptionPartNoCode, 0, "Copy description, part number and type code"},
    {"PopupMenuCopyDescription", "CopyDescrAndTypeAndPartNoToClipboard",
     TextCommand::DescriptionCodePartNo, 0, "Copy description, type code and part number"},
    {"PopupMenuSearch", "ID1CopyCode", TextCommand::IdCode, 0, "Copy ID code"},
    {"PopupMenuSearch", "CopyID1MatchCode", TextCommand::IdMatchCode, 0,
     "Copy ID code as match code"},
    {"PopupMenuSearch", "CopyIDforSAP", TextCommand::SapLines, 0, "Copy ID code for SAP"},
    {"PopupMenuCopyAddInfo", "MenuItemCopyAddInfo", TextCommand::AddInfo, 1,
     "Copy additional information 1"},
    {"PopupMenuCopyAddInfo2", "MenuItemCopyAddInfo2", TextCommand::AddInfo, 2,
     "Copy additional information 2"},
    {"PopupMenuCopyAddInfo3", "MenuItemCopyAddInfo3", TextCommand::AddInfo, 3,
     "Copy additional information 3"},
    {"PopupMenuCopyAddInfo4", "MenuItemCopyAddInfo4", TextCommand::Alternative, 1,
     "Copy additional information 4"},
    {"PopupMenuCopyAddInfo4", "MenuItemCopyAlternative2", TextCommand::Alternative, 2,
     "Copy alternative 2"},
    {"PopupMenuCopyAddInfo4", "MenuItemCopyAlternative3", TextCommand::Alternative, 3,
     "Copy alternative 3"},
    {"PopupMenuCopyAddInfo4", "MenuItemCopyAlternative4", TextCommand::Alternative, 4,
     "Copy alternative 4"},
    {"PopupMenuCopyAddInfo4", "MenuItemCopyPNAlternative1", TextCommand::AlternativePartNo, 1,
     "Copy part number of alternative 1"},
    {"PopupMenuCopyAddInfo4", "MenuItemCopyPNAlternative2", TextCommand::AlternativePartNo, 2,
     "Copy part number of alternative 2"},
    {"PopupMenuCopyAddInfo4", "MenuItemCopyPNAlternative3", TextCommand::AlternativePartNo, 3,
     "Copy part number of alternative 3"},
    {"PopupMenuCopyAddInfo4", "MenuItemCopyPNAlternative4", TextCommand::AlternativePartNo, 4,
     "Copy part number of alternative 4"},
    {"PopupMenuCopyAddInfo4", "MenuItemCopyAllAlternative1", TextCommand::AlternativeAll, 1,
     "Copy part number and type code of alternative 1"},
    {"PopupMenuCopyAddInfo4", "MenuItemCopyAllAlternative2", TextCommand::AlternativeAll, 2,
     "Copy part number and type code of alternative 2"},
    {"PopupMenuCopyAddInfo4", "MenuItemCopyAllAlternative3", TextCommand::AlternativeAll, 3,
     "Copy part number and type code of alternative 3"},
    {"PopupMenuCopyAddInfo4", "MenuItemCopyAllAlternative4", TextCommand::AlternativeAll, 4,
     "Copy part number and type code of alternative 4"},
    {"PopupMenuCopyAddInfo5", "MenuItemCopyAddInfo5", TextCommand::AddInfo, 5,
     "Copy additional information 5"},
    {"PopupMenuCopyAddInfo6", "MenuItemCopyAddInfo6", TextCommand::AddInfo, 6,
     "Copy additional information 6"},
    {"PopupMenuCopyAddInfo7", "MenuItemCopyAddInfo7", TextCommand::AddInfo, 7,
     "Copy additional information 7"},
    {"PopupMenuCopyAddInfo8", "MenuItemCopyAddInfo8", TextCommand::AddInfo, 8,
     "Copy additional information 8"},
    {"PopupMenuCopyAddInfo9", "MenuItemCopyAddInfo9", TextCommand::AddInfo, 9,
     "Copy additional information 9"},
    {"PopupMenuCopyQuickDataSheet", "CopyQuickDataSheet1", TextCommand::QuickData, 1,
     "Copy quick data row 1"},
    {"PopupMenuCopyQuickDataSheet", "CopyQuickDataSheet2", TextCommand::QuickData, 2,
     "Copy quick data row 2"},
    {"PopupMenuCopyQuickDataSheet", "CopyQuickDataSheet3", TextCommand::QuickData, 3,
     "Copy quick data row 3"},
    {"PopupMenuCopyQuickDataSheet", "CopyQuickDataSheet4", TextCommand::QuickData, 4,
     "Copy quick data row 4"},
    {"PopupMenuCopyQuickDataSheet", "CopyQuickDataSheet5", TextCommand::QuickData, 5,
     "Copy quick data row 5"},
    {"PopupMenuCopyQuickDataSheet", "CopyQuickDataSheetAll", TextCommand::QuickData, 0,
     "Copy all quick data"},
};

// The rows the quick data sheet shows: name, value. The sheet's rows are the one tree its place
// in the panel holds (the quick data sheet's group fills it).
QList<QPair<QString, QString>> quickRows(const QWidget &quickDatasheet)
{
    // Only the first QTreeWidget findChild returns is read, with column 0 as the name and column 1
    // as the value. Without a tree the list stays empty.
    QList<QPair<QString, QString>> rows;
    if (const auto *tree = quickDatasheet.findChild<QTreeWidget *>())
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            rows.append({tree->topLevelItem(i)->text(0), tree->topLevelItem(i)->text(1)});
    return rows;
}

// The tool buttons of the panel and the link menus they carry.
struct ButtonLink {
    // A pointer to member, applied as controls.*button to reach the panel's own widget.
    QToolButton *DetailControls::*button;
    LinkKind kind;
    // link() falls back to this label's Link() and caption() to the button's tool tip for kinds
    // their switches do not handle.
    TLnkLabel *DetailControls::*label; // the link label the menu copies or opens
};
// The source of the tool-button menus in connectPanel and of the fallback cases in link() and
// caption().
constexpr ButtonLink buttonLinks[] = {
    {&DetailControls::BtnDataSheet, LinkKind::DataSheet, &DetailControls::LnkLabelDatasheet},
    {&DetailControls::BtnRelDataSheet, LinkKind::RelDataSheet,
     &DetailControls::LnkLabelRelDatasheet},
    {&DetailControls::BtnUserManual, LinkKind::UserManual, &DetailControls::LnkLabelManual},
    {&DetailControls::BtnSpareParts, LinkKind::SpareParts, &DetailControls::LnkLabelSpareParts},
    {&DetailControls::BtnAccessories, LinkKind::Accessories, &DetailControls::LnkLabelAccessories},
    {&DetailControls::BtnReverseAccessories, LinkKind::RevAccessories,
     &DetailControls::LnkLabelRevAccessories},
    {&DetailControls::BtnDocumentation, LinkKind::Documentation,
     &DetailControls::LnkLabelDocumentation},
    {&DetailControls::BtnCAD, LinkKind::CAD, &DetailControls::LnkLabelCAD},
    {&DetailControls::BtnAdd2Basket, LinkKind::Add2Basket, &DetailControls::LabelAdd2OnlineBasket},
    {&DetailControls::BtnCompareMulti, LinkKind::ProductCompare,
     &DetailControls::LnkLabelCompareMulti},
};

// Opens a label's menu at the mouse on a plain click; a drag that selects text does not. The menu
// waits for the double-click time: a second click copies the caption instead (the open menu
// would otherwise take that click).
class ClickMenu : public QObject {
public:
    // Parented to the label, so it is deleted with it. The timer's timeout pops the menu at the
    // position stored on release.
    ClickMenu(QLabel *label, QMenu *menu) : QObject(label), m_menu(menu)
    {
        label->installEventFilter(this);
        label->setCursor(Qt::PointingHandCursor);
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, [this] { m_menu->popup(m_at); });
    }

protected:
    // Qt delivers press, release, double-click, release for a double click. The first release
    // starts the timer, the double-click stops it and sets the flag, and the last release only
    // clears the flag. Every path returns the base result, so the label and the controller's own
    // filter still see the event.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonDblClick) {
            m_timer.stop();
            m_afterDoubleClick = true;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            const auto *label = static_cast<QLabel *>(watched);
            if (std::exchange(m_afterDoubleClick, false))
                return QObject::eventFilter(watched, event);
            // A left click on a label with text and no selected text only; a drag that selected
            // text leaves the timer idle.
            if (mouse->button() == Qt::LeftButton && !label->hasSelectedText() &&
                !label->text().isEmpty()) {
                m_at = mouse->globalPosition().toPoint();
                // The menu opens only once the double-click interval passes with no second click.
                m_timer.start(QApplication::doubleClickInterval());
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QMenu *m_menu;
    QTimer m_timer;
    QPoint m_at;
    bool m_afterDoubleClick = false;
};

// Non-browser actions such as Copy, Outlook or Link map to the default browser.
Browser browserOf(LinkAction action)
{
    switch (action) {
    case LinkAction::Firefox:
        return Browser::Firefox;
    case LinkAction::Chrome:
        return Browser::Chrome;
    case LinkAction::InternetExplorer:
        return Browser::InternetExplorer;
    case LinkAction::Edge:
        return Browser::Edge;
    default:
        return Browser::Default;
    }
}

// The default browser maps back to the plain Link action rather than a named browser.
LinkAction actionOf(Browser browser)
{
    switch (browser) {
    case Browser::Firefox:
        return LinkAction::Firefox;
    case Browser::Chrome:
        return LinkAction::Chrome;
    case Browser::InternetExplorer:
        return LinkAction::InternetExplorer;
    case Browser::Edge:
        return LinkAction::Edge;
    case Browser::Default:
        break;
    }
    return LinkAction::Link;
}

} // namespace

CopyController::CopyController(QWidget &window, InterfaceLanguage *language,
                               ProductInfoPanel &panel, QToolButton &searchButton,
                               const ProductInfoFlags &flags, ClipboardMonitorController &clipboard,
                               CatalogueView &catalogue,
                               const ConfigurationController &configuration, const Options &options,
                               UserPrompts &prompts)
    : QObject(&window), m_window(window), m_prompts(prompts), m_language(language), m_panel(panel),
      m_flags(flags), m_catalogue(catalogue), m_configuration(configuration), m_options(options),
      m_qr(new TQRBarcode(this)), m_access(std::make_unique<QtClipboardAccess>()),
      m_writer(std::make_unique<ClipboardWriter>(*m_access)),
      m_commands(std::make_unique<CopyCommands>(*m_writer, *this))
{
    setObjectName(QStringLiteral("CopyController"));
    m_qr->setObjectName(QStringLiteral("QRBarcode"));
    const DetailControls &c = panel.controls();
    // These filters go in before connectPanel adds the ClickMenu filters. Qt calls the latest
    // filter first, so ClickMenu sees a double-click and stops its timer before this controller
    // copies the text and consumes the event.
    for (QLabel *label : {c.LabelPartNo, c.LabelTypeCode, c.LabelDESCRIPTION})
        copyOnDoubleClick(label);
    connectPanel();
    // The search button beside the first input field offers the ID-code copies on its arrow.
    if (QMenu *menu = buildCopyMenu(QStringLiteral("PopupMenuSearch"), &searchButton)) {
        searchButton.setMenu(menu);
        searchButton.setPopupMode(QToolButton::MenuButtonPopup);
    }
    connectClipboardActions(clipboard);
}

CopyController::~CopyController() = default;

// The writer is repointed before the move destroys the old access, so it never refers to a
// destroyed object. The argument must not be null, since it is dereferenced.
void CopyController::setClipboardAccess(std::unique_ptr<ClipboardAccess> access)
{
    m_writer->setAccess(*access);
    m_access = std::move(access);
}

// Builds a fresh snapshot from the panel on each call; nothing is cached between calls.
DetailValues CopyController::values() const
{
    DetailValues v;
    ProductHeading &h = v.heading;
    const PanelSurroundings &fields = m_panel.surroundings();
    h.partNo = m_panel.partNo();
    h.typeCode = m_panel.typeCode();
    h.description = m_panel.description();
    h.id1 = fields.EditID1.text();
    h.id2 = fields.EditID2.text();
    // True when the field would be shown with the window, even while the window itself is hidden.
    h.id2Visible = fields.EditID2.isVisibleTo(&m_window);
    h.strokeTypeCode = h.typeCode;
    h.catalogueLink = fields.LabelSearch.Link();
    // The row kind is set only when a row has focus; otherwise it keeps DetailValues' default.
    if (const auto row = m_panel.focusedRow())
        h.rowKind = row->BTN_;
    const ProductPanelState &s = m_panel.state();
    // The core-range star of the shown product.
    h.starVisible = s.visible.value(QStringLiteral("LabelStar"));
    // Language captions, protocol and name stay at their defaults when no InterfaceLanguage was
    // given.
    if (const InterfaceLanguage *language = m_language) {
        v.languageCaption = language->texts().line(12);
        v.protocol = language->state().Protocol;
        v.languageName = language->state().name;
    }
    // Reads the panel state's texts "Label_Add_Info1" to "Label_Add_Info9" into slots 0 to 8.
    for (int i = 1; i <= 9; ++i)
        v.addInfo[size_t(i - 1)] = s.texts.value(QStringLiteral("Label_Add_Info%1").arg(i));
    // The add-on file of column 4 turns it into alternatives.
    v.showAlternatives = m_flags.ShowAlternatives || m_panel.options.showAlternatives;
    v.alternatives = m_panel.alternatives();
    v.quickData = quickRows(*m_panel.controls().QuickDatasheet);
    return v;
}

// Most kinds are rebuilt from the panel on each call, so the link follows the current product.
// Kinds neither handled here nor in buttonLinks give an empty string.
QString CopyController::link(LinkKind kind)
{
    switch (kind) {
    case LinkKind::DataSheet:
        // The data sheet link is rebuilt with a flag that is true only when the configuration
        // state is csOK.
        return m_panel.rebuildDataSheetLink(m_configuration.state() == TConfigurationState::csOK);
    case LinkKind::SpareParts:
        return m_panel.rebuildSparePartsLink();
    case LinkKind::ProductCompare:
        return m_panel.rebuildCompareLink();
    case LinkKind::Search:
        return m_panel.rebuildSearchLink();
    case LinkKind::OnlineSearchFor:
        return m_panel.controls().LabelSearchSP->Link();
    case LinkKind::Drawing:
        // Picture links stay empty until attachPictures has run.
        return m_pictures ? m_pictures->addresses().Image_SI0_URL : QString();
    case LinkKind::HiResPhoto:
        return m_pictures ? m_pictures->addresses().ImagePICHiRes_URL : QString();
    case LinkKind::Add2Basket:
        return m_panel.rebuildBasketLink();
    case LinkKind::AlternativesCompare:
        return m_panel.rebuildAlternativesCompareLink();
    default:
        for (const ButtonLink &b : buttonLinks)
            if (b.kind == kind)
                return (m_panel.controls().*b.label)->Link();
    }
    return {};
}

// The text shown or sent with a link. Kinds neither handled here nor in buttonLinks give an empty
// string.
QString CopyController::caption(LinkKind kind) const
{
    switch (kind) {
    case LinkKind::Add2Basket:
        return m_panel.controls().LabelAdd2OnlineBasket->text();
    case LinkKind::ProductCompare: {
        // The part numbers as the comparison's address lists them.
        QStringList parts = m_panel.selectedPartNumbers();
        // With no part numbers selected, the focused row's part number stands in; with neither,
        // the list stays empty.
        if (parts.isEmpty())
            if (const auto row = m_panel.focusedRow())
                parts << row->PARTNO_;
        QString joined;
        // The part-number text is taken from the out parameter; the returned link is not used
        // here.
        LinkBuilder::GetProductCompareLink(m_panel.language, parts, &joined);
        // A tool tip "&Compare" and joined text J give "Compare J".
        return m_panel.controls().BtnCompareMulti->toolTip().remove(u'&') + u' ' + joined;
    }
    case LinkKind::Search:
        return m_panel.surroundings().EditID1.placeholderText();
    case LinkKind::OnlineSearchFor:
        return m_panel.controls().LabelSearchSP->text();
    default:
        for (const ButtonLink &b : buttonLinks)
            if (b.kind == kind)
                return (m_panel.controls().*b.button)->toolTip();
        return {};
    }
}

// Browser-less actions open in the default browser through browserOf.
LaunchResult CopyController::openInBrowser(const QString &link, LinkAction browser)
{
    return m_panel.launcher->openLink(link, browserOf(browser));
}

void CopyController::showWarning(const QString &warning)
{
    // The panel's warning, as its own links report a browser that cannot start.
    m_prompts.warning(QStringLiteral("Error"), warning);
}

bool CopyController::ticketSystemCopy() const
{
    return m_options.flag(u"OTRS");
}

// Only the first four additional-information captions are passed. Each slot i is paired with the
// customer release's clipboard setting for number i + 1.
OfficeHandOver::SubjectInput CopyController::subjectInput(bool withDetails) const
{
    OfficeHandOver::SubjectInput in;
    in.withDetails = withDetails;
    // values() builds the whole snapshot, though only its heading is used here.
    in.heading = values().heading;
    in.ticketSystemCopy = ticketSystemCopy();
    const CustomerDataRelease customer = m_catalogue.release();
    for (std::size_t i = 0; i < 4; ++i) {
        in.addInfoCaptions[i] = m_panel.controls().Label_Add_Info[i]->text();
        in.addInfoOnClipboard[i] = customer.AddInfoShowOnClipboard(int(i) + 1);
    }
    return in;
}

// The mail body is the text block CopyCommands copied last, so a copy must run before this for the
// body to hold the current product.
void CopyController::outlook(const QString &subject, bool withDetails)
{
    OfficeHandOver::SubjectInput in = subjectInput(withDetails);
    in.subject = subject;
    showHandOverResult(m_prompts,
                       OfficeHandOver::handOver(*m_panel.launcher, OfficeHandOver::Target::Outlook,
                                                OfficeHandOver::mailSubject(in), {},
                                                m_commands->lastBlock().TXTString,
                                                OfficeHandOver::Body::Text));
}

// Failure shows a critical message. Success shows an information notice under the "HandOverNotice"
// key only when the result carries one, and nothing otherwise.
void showHandOverResult(UserPrompts &prompts, const OfficeHandOver::Result &r)
{
    if (!r.ok) {
        prompts.message(QMessageBox::Critical, QStringLiteral("Error"), r.message);
        return;
    }
    if (r.notice.isEmpty())
        return;
    prompts.notice(QMessageBox::Information, QStringLiteral("Information"), r.notice,
                   QStringLiteral("HandOverNotice"));
}

// Returns null for kinds without a row in linkMenuNames; each other menu gets six action items,
// then its QR-Code sub-menu and then its plain link item.
QMenu *CopyController::buildLinkMenu(LinkKind kind, QWidget *parent)
{
    const LinkMenuNames *names = nullptr;
    for (const LinkMenuNames &n : linkMenuNames)
        if (n.kind == kind)
            names = &n;
    if (!names)
        return nullptr;
    auto *menu = new QMenu(parent);
    const QString stem = QString::fromLatin1(names->stem);
    struct Item {
        const char *caption;
        const char *prefix;
        LinkAction action;
    };
    static constexpr Item items[] = {
        {"&Copy", "Copy", LinkAction::Copy},        {"Outlook", "Outlook", LinkAction::Outlook},
        {"FF", "FF", LinkAction::Firefox},          {"CH", "CH", LinkAction::Chrome},
        {"IE", "IE", LinkAction::InternetExplorer}, {"ED", "ED", LinkAction::Edge},
    };
    for (const Item &item : items) {
        QAction *a = menu->addAction(QString::fromLatin1(item.caption));
        // ProductCompare's copy item is named "MenuItemProductCompare" instead of the
        // "CopyProductCompare" the prefix rule would give.
        a->setObjectName(kind == LinkKind::ProductCompare && item.action == LinkAction::Copy
                             ? QStringLiteral("MenuItemProductCompare")
                             : QString::fromLatin1(item.prefix) + stem);
        // The LinkAction as an integer, stored as the item's image index.
        a->setProperty("imageIndex", int(item.action));
        // The panel's state shows the entries the shown product offers.
        m_panel.stateTargets().add(*a);
        connect(a, &QAction::triggered, this,
                [this, kind, action = item.action] { m_commands->linkCommand(kind, action); });
    }
    addQRCodeMenu(*menu, kind);
    if (names->plainLink) {
        menu->addSeparator();
        QAction *a = menu->addAction(QStringLiteral("Link"));
        a->setObjectName(QString::fromLatin1(names->plainLink));
        a->setProperty("imageIndex", int(LinkAction::Link));
        // The Search link item goes through linkCommand; every other plain link item copies
        // through copyLink.
        if (kind == LinkKind::Search)
            connect(a, &QAction::triggered, this,
                    [this] { m_commands->linkCommand(LinkKind::Search, LinkAction::Link); });
        else
            connect(a, &QAction::triggered, this, [this, kind] { m_commands->copyLink(kind); });
    }
    return menu;
}

void CopyController::showLinkAsQRCode(LinkKind kind)
{
    // Product compare uses rebuildCompareLink(true) instead of link(), whose compare link takes no
    // argument.
    m_qr->setQRText(kind == LinkKind::ProductCompare ? m_panel.rebuildCompareLink(true)
                                                     : link(kind));
    m_qr->GenerateQR();
}

// Adds nothing for kinds without a row in qrMenuNames.
void CopyController::addQRCodeMenu(QMenu &menu, LinkKind kind)
{
    const QRMenuNames *names = nullptr;
    for (const QRMenuNames &n : qrMenuNames)
        if (n.kind == kind)
            names = &n;
    if (!names)
        return;
    auto *sub = new QMenu(QStringLiteral("QR-Code"), &menu);
    sub->setObjectName(QString::fromLatin1(names->menu));
    menu.addMenu(sub)->setObjectName(QString::fromLatin1(names->menu) + QStringLiteral("Item"));
    // The code itself, centred over the menu's width, as high as its bitmap.
    auto *code = new QWidgetAction(sub);
    code->setObjectName(QString::fromLatin1(names->code));
    auto *picture = new QLabel(sub);
    picture->setObjectName(QString::fromLatin1(names->code) + QStringLiteral("Picture"));
    picture->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    code->setDefaultWidget(picture);
    sub->addAction(code);
    QAction *copy = sub->addAction(QStringLiteral("&Copy"));
    copy->setObjectName(QString::fromLatin1(names->copy));
    // The code is regenerated on each opening, so it follows the product shown at that moment.
    connect(sub, &QMenu::aboutToShow, this, [this, kind, picture, code, copy] {
        showLinkAsQRCode(kind);
        const QImage bitmap = m_qr->GetQRBitmap();
        picture->setPixmap(QPixmap::fromImage(bitmap));
        picture->setFixedHeight(bitmap.height());
        // Without a link there is no code: no empty entry, nothing to copy.
        code->setVisible(!bitmap.isNull());
        // The copy item reads m_qr's bitmap when triggered, which is the one generated when the
        // sub-menu opened.
        copy->setEnabled(!bitmap.isNull());
    });
    // A picture only: the monitor, which reads text, finds nothing to search.
    connect(copy, &QAction::triggered, this,
            [this] { m_writer->CopyImageToClipboard(m_qr->GetQRBitmap()); });
}

// A linear search by item object name. The first matching row wins, and an unknown name gives
// nullopt.
std::optional<std::pair<TextCommand, int>> CopyController::commandOfItem(QStringView item)
{
    for (const CopyMenuItem &entry : copyMenuItems)
        if (item == QLatin1String(entry.item))
            return std::pair(entry.command, entry.argument);
    return std::nullopt;
}

// The menu is created on the first matching row, so a name without rows returns null and creates
// nothing.
QMenu *CopyController::buildCopyMenu(const QString &menuName, QWidget *parent)
{
    QMenu *menu = nullptr;
    for (const CopyMenuItem &entry : copyMenuItems) {
        if (menuName != QLatin1String(entry.menu))
            continue;
        if (!menu) {
            menu = new QMenu(parent);
            menu->setObjectName(menuName);
        }
        QAction *a = menu->addAction(QString::fromLatin1(entry.caption));
        a->setObjectName(QString::fromLatin1(entry.item));
        m_panel.stateTargets().add(*a);
        // These actions are kept so the controller can reach each alternative part-number item
        // later.
        if (entry.command == TextCommand::AlternativePartNo)
            m_copyMenus.alternativePartNo[size_t(entry.argument - 1)] = a;
        connect(a, &QAction::triggered, this,
                [this, command = entry.command, argument = entry.argument] {
                    m_commands->copyText(command, argument);
                });
    }
    return menu;
}

// The double-click itself is handled in eventFilter below.
void CopyController::copyOnDoubleClick(QWidget *label)
{
    label->installEventFilter(this);
}

void CopyController::attachPictures(PicturePanels &pictures)
{
    // Attaching the same panels twice would add each Link item a second time.
    if (m_pictures == &pictures)
        return; // its items are there already
    m_pictures = &pictures;
    const std::tuple<QMenu *, const char *, LinkKind> items[] = {
        {pictures.PopupMenuCopyDrawing, "CopyItemDrawingLink", LinkKind::Drawing},
        {pictures.PopupMenuCopyPhoto, "CopyLinkPhoto", LinkKind::HiResPhoto},
    };
    for (const auto &[menu, name, kind] : items) {
        // A panel without a given copy menu simply gets no link item for it.
        if (!menu)
            continue;
        QAction *a = menu->addAction(QStringLiteral("Link"));
        a->setObjectName(QString::fromLatin1(name));
        a->setProperty("imageIndex", int(LinkAction::Link));
        connect(a, &QAction::triggered, this, [this, kind = kind] { m_commands->copyLink(kind); });
    }
}

// A double-click on any watched QLabel copies its text, marked MonitorMark::Ignored, and consumes
// the event. Other objects and events pass through.
bool CopyController::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick)
        if (const auto *label = qobject_cast<QLabel *>(watched)) {
            m_writer->CopyTextToClipboard(label->text(), MonitorMark::Ignored);
            return true;
        }
    return QObject::eventFilter(watched, event);
}

LaunchResult CopyController::openInChosenBrowser(const TLnkLabel &label, Browser browser)
{
    // Routed through CopyCommands like a menu item; the default browser becomes the plain Link
    // action through actionOf.
    return commands().Add_and_Copy(label.text(), label.Link(), false, actionOf(browser), {});
}

void CopyController::connectPanel()
{
    const DetailControls &c = m_panel.controls();

    // The buttons open their link on a click and offer the link menu on their arrow.
    for (const ButtonLink &b : buttonLinks) {
        QToolButton *button = c.*b.button;
        button->setMenu(buildLinkMenu(b.kind, button));
        button->setPopupMode(QToolButton::MenuButtonPopup);
    }
    const std::pair<QLabel *, LinkKind> searchLabels[] = {
        {&m_panel.surroundings().LabelSearch, LinkKind::Search},
        {c.LabelSearchSP, LinkKind::OnlineSearchFor}};
    for (const auto &[label, kind] : searchLabels) {
        QMenu *menu = buildLinkMenu(kind, label);
        label->setContextMenuPolicy(Qt::CustomContextMenu);
        // The connection's context is the menu, so it ends when the menu is deleted.
        connect(label, &QWidget::customContextMenuRequested, menu,
                [label = label, menu](const QPoint &at) { menu->popup(label->mapToGlobal(at)); });
    }
    // The labels whose click opens a copy menu, and that menu.
    PanelCopyMenus &m = m_copyMenus;
    const auto labelMenu = [this](QLabel *label, const QString &menuName) {
        QMenu *menu = buildCopyMenu(menuName, label);
        new ClickMenu(label, menu);
        return menu;
    };
    // Each call builds the named copy menu and lets a plain click on the label open it; the menus
    // are kept in m_copyMenus.
    m.partNo = labelMenu(c.LabelPartNo, QStringLiteral("PopupMenuCopyPartNo"));
    m.typeCode = labelMenu(c.LabelTypeCode, QStringLiteral("PopupMenuCopyTypeCode"));
    m.description = labelMenu(c.LabelDESCRIPTION, QStringLiteral("PopupMenuCopyDescription"));
    // Label 1 uses "PopupMenuCopyAddInfo" and labels 2 to 9 add their number; label 4's menu also
    // holds the alternative items.
    for (int n = 1; n <= 9; ++n)
        m.addInfo[size_t(n - 1)] =
            labelMenu(c.Label_Add_Info[size_t(n - 1)],
                      n == 1 ? QStringLiteral("PopupMenuCopyAddInfo")
                             : QStringLiteral("PopupMenuCopyAddInfo%1").arg(n));
    // The quick data sheet opens its menu on a context-menu request instead of a plain click.
    QWidget *quick = c.QuickDatasheet;
    QMenu *menu = m.quickData = buildCopyMenu(QStringLiteral("PopupMenuCopyQuickDataSheet"), quick);
    quick->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(quick, &QWidget::customContextMenuRequested, menu,
            [quick, menu](const QPoint &at) { menu->popup(quick->mapToGlobal(at)); });
}

// The seven text actions copy back through CopyCommands.
void CopyController::connectClipboardActions(ClipboardMonitorController &clipboard)
{
    using A = ClipboardAction;
    const std::pair<A, TextCommand> textActions[] = {
        {A::CB_PartNo, TextCommand::PartNo},
        {A::CB_PartNoType, TextCommand::PartNoAndCode},
        {A::CB_PartNotypeDesignation, TextCommand::PartNoCodeDescription},
        {A::CB_Designation, TextCommand::Description},
        {A::CB_Type, TextCommand::Code},
        {A::CB_TypePartNo, TextCommand::CodeAndPartNo},
        {A::CB_TypePartNoDesignation, TextCommand::CodePartNoDescription},
    };
    for (const auto &[action, command] : textActions)
        clipboard.setActionHandler(action,
                                   [this, command = command] { m_commands->copyBack(command); });

    // The pictures, from the panels as they are when the action runs.
    auto pictures = [this] { return m_pictures.data(); };
    clipboard.setActionHandler(A::CB_LineDrawing, [pictures] {
        if (PicturePanels *p = pictures())
            p->Copy_Drawing();
    });
    clipboard.setActionHandler(A::CB_Photo, [pictures] {
        if (PicturePanels *p = pictures())
            p->CopyPhotoWhenLoaded();
    });
    clipboard.setActionHandler(A::CB_Symbol, [pictures] {
        if (PicturePanels *p = pictures())
            p->Copy_Sym();
    });
}

void CopyController::registerActions(ActionRegistry &actions)
{
    // Each of these codes passes itself to runFunctionKey.
    for (int code : {81, 82, 83, 84, 85, 94, 97, 98})
        actions.registerHandler(code, [this](int c) { m_commands->runFunctionKey(c); });
    // As in connectClipboardActions, the picture handlers read the attached panels at run time and
    // do nothing without them.
    auto pictures = [this] { return m_pictures.data(); };
    actions.registerHandler(86, [pictures](int) {
        if (PicturePanels *p = pictures())
            p->Copy_Drawing();
    });
    actions.registerHandler(87, [pictures](int) {
        if (PicturePanels *p = pictures())
            p->CopyPhotoWhenLoaded();
    });
    actions.registerHandler(88, [pictures](int) {
        if (PicturePanels *p = pictures())
            p->Copy_Sym();
    });
}
