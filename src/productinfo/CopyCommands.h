#pragma once

#include "ClipboardWriters.h"
#include "foundation/Launcher.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <array>

// What the one-click copy commands read of the detail panel, taken when a command runs.
struct DetailValues {
    ProductHeading heading;         // part number, codes, description, stroke, links
    std::array<QString, 9> addInfo; // captions of the additional-information labels
    bool showAlternatives = false;  // column 4 holds alternatives
    struct Alternative {
        QString partNo;
        QString typeCode; // stroke inserted
    };
    std::array<Alternative, 4> alternatives;  // empty entries where there are fewer
    QList<QPair<QString, QString>> quickData; // name, value
    QString languageCaption;                  // "Language"
    QString languageName;                     // the interface language chosen
    QString protocol;                         // the portal of the language in force (icons)
};

// The links of the detail panel that the link menus copy or open.
enum class LinkKind {
    DataSheet,
    RelDataSheet,
    UserManual,
    SpareParts,
    Accessories,
    RevAccessories,
    Documentation,
    CAD,
    Add2Basket,
    ProductCompare,
    Search,
    OnlineSearchFor,
    // plain-link commands only
    Drawing,
    HiResPhoto,
    AlternativesCompare,
};

// What a link-menu item does, by its fixed image index.
enum class LinkAction {
    Copy = 0,
    Outlook = 1,
    Firefox = 2,
    Chrome = 3,
    InternetExplorer = 4,
    Edge = 7,
    Link = 8,
};

// The text layouts of the copy menus of the part number, type code, description and ID codes.
enum class TextCommand {
    PartNo,                // CopyPartNoToClipboard
    PartNoAndCode,         // CopyPartNoandTypeToClipboard
    PartNoCodeDescription, // CopyPartNoandTypeAndRestToClipboard
    Code,                  // CopyTypeCodeToClipboard
    TypeCodeShort,         // CopyTypeCodeShortToClipboard
    CodeAndPartNo,         // CopyTypeAndPartNoToClipboard
    CodePartNoDescription, // CopyTypeAndPartNoAndRestToClipboard
    Description,           // CopyDescriptionToClipboard, CopyDIZ2..5: argument = tag 1..5
    DescriptionPartNoCode, // CopyDescrAndPartNoAndTypeToClipboard
    DescriptionCodePartNo, // CopyDescrAndTypeAndPartNoToClipboard
    AddInfo,               // MenuItemCopyAddInfo..9 (not 4): argument = column 1..9
    Alternative,           // MenuItemCopyAddInfo4, MenuItemCopyAlternative2..4: argument 1..4
    AlternativePartNo,     // MenuItemCopyPNAlternative1..4
    AlternativeAll,        // MenuItemCopyAllAlternative1..4
    QuickData,             // CopyQuickDataSheet1..5 (argument 1..5), CopyQuickDataSheetAll (0)
    IdCode,                // ID1CopyCode
    IdMatchCode,           // CopyID1MatchCode
    SapLines,              // CopyIDforSAP
};

namespace CopyText {
// The type code, or ID code 1 when that is longer.
QString code(const ProductHeading &h);
// The text a command copies (before the writer adds CR LF).
QString textFor(TextCommand command, const DetailValues &v, int argument = 0);
// What a copy menu's item shows of what it copies: the fields joined with blanks (one between
// part number, type and description, two after a leading type or description), the type as the
// two input fields joined by a blank when the second one is shown.
QString previewFor(TextCommand command, const DetailValues &v, int argument = 0);
// Whether the clipboard monitor passes over that copy: the layouts that end in the description
// after an ID pair, and the alternatives' type codes, are searched like a copy of another program.
MonitorMark markFor(TextCommand command, const DetailValues &v);
// Seven lines of 120 characters of ID code 1 (and seven of ID code 2 when shown), CR LF between.
QString sapLines(const QString &id1, const QString &id2, bool id2Visible);
// Part numbers and type codes of the alternatives text "pn1;tc1;pn2;tc2;..." (at most four).
std::array<DetailValues::Alternative, 4> parseAlternatives(const QString &text);
// The caption of the alternatives label: one line for a single alternative, otherwise two lines
// with the third and fourth appended to the second. Empty without a first alternative.
QString alternativesCaption(const std::array<DetailValues::Alternative, 4> &alternatives,
                            const QString &description);
} // namespace CopyText

// What the copy commands read and start outside themselves: the detail panel's values, its links
// and captions, the browsers, the mail program and the warnings. The main window's copy controller
// is the one implementation in the program.
class CopySource {
public:
    virtual ~CopySource() = default;
    virtual DetailValues values() const = 0;
    // The link of a kind; rebuilt by the link builders where the menu asks for a fresh one.
    virtual QString link(LinkKind kind) = 0;
    // The caption of a link-menu block (the button's hint, the label's caption, ...).
    virtual QString caption(LinkKind kind) const = 0;
    // Opens a link in a browser; the result's message is the warning to show.
    virtual LaunchResult openInBrowser(const QString &link, LinkAction browser) = 0;
    // A new mail with the clipboard's block (subject, with product details).
    virtual void outlook(const QString &subject, bool withDetails) = 0;
    virtual void showWarning(const QString &warning) = 0;
};

// The copy and link commands of the detail panel, free of widgets.
class CopyCommands {
public:
    CopyCommands(ClipboardWriter &writer, CopySource &source) : m_writer(writer), m_source(source)
    {
    }

    // For the browser actions the outcome of the start (Refused when nothing can start one);
    // Started for the others.
    LaunchResult Add_and_Copy(const QString &caption, const QString &link, bool withHeading,
                              LinkAction action, const QString &extra);
    // A link-menu item: the kind's caption and link, with the heading where the menu has one.
    void linkCommand(LinkKind kind, LinkAction action);
    // A plain-link item: the link alone as text, searched by the monitor like any other copy.
    void copyLink(LinkKind kind);
    void copyText(TextCommand command, int argument = 0);
    // The clipboard monitor's copy-back after a hit: whatever the layout, the monitor passes over
    // it, so the hit is not searched again.
    void copyBack(TextCommand command);
    // The copy actions of the function keys (81 to 85, 94, 97, 98); false for any other code.
    bool runFunctionKey(int code);

    static bool withHeading(LinkKind kind);
    // The last block of Add_and_Copy.
    const CopyBuilder &lastBlock() const { return m_block; }

private:
    ClipboardWriter &m_writer;
    CopySource &m_source;
    CopyBuilder m_block;
};
