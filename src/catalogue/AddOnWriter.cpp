/*
 * Edits customer add-on text files in place: search-key lines, product-filter part numbers and the
 * enciphering of data sections. Each public writer runs the same path: readLines decodes the file
 * into TextLines (encoding, byte-order mark, line end and final line end detected from the bytes),
 * the lines are edited with the helpers that locate sections by header, and writeLines encodes
 * them back the same way and replaces the file atomically. A failure at any step returns before
 * writeLines, so the file on disk is only replaced with a complete result.
 */
#include "AddOnWriter.h"

#include "foundation/Codepage1252.h"
#include "foundation/FileUtils.h"
#include "foundation/IniFile.h"
#include "foundation/TextCipher.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

namespace AddOn {

namespace {

bool isHeader(QStringView line)
{
    const QStringView t = line.trimmed();
    return t.startsWith(u'[') && t.endsWith(u']');
}

// Matching ignores case and spaces inside the brackets, so "[ settings ]" is a header of
// "Settings".
bool isHeaderOf(QStringView line, QStringView section)
{
    const QStringView t = line.trimmed();
    return isHeader(t) &&
           t.sliced(1, t.size() - 2).trimmed().compare(section, Qt::CaseInsensitive) == 0;
}

// [first data line, end) of a section; nullopt when the file has none.
std::optional<std::pair<qsizetype, qsizetype>> sectionRange(const QStringList &lines,
                                                            QStringView section)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!isHeaderOf(lines[i], section))
            continue;
        qsizetype end = i + 1;
        while (end < lines.size() && !isHeader(lines[end]))
            ++end;
        // Blank lines before the next section stay where they are.
        qsizetype last = end;
        while (last > i + 1 && lines[last - 1].trimmed().isEmpty())
            --last;
        return std::make_pair(i + 1, last);
    }
    return std::nullopt;
}

// "key = v" gives "key"; a line without "=" gives the whole trimmed line.
QString nameOf(QStringView line)
{
    const qsizetype eq = line.indexOf(u'=');
    return (eq < 0 ? line : line.first(eq)).trimmed().toString();
}

// The error names the path and either the size limit or the reader's own message; error must not
// be null.
std::optional<TextLines> readLines(const QString &path, QString *error)
{
    const FileUtils::FileRead read = FileUtils::readRegularFile(path, kMaxFileSize);
    if (!read.ok()) {
        *error = read.status == FileUtils::FileRead::Status::TooLarge
                     ? QString(path + QStringLiteral(" is larger than 64 MiB"))
                     : QString(path + QStringLiteral(": ") + read.error);
        return std::nullopt;
    }
    return TextLines::fromBytes(read.bytes);
}

// Encoding happens before anything touches the disk, so text that the file's encoding cannot hold
// leaves the file unchanged.
WriteResult writeLines(const QString &path, const TextLines &text)
{
    const auto bytes = text.toBytes();
    if (!bytes)
        return {false,
                path + QStringLiteral(": the text cannot be written in the file's encoding")};
    // The replacement keeps the permissions of the file it replaces.
    const QFileInfo info(path);
    // Only the six read and write bits are carried over; execute bits are not. When none of them
    // maps, the new file gets 0644.
    int unixMode = 0;
    const QFileDevice::Permissions p = info.permissions();
    unixMode |= p & QFileDevice::ReadOwner ? 0400 : 0;
    unixMode |= p & QFileDevice::WriteOwner ? 0200 : 0;
    unixMode |= p & QFileDevice::ReadGroup ? 0040 : 0;
    unixMode |= p & QFileDevice::WriteGroup ? 0020 : 0;
    unixMode |= p & QFileDevice::ReadOther ? 0004 : 0;
    unixMode |= p & QFileDevice::WriteOther ? 0002 : 0;
    if (!FileUtils::writeFileAtomically(path, *bytes, unixMode ? unixMode : 0644))
        return {false, path + QStringLiteral(" could not be written")};
    return {true, {}};
}

} // namespace

// Detection order: a UTF-8, UTF-16LE or UTF-16BE byte-order mark first, then valid UTF-8 with at
// least one byte of 0x80 or above, and otherwise code page 1252 (Ansi). Pure ASCII therefore stays
// Ansi.
TextLines TextLines::fromBytes(QByteArrayView bytes)
{
    TextLines t;
    QString text;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        t.encoding = Encoding::Utf8;
        t.bom = true;
        text = QString::fromUtf8(bytes.sliced(3));
    } else if (bytes.startsWith("\xFF\xFE")) {
        t.encoding = Encoding::Utf16LE;
        t.bom = true;
        text = QStringDecoder(QStringDecoder::Utf16LE)(bytes.sliced(2));
    } else if (bytes.startsWith("\xFE\xFF")) {
        t.encoding = Encoding::Utf16BE;
        t.bom = true;
        text = QStringDecoder(QStringDecoder::Utf16BE)(bytes.sliced(2));
    } else if (std::any_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) >= 0x80; }) &&
               IniFile::isValidUtf8(bytes)) {
        // Written on Linux: kept in UTF-8, without a mark, as it came. Plain ASCII stays 8-bit
        // text, as copies on Windows read it.
        t.encoding = Encoding::Utf8;
        text = QString::fromUtf8(bytes);
    } else {
        text = Codepage1252::toUnicode(bytes);
    }
    // The file's own line end is kept: that of its first line, CR LF for a file of one line.
    const qsizetype brk =
        std::find_if(text.cbegin(), text.cend(), [](QChar c) { return c == u'\r' || c == u'\n'; }) -
        text.cbegin();
    // Example: "a\r\nb" finds the break at index 1, sees "\r\n" there and keeps CR LF; "a\nb"
    // keeps LF; text with no break at all gets CR LF.
    t.lineEnd = brk == text.size()                                  ? QByteArray("\r\n")
                : text[brk] == u'\n'                                ? QByteArray("\n")
                : QStringView(text).sliced(brk).startsWith(u"\r\n") ? QByteArray("\r\n")
                                                                    : QByteArray("\r");
    // An empty file counts as ending with a line end, so lines appended to it are written with
    // one.
    t.finalLineEnd = text.isEmpty() || text.endsWith(u'\n') || text.endsWith(u'\r');
    for (QStringView line : IniFile::splitLines(text))
        t.lines << line.toString();
    return t;
}

// Lines are joined with the kept line end; a final one is added only when the original had it and
// there is at least one line.
std::optional<QByteArray> TextLines::toBytes() const
{
    QString text = lines.join(QString::fromLatin1(lineEnd));
    if (finalLineEnd && !lines.isEmpty())
        text += QString::fromLatin1(lineEnd);
    switch (encoding) {
    case Encoding::Ansi: {
        bool ok = true;
        QByteArray out = Codepage1252::fromUnicode(text, &ok);
        // fromUnicode clears ok when a character has no code page 1252 byte; the caller then
        // reports that the text cannot be written.
        return ok ? std::optional<QByteArray>(out) : std::nullopt;
    }
    case Encoding::Utf8:
        return (bom ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + text.toUtf8();
    case Encoding::Utf16LE:
        return QByteArray("\xFF\xFE") + QByteArray(QStringEncoder(QStringEncoder::Utf16LE)(text));
    case Encoding::Utf16BE:
        return QByteArray("\xFE\xFF") + QByteArray(QStringEncoder(QStringEncoder::Utf16BE)(text));
    }
    return std::nullopt;
}

// The key arrives by value, so the trimming and replacements below change only this copy; fields
// points into that copy. The error pointer may be null.
std::optional<QString> searchKeyLine(TAddSearchKey k, QString *error)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return std::nullopt;
    };
    QString *fields[] = {&k.CustPartNo, &k.PartNo,      &k.ID1,         &k.ID2,
                         &k.DocuLink,   &k.PicFileName, &k.SymFileName, &k.AddInfo1,
                         &k.AddInfo2,   &k.AddInfo3,    &k.AddInfo4};
    // Line breaks are checked first, before any replacement, because they would split the entry
    // into two lines of the file.
    for (QString *f : fields)
        if (f->contains(u'\n') || f->contains(u'\r'))
            return fail(QStringLiteral("A field holds a line break."));
    // The part number becomes the entry's name, so "=" would end it early, and a leading "[" or
    // ";" would make the line read as a header or a comment.
    k.CustPartNo = k.CustPartNo.trimmed();
    if (k.CustPartNo.isEmpty() || k.CustPartNo.contains(u'=') || k.CustPartNo.startsWith(u'[') ||
        k.CustPartNo.startsWith(u';'))
        return fail(QStringLiteral(
            "The customer part number must not contain \"=\" or begin with \"[\" or \";\"."));
    // AddInfo4 and DocuLink are rewritten before the ";" check, so only the other fields can fail
    // it. Example: AddInfo4 "a;b" is written "a|b", and a link "x;y" becomes "x%3By".
    k.AddInfo4.replace(u';', u'|');
    k.DocuLink.replace(u';', QStringLiteral("%3B"));
    for (QString *f : fields)
        if (f->contains(u';'))
            return fail(QStringLiteral("\";\" is not allowed in \"%1\".").arg(*f));
    // Eleven fields give one name and ten ";"-separated values.
    return k.CustPartNo + u'=' + k.PartNo + u';' + k.ID1 + u';' + k.ID2 + u';' + k.DocuLink + u';' +
           k.PicFileName + u';' + k.SymFileName + u';' + k.AddInfo1 + u';' + k.AddInfo2 + u';' +
           k.AddInfo3 + u';' + k.AddInfo4;
}

// The line is built and checked before the file is read, so an invalid key never touches the file.
WriteResult writeSearchKey(const QString &path, const TAddSearchKey &key,
                           const std::optional<QString> &editedCustPartNo)
{
    QString error;
    const auto line = searchKeyLine(key, &error);
    if (!line)
        return {false, error};
    auto text = readLines(path, &error);
    if (!text)
        return {false, error};
    const auto range = sectionRange(text->lines, u"Additional_SearchKey");
    // Editing compares names exactly, with case, and only on lines that hold "="; the first match
    // is replaced. A missing section or name is reported rather than appended.
    if (editedCustPartNo) {
        if (!range)
            return {false, path + QStringLiteral(" has no key section.")};
        qsizetype at = -1;
        for (qsizetype i = range->first; i < range->second && at < 0; ++i)
            if (text->lines[i].contains(u'=') && nameOf(text->lines[i]) == *editedCustPartNo)
                at = i;
        if (at < 0)
            return {false,
                    QStringLiteral("The key %1 is no longer in %2.").arg(*editedCustPartNo, path)};
        text->lines[at] = *line;
    } else if (range) {
        // Insertion at the range end puts the new key after the last non-blank line of the
        // section, ahead of any blank lines that separate it from the next header.
        text->lines.insert(range->second, *line);
    } else {
        // Without a section, a new one is added at the end of the file.
        text->lines << QStringLiteral("[Additional_SearchKey]") << *line;
    }
    return writeLines(path, *text);
}

// An empty part number or one with a line break would write a blank or split line, so both are
// refused before reading.
WriteResult setFilterMembership(const QString &path, const QString &partNo, bool member)
{
    if (partNo.isEmpty() || partNo.contains(u'\n') || partNo.contains(u'\r'))
        return {false, QStringLiteral("No part number.")};
    QString error;
    auto text = readLines(path, &error);
    if (!text)
        return {false, error};
    auto range = sectionRange(text->lines, u"PartNumbers");
    if (member) {
        if (range)
            text->lines.insert(range->second, partNo);
        else
            text->lines << QStringLiteral("[PartNumbers]") << partNo;
    } else if (range) {
        // The walk goes backwards so that removeAt does not shift lines still to be visited; lines
        // are compared trimmed, and every equal one goes. Removing from a file without the section
        // still rewrites it unchanged.
        for (qsizetype i = range->second - 1; i >= range->first; --i)
            if (text->lines[i].trimmed() == partNo)
                text->lines.removeAt(i);
    }
    return writeLines(path, *text);
}

// The error pointer may be null. text is a copy and the lines are enciphered into out, so any
// failure returns without a half-changed result.
std::optional<TextLines> encipherLines(TextLines text, const EncipherRequest &r, QString *error)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return std::nullopt;
    };
    // Enciphering twice would make the values unreadable for good. Every [Settings] section
    // counts: the marker may stand in one added after the first.
    bool inSettings = false;
    // inSettings follows the most recent header, so a marker counts only inside a [Settings]
    // section; its value must be a nonzero integer. Example: "CryptedX=0" passes, while "fcrypted
    // = 1" fails.
    for (const QString &line : text.lines) {
        if (isHeader(line.trimmed())) {
            inSettings = isHeaderOf(line, u"Settings");
            continue;
        }
        if (!inSettings)
            continue;
        const QString name = nameOf(line);
        for (const char *flag :
             {"Crypted", "CryptedX", "DCrypted", "DCryptedX", "FCrypted", "FCryptedX"})
            if (name.compare(QLatin1String(flag), Qt::CaseInsensitive) == 0 &&
                line.section(u'=', 1).trimmed().toInt() != 0)
                return fail(QStringLiteral("The file is already enciphered (%1).").arg(name));
    }
    qsizetype header = -1;
    bool products = false;
    // The loop does not stop at a match, so header ends as the last [Additional_Information] or
    // [Additional_Products] header, and products tells which of the two it is.
    for (qsizetype i = 0; i < text.lines.size(); ++i)
        if (isHeaderOf(text.lines[i], u"Additional_Information") ||
            isHeaderOf(text.lines[i], u"Additional_Products")) {
            header = i;
            products = isHeaderOf(text.lines[i], u"Additional_Products");
        }
    if (header < 0)
        return fail(QStringLiteral(
            "The file has no [Additional_Information] or [Additional_Products] section."));
    QStringList out = text.lines;
    // Only FCryptedX uses the separate information key; the other markers encipher with the base
    // key.
    const qint32 infoKey = r.marker == CipherMarker::FCryptedX ? r.infoKey : r.baseKey;
    // Every non-blank, non-comment, non-header line after that header is enciphered, including
    // lines under any later headers.
    for (qsizetype i = header + 1; i < out.size(); ++i) {
        const QString line = out[i].trimmed();
        if (line.isEmpty() || line.startsWith(u';') || isHeader(line))
            continue;
        if (products) {
            // Product lines are read back whole, so they are enciphered whole.
            out[i] = TextCipher::encryptString(line, quint16(r.baseKey));
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // Information lines without "=" are enciphered with the base key, except under FCryptedX,
        // where they stay clear.
        if (eq < 0) {
            if (r.marker != CipherMarker::FCryptedX)
                out[i] = TextCipher::encryptString(line, quint16(r.baseKey));
            continue;
        }
        bool ok = false;
        const QString name = line.first(eq).trimmed();
        const qint32 number = name.toInt(&ok);
        // The line key needs a number; nothing is written rather than half a file.
        if (!ok)
            return fail(QStringLiteral("'%1' is not a valid integer value").arg(name));
        // The value is trimmed and enciphered with a key derived from the information key and the
        // entry's number. Example: "12 = text" becomes "12=" followed by the cipher of "text".
        out[i] = name + u'=' +
                 TextCipher::encryptString(line.sliced(eq + 1).trimmed(),
                                           TextCipher::keyFor(infoKey, number));
    }
    const QString marker = r.marker == CipherMarker::CryptedX    ? QStringLiteral("CryptedX=1")
                           : r.marker == CipherMarker::DCryptedX ? QStringLiteral("DCryptedX=1")
                                                                 : QStringLiteral("FCryptedX=1");
    // The marker goes directly before the last data header. The loader reads it only inside
    // [Settings], so a file whose line there belongs to no [Settings] gets the header with it.
    qsizetype section = header - 1;
    // section is found before either insert, and since it lies before header, the inserts do not
    // move it.
    while (section >= 0 && !isHeader(out[section]))
        --section;
    // Inserting the marker and then "[Settings]" at the same index leaves "[Settings]", the marker
    // and the data header in that order.
    out.insert(header, marker);
    if (section < 0 || !isHeaderOf(out[section], u"Settings"))
        out.insert(header, QStringLiteral("[Settings]"));
    text.lines = out;
    return text;
}

// readLines, encipherLines and writeLines each return on failure, so the file is replaced only
// with a fully enciphered text.
WriteResult encipherFile(const QString &path, const EncipherRequest &request)
{
    QString error;
    auto text = readLines(path, &error);
    if (!text)
        return {false, error};
    auto enciphered = encipherLines(*text, request, &error);
    if (!enciphered)
        return {false, error};
    // No clear copy is kept: the enciphered text goes to a private temporary file beside the
    // original and replaces it in one rename.
    return writeLines(path, *enciphered);
}

// Example: " 42 " gives 42; "-1", "10000" and "4a" give nullopt.
std::optional<qint32> parseKeyNumber(const QString &typed)
{
    bool ok = false;
    const qint32 n = typed.trimmed().toInt(&ok);
    return ok && n >= 0 && n <= 9999 ? std::optional<qint32>(n) : std::nullopt;
}

} // namespace AddOn
