/*
 * Turns a snapshot of the detail panel into the texts of its copy commands and carries those
 * commands out. The CopyText functions are pure: from one DetailValues they derive the copied
 * text, the menu preview and whether the clipboard monitor passes over the copy. CopyCommands
 * reads a fresh snapshot from CopySource for each command and writes through ClipboardWriter.
 * Add_and_Copy builds the HTML and text block in m_block, which it keeps for lastBlock, then
 * copies it, mails it, opens a browser or copies the bare link.
 */
#include "CopyCommands.h"

#include "foundation/TextUtils.h"

namespace {
const QChar tab = u'\t';

// Drops every occurrence of any of the given characters, so "AB-12/3" with "-/" gives "AB123".
QString removeChars(QString s, QStringView chars)
{
    s.removeIf([chars](QChar c) { return chars.contains(c); });
    return s;
}

// n counts from 1. Any n outside 1 to 4 yields a shared empty entry, so callers get empty strings
// instead of indexing out of range.
const DetailValues::Alternative &alternative(const DetailValues &v, int n)
{
    static const DetailValues::Alternative none;
    return (n >= 1 && n <= 4) ? v.alternatives[size_t(n - 1)] : none;
}
} // namespace

namespace CopyText {

QString code(const ProductHeading &h)
{
    // A tie keeps the type code; type code "ABC" against ID code 1 "ABCD" gives "ABCD".
    return h.typeCode.size() >= h.id1.size() ? h.typeCode : h.id1;
}

QString sapLines(const QString &id1, const QString &id2, bool id2Visible)
{
    // Each ID is always cut into exactly seven pieces, with pieces past its end left empty. A
    // 130-character ID gives lines of 120 and 10 characters and five empty lines, and anything
    // beyond 840 characters is not copied.
    constexpr int lineLength = 120;
    constexpr int lines = 7;
    QStringList out;
    auto cut = [&out](const QString &id) {
        for (int i = 0; i < lines; ++i)
            out << id.mid(i * lineLength, lineLength);
    };
    cut(id1);
    if (id2Visible)
        cut(id2);
    return out.join(QStringLiteral("\r\n"));
}

std::array<DetailValues::Alternative, 4> parseAlternatives(const QString &text)
{
    std::array<DetailValues::Alternative, 4> result;
    for (int i = 0; i < 4; ++i) {
        // Alternative k reads tokens 2k-1 and 2k, so the first takes tokens 1 and 2 and the fourth
        // takes 7 and 8.
        result[size_t(i)].partNo = TextUtils::GetToken(text, u";", 2 * i + 1);
        result[size_t(i)].typeCode = TextUtils::GetToken(text, u";", 2 * i + 2);
    }
    return result;
}

QString alternativesCaption(const std::array<DetailValues::Alternative, 4> &alternatives,
                            const QString &description)
{
    const auto &[p1, t1] = alternatives[0];
    if (p1.isEmpty())
        return {};
    if (alternatives[1].partNo.isEmpty())
        return description + QStringLiteral(": ") + t1;
    // With description "Alt" and three alternatives this gives "Alt 1: T1", a newline, then "Alt
    // 2: T2 3:T3". A fourth alternative is appended even when the third is empty.
    QString caption = description + QStringLiteral(" 1: ") + t1 + u'\n' + description +
                      QStringLiteral(" 2: ") + alternatives[1].typeCode;
    for (int k = 3; k <= 4; ++k)
        if (!alternatives[size_t(k - 1)].partNo.isEmpty())
            caption += QStringLiteral(" %1:").arg(k) + alternatives[size_t(k - 1)].typeCode;
    return caption;
}

QString textFor(TextCommand command, const DetailValues &v, int argument)
{
    const ProductHeading &h = v.heading;
    const QString pair = h.id1 + tab + h.id2;
    // The ID pair is tab-separated and is used only while the second field is shown; otherwise the
    // code is the longer of type code and ID code 1.
    const QString c = h.id2Visible ? pair : code(h);
    const QString &pn = h.partNo;
    const QString &desc = h.description;
    switch (command) {
    case TextCommand::PartNo:
        return pn;
    case TextCommand::PartNoAndCode:
        return pn + tab + c;
    case TextCommand::PartNoCodeDescription:
        return pn + tab + c + tab + desc;
    case TextCommand::Code:
        return c;
    case TextCommand::TypeCodeShort:
        return removeChars(h.typeCode, u"-/ .");
    case TextCommand::CodeAndPartNo:
        return c + tab + pn;
    case TextCommand::CodePartNoDescription:
        return c + tab + pn + tab + desc;
    case TextCommand::Description:
        // The argument picks one "|"-separated part only when the description has a "|"; argument
        // 0, or no "|", copies the whole description.
        if (desc.contains(u'|') && argument >= 1)
            return TextUtils::GetToken(desc, u"|", argument);
        return desc;
    case TextCommand::DescriptionPartNoCode:
        return desc + tab + pn + tab + c;
    case TextCommand::DescriptionCodePartNo:
        return desc + tab + c + tab + pn;
    case TextCommand::AddInfo:
        // Arguments 1 to 9 map to addInfo[0] to addInfo[8]; any other argument copies nothing.
        return (argument >= 1 && argument <= 9) ? v.addInfo[size_t(argument - 1)] : QString();
    case TextCommand::Alternative:
        // When column 4 holds no alternatives, the fourth additional-information caption is copied
        // whatever the argument.
        return v.showAlternatives ? alternative(v, argument).typeCode : v.addInfo[3];
    case TextCommand::AlternativePartNo:
        // Kept as text: part numbers may begin with zeros.
        return alternative(v, argument).partNo;
    case TextCommand::AlternativeAll:
        return alternative(v, argument).partNo + u' ' + alternative(v, argument).typeCode;
    case TextCommand::QuickData:
        // Argument 0 copies every entry as "name : value", each followed by a newline. Arguments 1
        // up to the entry count copy one entry without a newline.
        if (argument == 0) {
            QString all;
            for (const auto &[name, value] : v.quickData)
                all += name + QStringLiteral(" : ") + value + u'\n';
            return all;
        }
        if (argument >= 1 && argument <= v.quickData.size())
            return v.quickData[argument - 1].first + QStringLiteral(" : ") +
                   v.quickData[argument - 1].second;
        return {};
    case TextCommand::IdCode:
        // This tests only whether ID code 2 is empty, not whether it is shown.
        return h.id2.isEmpty() ? h.id1 : pair;
    case TextCommand::IdMatchCode: {
        // Both IDs lose "+", "-", "/", blanks, dots and commas, so "12-34/5.6" becomes "123456".
        const QString id1 = removeChars(h.id1, u"+-/ .,");
        return h.id2.isEmpty() ? id1 : id1 + tab + removeChars(h.id2, u"+-/ .,");
    }
    case TextCommand::SapLines:
        return sapLines(h.id1, h.id2, h.id2Visible);
    }
    return {};
}

QString previewFor(TextCommand command, const DetailValues &v, int argument)
{
    const ProductHeading &h = v.heading;
    // The preview joins the ID pair with a blank, whereas the copied text uses a tab.
    const QString type = h.id2Visible ? h.id1 + u' ' + h.id2 : code(h);
    const QString &pn = h.partNo;
    const QString &desc = h.description;
    const QString two = QStringLiteral("  ");
    switch (command) {
    case TextCommand::PartNoAndCode:
        return pn + u' ' + type;
    case TextCommand::PartNoCodeDescription:
        return pn + u' ' + type + u' ' + desc;
    case TextCommand::Code:
        return type;
    case TextCommand::TypeCodeShort:
        return removeChars(type, u"-/ .");
    case TextCommand::CodeAndPartNo:
        return type + two + pn;
    case TextCommand::CodePartNoDescription:
        return type + two + pn + u' ' + desc;
    case TextCommand::DescriptionPartNoCode:
        return desc + two + pn + u' ' + type;
    case TextCommand::DescriptionCodePartNo:
        return desc + two + type + two + pn;
    // Every other command previews exactly the text it copies.
    default:
        return textFor(command, v, argument);
    }
}

MonitorMark markFor(TextCommand command, const DetailValues &v)
{
    switch (command) {
    case TextCommand::PartNoCodeDescription:
    case TextCommand::CodePartNoDescription:
    case TextCommand::DescriptionPartNoCode:
    case TextCommand::DescriptionCodePartNo:
        // Only the four layouts that end in the description are searched, and only while the ID
        // pair is shown.
        return v.heading.id2Visible ? MonitorMark::Searched : MonitorMark::Ignored;
    case TextCommand::Alternative:
        return v.showAlternatives ? MonitorMark::Searched : MonitorMark::Ignored;
    default:
        return MonitorMark::Ignored;
    }
}

} // namespace CopyText

bool CopyCommands::withHeading(LinkKind kind)
{
    // Data sheet and product compare blocks go out without the product heading.
    switch (kind) {
    case LinkKind::DataSheet:
    case LinkKind::ProductCompare:
        return false;
    default:
        return true;
    }
}

LaunchResult CopyCommands::Add_and_Copy(const QString &caption, const QString &link,
                                        bool withHeading, LinkAction action, const QString &extra)
{
    const DetailValues v = m_source.values();
    // A new builder replaces the last block on each call, using the portal of this snapshot for
    // the icons. The font tag is set before any line is added, and the lines follow in the order
    // heading, language, caption with link, then the extra lines.
    m_block = CopyBuilder(v.protocol);
    m_block.HTMLString =
        QStringLiteral("<font size=\"3\" face=\"Arial,Geneva,Helvetica,sans-serif\">");
    if (withHeading)
        m_block.PrepareHeaderForClipboard(v.heading);
    m_block.PrepareStrings(v.languageCaption + QStringLiteral(": ") + v.languageName);
    m_block.PrepareStrings(caption, link);
    // The extra text may hold lines, parted by the markup's line break: each becomes a line of
    // both forms, its text escaped like any other.
    for (const QString &line : extra.split(QStringLiteral("<br>")))
        m_block.PrepareStrings(line);

    switch (action) {
    case LinkAction::Copy:
        m_writer.CopyHTMLToClipBoard(m_block.TXTString, m_block.HTMLString);
        break;
    // The clipboard is written before the mail is started, because the mail takes its block from
    // the clipboard.
    case LinkAction::Outlook:
        m_writer.CopyHTMLToClipBoard(m_block.TXTString, m_block.HTMLString);
        m_source.outlook(caption, withHeading);
        break;
    case LinkAction::Firefox:
    case LinkAction::Chrome:
    case LinkAction::InternetExplorer:
    case LinkAction::Edge: {
        // A browser action puts nothing on the clipboard; the launcher's outcome is returned and
        // its message shown as a warning.
        const LaunchResult result = m_source.openInBrowser(link, action);
        if (!result.message.isEmpty())
            m_source.showWarning(result.message);
        return result;
    }
    case LinkAction::Link:
        m_writer.CopyTextToClipboard(link, MonitorMark::Ignored);
        break;
    }
    return {LaunchResult::Started, {}};
}

void CopyCommands::linkCommand(LinkKind kind, LinkAction action)
{
    const QString caption = m_source.caption(kind);
    const QString link = m_source.link(kind);
    // An empty extra still adds one empty line to the block, because splitting an empty string
    // yields one empty part.
    Add_and_Copy(caption, link, withHeading(kind), action, {});
}

void CopyCommands::copyLink(LinkKind kind)
{
    m_writer.CopyTextToClipboard(m_source.link(kind), MonitorMark::Searched);
}

void CopyCommands::copyText(TextCommand command, int argument)
{
    // Text and mark come from the same snapshot, so they agree on whether the ID pair is shown.
    const DetailValues v = m_source.values();
    m_writer.CopyTextToClipboard(CopyText::textFor(command, v, argument),
                                 CopyText::markFor(command, v));
}

void CopyCommands::copyBack(TextCommand command)
{
    m_writer.CopyTextToClipboard(CopyText::textFor(command, m_source.values()),
                                 MonitorMark::Ignored);
}

bool CopyCommands::runFunctionKey(int code)
{
    // 84 copies the whole description: a function key has no tag to pick one of its parts.
    static constexpr std::pair<int, TextCommand> keys[] = {
        {81, TextCommand::PartNo},
        {82, TextCommand::PartNoAndCode},
        {83, TextCommand::PartNoCodeDescription},
        {84, TextCommand::Description},
        {85, TextCommand::Code},
        {94, TextCommand::SapLines},
        {97, TextCommand::CodeAndPartNo},
        {98, TextCommand::CodePartNoDescription},
    };
    // The first matching key copies its layout with argument 0.
    for (const auto &[key, command] : keys)
        if (key == code) {
            copyText(command);
            return true;
        }
    return false;
}
