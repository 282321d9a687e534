/*
 * Builds what goes to a word processor or a mail program and hands it over through the Launcher.
 * mailSubject makes the one-line subject. handOver either writes a whole HTML page to a temporary
 * file (wordDocument, writeWordDocument) and opens it with the desktop handler, or cuts the plain
 * text with mailBody and opens a new mail with it. When the body was cut, handOver turns
 * mailBody's line counts into kept table rows and returns a notice along with success.
 */
#include "OfficeHandOver.h"

#include "foundation/FileUtils.h"

#include <QFile>

#include <algorithm>

namespace OfficeHandOver {

// With details, a non-empty subject is followed by ": ", then description, type code and part
// number, each followed by a space. For a ticket-system copy, the captions of the additional
// information chosen for the clipboard come last, and only the first caption gets a trailing
// space.
QString mailSubject(const SubjectInput &in)
{
    QString s;
    if (in.withDetails) {
        if (!in.subject.isEmpty())
            s = in.subject + QStringLiteral(": ");
        const ProductHeading &h = in.heading;
        s += h.description + u' ' + h.typeCode + u' ' + h.partNo + u' ';
        if (in.ticketSystemCopy) {
            for (std::size_t i = 0; i < 4; ++i)
                if (in.addInfoOnClipboard[i])
                    s += in.addInfoCaptions[i] + (i == 0 ? QStringLiteral(" ") : QString());
        }
    } else {
        s = in.subject;
    }
    // A subject is one line.
    s.replace(u'\r', u' ').replace(u'\n', u' ');
    return s;
}

// Only the title is HTML-escaped; the fragment goes in as given and must already be HTML. Both are
// UTF-8, matching the declared charset.
QByteArray wordDocument(const QString &htmlFragment, const QString &title)
{
    return QByteArrayLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>") +
           title.toHtmlEscaped().toUtf8() + QByteArrayLiteral("</title></head>\n<body>") +
           htmlFragment.toUtf8() + QByteArrayLiteral("</body></html>\n");
}

QString writeWordDocument(const QString &htmlFragment, const QString &title)
{
    const QString path = FileUtils::GetTempFile(QStringLiteral(".html"));
    // An empty path from the temp-file helper is passed on as failure.
    if (path.isEmpty())
        return {};
    QFile f(path);
    // A failed open, write or flush removes the partial file, so no half-written page is opened.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        f.write(wordDocument(htmlFragment, title)) < 0 || !f.flush()) {
        f.remove();
        return {};
    }
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return path;
}

// Every error message starts with the shared failed line. A successful mail may still carry a
// notice.
Result handOver(Launcher &launcher, Target target, const QString &subject,
                const QString &htmlFragment, const QString &text, Body kind,
                qsizetype linesAfterTable)
{
    const QString failed = QStringLiteral("Could not start Outlook or Word Task\r\n");
    if (target == Target::Word) {
        const QString path = writeWordDocument(htmlFragment, subject);
        if (path.isEmpty())
            return {false, failed + QStringLiteral("The document could not be written.")};
        const LaunchResult r = launcher.openWithDesktop(path);
        if (!r.ok())
            return {false, failed + QStringLiteral("No program opens ") + path};
        return {true, {}};
    }
    // Only the body is shortened to what the mail program takes; the subject goes as given.
    const MailBody body = mailBody(text);
    const LaunchResult r = launcher.composeMail(subject, body.text);
    if (!r.ok())
        return {false, failed + QStringLiteral("No mail program is set up.")};
    Result done{true, {}, {}};
    if (body.keptLines >= body.allLines)
        return done;
    if (kind != Body::Text) {
        // Rows are products: neither the heading nor the legend below them counts.
        const qsizetype heading = kind == Body::Table ? 1 : 0;
        const qsizetype rows = std::max<qsizetype>(
            body.allLines - heading - std::max<qsizetype>(linesAfterTable, 0), 0);
        const qsizetype kept = std::clamp<qsizetype>(body.keptLines - heading, 0, rows);
        if (kept >= rows)
            return done; // only the legend fell off
        done.notice = QStringLiteral("The mail holds only the first %1 of %2 rows: a mail program "
                                     "takes no longer text this way. The whole table is on the "
                                     "clipboard; paste it into the mail.")
                          .arg(kept)
                          .arg(rows);
    } else
        done.notice = QStringLiteral("The mail holds only the beginning of the text: a mail "
                                     "program takes no longer text this way. The whole text is on "
                                     "the clipboard; paste it into the mail.");
    return done;
}

// allLines is counted after trailing CR and LF are stripped, so "a\nb\r\n" counts 2 and a text of
// only line breaks counts 0. A text within the limit is kept whole, trailing breaks included.
MailBody mailBody(const QString &text)
{
    MailBody m;
    QString t = text;
    while (t.endsWith(u'\n') || t.endsWith(u'\r'))
        t.chop(1);
    m.allLines = t.isEmpty() ? 0 : t.count(u'\n') + 1;
    if (text.size() <= Launcher::MaxMailBody) {
        m.text = text;
        m.keptLines = m.allLines;
        return m;
    }
    // Whole rows only: a row cut in the middle reads as a wrong value.
    const qsizetype end = t.lastIndexOf(u'\n', Launcher::MaxMailBody);
    // With no line feed in reach, or only one at index 0, nothing is kept: a first line longer
    // than the limit gives an empty body and keptLines 0.
    m.text = end > 0 ? t.left(end) : QString();
    // Drops the CR left over from a CRLF ending.
    if (m.text.endsWith(u'\r'))
        m.text.chop(1);
    m.keptLines = m.text.isEmpty() ? 0 : m.text.count(u'\n') + 1;
    return m;
}

} // namespace OfficeHandOver
