/*
 * Connects the main window's labels and menus to clipboard commands. The constructor names the
 * controller so attach and of can find the single one among the form's direct children. It builds
 * a clipboard access, a ClipboardWriter over it and a CopyCommands whose hooks read current values
 * from the window and show errors in a warning box. Two static tables drive the menus:
 * linkMenuNames gives each LinkKind its object-name stem and plain-link item, and copyMenuItems
 * lists each copy menu's items with the command and argument they copy. Double clicks on the three
 * heading labels are caught in eventFilter and copy the label text directly.
 */
#include "CopyController.h"

#include "app/AppContext.h"
#include "app/MainForm.h"
#include "foundation/ClipboardAccess.h"
#include "shell/InterfaceLanguage.h"
#include "ui_MainForm.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>

namespace {
// The name of() searches for; it must stay unique among the form's direct children.
const char controllerName[] = "CopyController";

// Menu-item names of each link kind: the stem after "Copy", "Outlook", "FF", ... and the name of
// its plain-link item.
struct LinkMenuNames {
    LinkKind kind;
    const char *stem;
    // Null means the menu gets no separator and no "Link" item, as for OnlineSearchFor.
    const char *plainLink;
};
// Searched linearly by buildLinkMenu; a kind missing here makes that method return null.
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

// One item of a copy menu: the menu it belongs to, the item's object name (also its first
// caption), and the command and argument passed to copyText.
struct CopyMenuItem {
    const char *menu;
    const char *item;
    TextCommand command;
    // The numbered variant for commands that have several, 1 to 9 here (CopyDIZ3 passes 3); 0 for
    // commands without variants and for CopyQuickDataSheetAll.
    int argument;
};
// Within one menu, items appear in table order; entries of a menu need not be adjacent, since
// buildCopyMenu scans the whole table.
constexpr CopyMenuItem copyMenuItems[] = {
    {"PopupMenuCopyPartNo", "CopyPartNoToClipboard", TextCommand::PartNo, 0},
    {"PopupMenuCopyPartNo", "CopyPartNoandTypeToClipboard", TextCommand::PartNoAndCode, 0},
    {"PopupMenuCopyPartNo", "CopyPartNoandTypeAndRestToClipboard",
     TextCommand::PartNoCodeDescription, 0},
    {"PopupMenuCopyTypeCode", "CopyTypeCodeToClipboard", TextCommand::Code, 0},
    {"PopupMenuCopyTypeCode", "CopyTypeCodeShortToClipboard", TextCommand::TypeCodeShort, 0},
    {"PopupMenuCopyTypeCode", "CopyTypeAndPartNoToClipboard", TextCommand::CodeAndPartNo, 0},
    {"PopupMenuCopyTypeCode", "CopyTypeAndPartNoAndRestToClipboard",
     TextCommand::CodePartNoDescription, 0},
    {"PopupMenuCopyDescription", "CopyDescriptionToClipboard", TextCommand::Description, 1},
    {"PopupMenuCopyDescription", "CopyDIZ2", TextCommand::Description, 2},
    {"PopupMenuCopyDescription", "CopyDIZ3", TextCommand::Description, 3},
    {"PopupMenuCopyDescription", "CopyDIZ4", TextCommand::Description, 4},
    {"PopupMenuCopyDescription", "CopyDIZ5", TextCommand::Description, 5},
    {"PopupMenuCopyDescription", "CopyDescrAndPartNoAndTypeToClipboard",
     TextCommand::DescriptionPartNoCode, 0},
    {"PopupMenuCopyDescription", "CopyDescrAndTypeAndPartNoToClipboard",
     TextCommand::DescriptionCodePartNo, 0},
    {"PopupMenuSearch", "ID1CopyCode", TextCommand::IdCode, 0},
    {"PopupMenuSearch", "CopyID1MatchCode", TextCommand::IdMatchCode, 0},
    {"PopupMenuSearch", "CopyIDforSAP", TextCommand::SapLines, 0},
    {"PopupMenuCopyAddInfo", "MenuItemCopyAddInfo", TextCommand::AddInfo, 1},
    {"PopupMenuCopyAddInfo2", "MenuItemCopyAddInfo2", TextCommand::AddInfo, 2},
    {"PopupMenuCopyAddInfo3", "MenuItemCopyAddInfo3", TextCommand::AddInfo, 3},
    {"PopupMenuCopyAddInfo4", "MenuItemCopyAddInfo4", TextCommand::Alternative, 1},
    {"PopupMenuCopyAddInfo4", "MenuItemCopyAlternative2", TextCommand::Alternative, 2},
    {"PopupMenuCopyAddInfo4", "MenuItemCopyAlternative3", TextCommand::Alternative, 3},
    {"PopupMenuCopyAddInfo4", "MenuItemCopyAlternative4", TextCommand::Alternative, 4},
    {"PopupMenuCopyAddInfo4", "MenuItemCopyPNAlternative1", TextCommand::AlternativePartNo, 1},
    {"PopupMenuCopyAddInfo4", "MenuItemCopyPNAlternative2", TextCommand::AlternativePartNo, 2},
    {"PopupMenuCopyAddInfo4", "MenuItemCopyPNAlternative3", TextCommand::AlternativePartNo, 3},
    {"PopupMenuCopyAddInfo4", "MenuItemCopyPNAlternative4", TextCommand::AlternativePartNo, 4},
    {"PopupMenuCopyAddInfo4", "MenuItemCopyAllAlternative1", TextCommand::AlternativeAll, 1},
    {"PopupMenuCopyAddInfo4", "MenuItemCopyAllAlternative2", TextCommand::AlternativeAll, 2},
    {"PopupMenuCopyAddInfo4", "MenuItemCopyAllAlternative3", TextCommand::AlternativeAll, 3},
    {"PopupMenuCopyAddInfo4", "MenuItemCopyAllAlternative4", TextCommand::AlternativeAll, 4},
    {"PopupMenuCopyAddInfo5", "MenuItemCopyAddInfo5", TextCommand::AddInfo, 5},
    {"PopupMenuCopyAddInfo6", "MenuItemCopyAddInfo6", TextCommand::AddInfo, 6},
    {"PopupMenuCopyAddInfo7", "MenuItemCopyAddInfo7", TextCommand::AddInfo, 7},
    {"PopupMenuCopyAddInfo8", "MenuItemCopyAddInfo8", TextCommand::AddInfo, 8},
    {"PopupMenuCopyAddInfo9", "MenuItemCopyAddInfo9", TextCommand::AddInfo, 9},
    {"PopupMenuCopyQuickDataSheet", "CopyQuickDataSheet1", TextCommand::QuickData, 1},
    {"PopupMenuCopyQuickDataSheet", "CopyQuickDataSheet2", TextCommand::QuickData, 2},
    {"PopupMenuCopyQuickDataSheet", "CopyQuickDataSheet3", TextCommand::QuickData, 3},
    {"PopupMenuCopyQuickDataSheet", "CopyQuickDataSheet4", TextCommand::QuickData, 4},
    {"PopupMenuCopyQuickDataSheet", "CopyQuickDataSheet5", TextCommand::QuickData, 5},
    {"PopupMenuCopyQuickDataSheet", "CopyQuickDataSheetAll", TextCommand::QuickData, 0},
};

// Returns the text of the first label in names that the form has, or an empty string when none is
// found; a label with empty text is returned as is, not skipped.
QString labelText(const TMainForm &form, std::initializer_list<const char *> names)
{
    for (const char *name : names)
        if (const auto *label = form.findChild<QLabel *>(QString::fromLatin1(name)))
            return label->text();
    return {};
}
} // namespace

// m_writer is given *m_access, so m_access must be initialised first, as the header's declaration
// order ensures; m_commands is made in the body because it needs both the writer and the hooks.
CopyController::CopyController(TMainForm &form)
    : QObject(&form), m_form(form), m_access(std::make_unique<QtClipboardAccess>()),
      m_writer(std::make_unique<ClipboardWriter>(*m_access))
{
    // Set before anything else can look the controller up; attach relies on it to avoid making a
    // second one.
    setObjectName(QString::fromLatin1(controllerName));
    CopyCommands::Hooks hooks;
    // The hook reads the widgets each time a command runs, so commands copy what is shown at that
    // moment rather than a snapshot.
    hooks.values = [this] { return valuesFromWindow(); };
    hooks.showWarning = [this](const QString &warning) {
        QMessageBox::warning(&m_form, QStringLiteral("Error"), warning);
    };
    m_commands = std::make_unique<CopyCommands>(*m_writer, std::move(hooks));
    // Labels missing from the form are skipped.
    for (const char *name :
         {"LabelPartNo", "LabelTypeCode", "LabelDESCRIPTION"})
        if (auto *label = form.findChild<QLabel *>(QString::fromLatin1(name)))
            copyOnDoubleClick(label);
}

CopyController::~CopyController() = default;

// Repeated calls return the controller made by the first; a new one is owned by the form through
// its QObject parent.
CopyController *CopyController::attach(TMainForm &form)
{
    if (CopyController *existing = of(form))
        return existing;
    return new CopyController(form);
}

// Only direct children are searched, so a same-named object deeper in the widget tree is never
// returned.
CopyController *CopyController::of(TMainForm &form)
{
    return form.findChild<CopyController *>(QString::fromLatin1(controllerName),
                                            Qt::FindDirectChildrenOnly);
}

// The writer is repointed before the move releases the old access; the other order would leave the
// writer referring to a destroyed object. access must not be null, since it is dereferenced
// without a check.
void CopyController::setClipboardAccess(std::unique_ptr<ClipboardAccess> access)
{
    m_writer->setAccess(*access);
    m_access = std::move(access);
}

// Everything is read from the widgets at call time; strokeTypeCode simply repeats the shown type
// code. The language fields stay default without a language in the context, and languageName stays
// empty without a language combo box.
DetailValues CopyController::valuesFromWindow() const
{
    DetailValues v;
    ProductHeading &h = v.heading;
    h.partNo = labelText(m_form, {"LabelPartNo"});
    h.typeCode = labelText(m_form, {"LabelTypeCode"});
    h.description = labelText(m_form, {"LabelDESCRIPTION"});
    h.id1 = m_form.ui->EditID1->text();
    h.id2 = m_form.ui->EditID2->text();
    // isVisibleTo(&m_form) asks whether the field would be visible once the form is shown, so the
    // answer does not depend on the window itself being on screen.
    h.id2Visible = m_form.ui->EditID2->isVisibleTo(&m_form);
    h.strokeTypeCode = h.typeCode;
    if (const InterfaceLanguage *language = m_form.context().Language) {
        v.languageCaption = language->texts().line(12);
        v.protocol = language->state().Protocol;
    }
    if (m_form.LanguageCB)
        v.languageName = m_form.LanguageCB->currentText();
    return v;
}

// Adds six action items whose object names join prefix and stem, for example "FF" and "DataSheet"
// give "FFDataSheet", then the optional plain-link item; the menu belongs to parent.
QMenu *CopyController::buildLinkMenu(LinkKind kind, QWidget *parent)
{
    const LinkMenuNames *names = nullptr;
    // The loop keeps the last match, and each kind appears once in the table, so that match is the
    // only one.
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
        // The one exception: ProductCompare's copy item is named "MenuItemProductCompare", not
        // "CopyProductCompare".
        a->setObjectName(kind == LinkKind::ProductCompare && item.action == LinkAction::Copy
                             ? QStringLiteral("MenuItemProductCompare")
                             : QString::fromLatin1(item.prefix) + stem);
        // Stores the LinkAction's integer value, so reordering that enum changes the stored
        // indices.
        a->setProperty("imageIndex", int(item.action));
        // Kind and action are captured by value; with this as context object, Qt drops the
        // connection when the controller is destroyed.
        connect(a, &QAction::triggered, this,
                [this, kind, action = item.action] { m_commands->linkCommand(kind, action); });
    }
    if (names->plainLink) {
        menu->addSeparator();
        QAction *a = menu->addAction(QStringLiteral("Link"));
        a->setObjectName(QString::fromLatin1(names->plainLink));
        a->setProperty("imageIndex", int(LinkAction::Link));
        // Search's plain link runs as a link command with LinkAction::Link; every other kind's
        // plain-link item calls copyLink instead.
        if (kind == LinkKind::Search)
            connect(a, &QAction::triggered, this,
                    [this] { m_commands->linkCommand(LinkKind::Search, LinkAction::Link); });
        else
            connect(a, &QAction::triggered, this, [this, kind] { m_commands->copyLink(kind); });
    }
    return menu;
}

// The menu is created on the first matching entry, so an unknown name allocates nothing and
// returns null; captions start out equal to the object names.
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
        QAction *a = menu->addAction(QString::fromLatin1(entry.item));
        a->setObjectName(QString::fromLatin1(entry.item));
        connect(a, &QAction::triggered, this,
                [this, command = entry.command, argument = entry.argument] {
                    m_commands->copyText(command, argument);
                });
    }
    return menu;
}

void CopyController::copyOnDoubleClick(QWidget *label)
{
    label->installEventFilter(this);
}

// Only double clicks on QLabel objects are consumed (true stops further handling); a non-label
// passed to copyOnDoubleClick keeps its normal double-click behaviour.
bool CopyController::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick)
        if (const auto *label = qobject_cast<QLabel *>(watched)) {
            // Goes straight to the writer, bypassing CopyCommands, so no hooks or layouts are
            // involved.
            m_writer->CopyTextToClipboard(label->text());
            return true;
        }
    return QObject::eventFilter(watched, event);
}
