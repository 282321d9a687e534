#pragma once

#include <QString>

class ClipboardAccess;
class QImage;

// Whether the program's own clipboard monitor passes over a copy or searches it like any other.
enum class MonitorMark { Ignored, Searched };

// The writers every copy command ends in. A write the monitor is to pass over is marked as the
// program's own (see ClipboardAccess); no writer touches the monitor's guard flags, so a write the
// system refused cannot swallow the user's next copy.
class ClipboardWriter {
public:
    explicit ClipboardWriter(ClipboardAccess &access) : m_access(&access) {}
    void setAccess(ClipboardAccess &access) { m_access = &access; }

    // The text followed by CR LF, as plain text; the caller says whether the monitor searches it.
    bool CopyTextToClipboard(const QString &text, MonitorMark mark);
    // A field's selected text as it stands, as the field's own copy puts it; passed over by the
    // monitor.
    bool CopyFieldSelection(const QString &text);
    // The HTML fragment (when not empty) as text/html and the text as plain text, together; the
    // monitor always passes over it.
    bool CopyHTMLToClipBoard(const QString &text, const QString &htmlFragment);
    // A picture in the picture's own clipboard form, no text (the monitor finds nothing in it).
    bool CopyImageToClipboard(const QImage &image);
    // Nothing on the clipboard any more (the monitor passes over the change).
    bool EmptyClipboard();

private:
    ClipboardAccess *m_access;
};

// The heading of the product shown in the detail panel, as the copies put it above their lines.
struct ProductHeading {
    QString description;
    QString typeCode; // as the panel shows it
    QString partNo;
    QString id1, id2;
    bool id2Visible = false;
    QString strokeTypeCode; // the type code with the stroke field's value inserted
    bool starVisible = false;
    QString catalogueLink; // the product's catalogue page
    QString rowKind;       // BTN_ of the focused row
};

// The two copy buffers and the line builders that append to both renditions at once. Every value
// is escaped for HTML; a link that is not http or https becomes no link in the HTML rendition.
class CopyBuilder {
public:
    // protocol: scheme and site of the maker's portal, trailing "/" (the icons live there).
    explicit CopyBuilder(QString protocol = {}, bool ticketSystemCopy = false)
        : m_protocol(std::move(protocol)), m_ticketSystemCopy(ticketSystemCopy)
    {
    }

    QString HTMLString;
    QString TXTString;

    void PrepareStrings(const QString &caption, const QString &link = {},
                        const QString &iconFile = {});
    void PrepareIconAndStrings(const QString &iconFile, const QString &caption,
                               const QString &link);
    void PrepareTableLine(const QString &name, const QString &value);
    void PrepareHeaderForClipboard(const ProductHeading &h);

    // The link attribute-escaped when it is an http or https address, else empty.
    static QString safeHref(const QString &link);

private:
    QString iconAddress(const QString &iconFile) const;

    QString m_protocol;
    bool m_ticketSystemCopy = false;
};
