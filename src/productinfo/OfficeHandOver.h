#pragma once

#include "ClipboardWriters.h"
#include "foundation/Launcher.h"

#include <QString>

#include <array>

// The hand-over of a copy to a word processor or a mail program. There is no automation of
// office programs here: "Word" writes the HTML document into the private temporary folder and
// opens it with the desktop's handler; "Outlook" opens a new mail with subject and plain body
// through a mailto: address, and the formatted copy stays on the clipboard to paste.
namespace OfficeHandOver {

enum class Target { Word, Outlook };

struct SubjectInput {
    QString subject;          // given by the caller; may be empty
    bool withDetails = false; // add the product's description, type code and part number
    bool ticketSystemCopy = false;
    ProductHeading heading;
    // Captions of additional information 1 to 4 and whether each goes onto the clipboard.
    std::array<QString, 4> addInfoCaptions;
    std::array<bool, 4> addInfoOnClipboard{};
};
QString mailSubject(const SubjectInput &in);

// A complete HTML page around the copied fragment.
QByteArray wordDocument(const QString &htmlFragment, const QString &title);
// Writes the page under a new name (mode 0600) in the private folder; empty on failure.
QString writeWordDocument(const QString &htmlFragment, const QString &title);

struct Result {
    bool ok = false;
    QString message; // the error to show, "Could not start Outlook or Word Task\r\n" + detail
    QString notice;  // what the user must know although it worked (a mail body cut short)
};
// A mail body a mail program takes: whole lines up to Launcher::MaxMailBody characters, and how
// many of all lines it keeps.
struct MailBody {
    QString text;
    qsizetype keptLines = 0;
    qsizetype allLines = 0;
};
MailBody mailBody(const QString &text);
// What the text is, for the notice when the mail holds only its beginning: a table whose first
// line is its heading, a table of rows only, or a running text such as one product's data.
// linesAfterTable: lines that follow a table's rows (its legend), which the notice does not count.
enum class Body { Table, TableWithoutHeading, Text };
Result handOver(Launcher &launcher, Target target, const QString &subject,
                const QString &htmlFragment, const QString &text, Body body,
                qsizetype linesAfterTable = 0);

} // namespace OfficeHandOver
