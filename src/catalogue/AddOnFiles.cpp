/*
 * Loads a folder's add-on text files: search keys, messages, up to nine additional-information
 * files, product filters, additional products, visible part numbers, tree nodes and, for staff,
 * customers. AddOnText splits a file into lower-cased sections of trimmed lines and parses the
 * [Settings] lines through IniFile. A StreamedSection lets one large section bypass that store:
 * its lines are either passed to a callback or skipped undecoded and counted. The
 * additional-information files use this twice over the same bytes, and their entries go into
 * AddInfoValues, a compact byte buffer with an open-addressing index. Every problem becomes a
 * Notice in the caller's list, and load() returns everything in one Data value that answers
 * look-ups by part number.
 */
#include "AddOnFiles.h"

#include "foundation/Codepage1252.h"
#include "foundation/ColorText.h"
#include "foundation/FileUtils.h"
#include "foundation/TextCipher.h"
#include "foundation/TextUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <future>

namespace AddOn {

namespace {
const QString kSettings = QStringLiteral("Settings");
// Section names are matched after lower-casing, so this mixed-case name finds the section however
// the file spells it.
const QString kDataSection = QStringLiteral("Additional_Information");

QString readError(const QString &fileName, const QString &why)
{
    return fileName + QStringLiteral(" could not be read: ") + why;
}

QString readFailure(const FileUtils::FileRead &read)
{
    // A size refusal gets a fixed text; any other failure passes on the reader's own error text.
    return read.status == FileUtils::FileRead::Status::TooLarge
               ? QStringLiteral("the file is larger than 64 MiB")
               : read.error;
}

void noteDamaged(std::vector<Notice> &notices, const QString &fileName, const QString &error)
{
    notices.push_back(
        {Notice::Kind::Damaged, QStringLiteral("Information"), readError(fileName, error)});
}

void noteExpiry(std::vector<Notice> &notices, const LoadOptions &o, const QString &fileName,
                const AddOnText &t)
{
    // The three expiry keys come from the file's settings, and the title falls back to
    // "Information". A notice is added only when CheckExpiration finds the date already passed.
    if (auto n = CheckExpiration(
            o.folder, fileName, t.text(QStringLiteral("ExpirationDate")),
            t.text(QStringLiteral("ExpirationMessage")),
            t.text(QStringLiteral("ExpirationTitle"), QStringLiteral("Information")), o.today))
        notices.push_back(*n);
}

// Reads the first listed file of a mask; nullopt (with a notice when it was damaged) otherwise.
std::optional<std::pair<QString, AddOnText>> loadFirst(const LoadOptions &o, const QString &mask,
                                                       std::vector<Notice> &notices)
{
    // The listing is sorted without case, so "first" means first in that order among entries that
    // really are files.
    const QString name = firstExisting(o.folder, ListFolderFiles(o.folder, mask));
    if (name.isEmpty())
        return std::nullopt;
    QString error;
    auto text = AddOnText::load(o.folder + name, &error);
    if (!text) {
        noteDamaged(notices, name, error);
        return std::nullopt;
    }
    return std::make_pair(name, std::move(*text));
}

bool startsWithCase(const QString &name, const QString &prefix)
{
    return name.startsWith(prefix, Qt::CaseSensitive);
}
} // namespace

// The low byte is red, the next green and the third blue, so 0x0000FF is pure red. Any value with
// bits above 24 gives a default, invalid QColor.
QColor toColor(quint32 value)
{
    if (value > 0x00FFFFFFu)
        return {};
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

// ---------------------------------------------------------------------------------------------

namespace {
bool isAsciiBlank(char c)
{
    // CR and LF are not listed because forEachLine has already cut lines at them.
    return c == ' ' || c == '\t' || c == '\f' || c == '\v';
}

// The lines of a file's text, decoded by IniFile's rules; CR, LF and CR LF each end a line. An
// 8-bit or UTF-8 text is decoded line by line, so that it never stands in memory twice; a line
// for which skip(raw bytes) answers true is not decoded at all. Stops when take answers false.
template <class Skip, class Take> bool forEachLine(QByteArrayView bytes, Skip skip, Take take)
{
    // A UTF-16 byte-order mark, either order, makes the whole text decode at once. Skip is then
    // never asked, and every line is decoded.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        const QString text = IniFile::decode(bytes);
        for (QStringView line : IniFile::splitLines(text))
            if (!take(line))
                return false;
        return true;
    }
    // Without a UTF-8 mark, the whole buffer is checked: valid UTF-8 is read as UTF-8, anything
    // else as code page 1252.
    bool utf8 = bytes.startsWith("\xEF\xBB\xBF");
    if (utf8)
        bytes = bytes.sliced(3);
    else
        utf8 = IniFile::isValidUtf8(bytes);
    const char *p = bytes.data();
    const char *const end = p + bytes.size();
    while (p < end) {
        const char *e = p;
        while (e < end && *e != '\n' && *e != '\r')
            ++e;
        const QByteArrayView raw(p, e - p);
        if (!skip(raw)) {
            const QString line = utf8 ? QString::fromUtf8(raw) : Codepage1252::toUnicode(raw);
            if (!take(QStringView(line)))
                return false;
        }
        p = e;
        // A CR followed by LF is consumed as one break. "a\r\nb" gives two lines, while "a\n\nb"
        // gives three, the middle one empty.
        if (p < end && *p++ == '\r' && p < end && *p == '\n')
            ++p;
    }
    return true;
}
} // namespace

std::optional<AddOnText> AddOnText::parse(QByteArrayView bytes, QString *error,
                                          const StreamedSection *streamed)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (bytes.size() > kMaxFileSize)
        return fail(QStringLiteral("the file is larger than 64 MiB"));
    AddOnText out;
    // Stays null until the first section header, so lines above any header are dropped (apart from
    // [Settings] handling).
    QStringList *current = nullptr;
    bool streaming = false; // in the streamed section
    // Settings lines are copied here re-encoded as UTF-8 behind a UTF-8 mark and a [Settings]
    // header. IniFile::parse therefore reads them the same way whatever the file's own encoding.
    // Several [Settings] sections all land in this one buffer.
    QByteArray settings("\xEF\xBB\xBF[Settings]\n");
    bool inSettings = false;
    bool tooLong = false;
    // Only the counting form of a stream, one without take, skips anything. In it, every line of
    // the section that does not start with '[' after blanks is skipped and counted, blank and
    // comment lines included, so the count is an upper bound.
    const auto skip = [&](QByteArrayView raw) {
        if (!streaming || streamed->take)
            return false;
        // Only a section header ends a skipped section.
        qsizetype i = 0;
        while (i < raw.size() && isAsciiBlank(raw[i]))
            ++i;
        const bool skipped = i == raw.size() || raw[i] != '[';
        if (skipped && streamed->skipped)
            ++*streamed->skipped;
        return skipped;
    };
    const auto take = [&](QStringView line) {
        // Stops the whole read at the first overlong line; parse then reports failure instead of
        // returning a partial text.
        if (line.size() > kMaxLineLength) {
            tooLong = true;
            return false;
        }
        line = line.trimmed();
        if (line.isEmpty() || line.front() == u';')
            return true;
        // A header makes or reopens its section by lower-cased name. A repeated header appends to
        // the same list, and an empty section still counts for hasSection.
        if (line.front() == u'[' && line.back() == u']') {
            const QString name = line.sliced(1, line.size() - 2).trimmed().toString().toLower();
            current = &out.m_sections[name];
            streaming = streamed && name == streamed->name;
            inSettings = name == QLatin1String("settings");
            return true;
        }
        // Settings lines go both to this buffer and to the "settings" section list, because
        // current points there too.
        if (inSettings) {
            settings += line.toUtf8();
            settings += '\n';
        }
        // Lines in a counting stream that start with '[' without being headers reach this point,
        // and are dropped here.
        if (!current || (streaming && !streamed->take))
            return true;
        const qsizetype eq = line.indexOf(u'=');
        QString normalized;
        // Only "a=b", with no space on either side of the first '=', is kept as it stands. "A1 =
        // red" and "A1 =red" become "A1=red", and "=x" stays "=x".
        if (eq >= 0 &&
            !(eq > 0 && !line[eq - 1].isSpace() && eq + 1 < line.size() && !line[eq + 1].isSpace()))
            normalized = line.first(eq).trimmed().toString() + u'=' +
                         line.sliced(eq + 1).trimmed().toString();
        // The view handed to take lives only for the call, so a callback must copy whatever it
        // keeps.
        if (streaming)
            streamed->take(normalized.isNull() ? line : QStringView(normalized));
        else
            current->append(normalized.isNull() ? line.toString() : normalized);
        return true;
    };
    // An early stop is only ever caused by an overlong line, which tooLong records, so the return
    // value is not needed here.
    forEachLine(bytes, skip, take);
    if (tooLong)
        return fail(QStringLiteral("a line is longer than 1 MiB"));
    out.m_settings = IniFile::parse(settings);
    return out;
}

std::optional<AddOnText> AddOnText::load(const QString &path, QString *error)
{
    // The size limit is enforced while reading, so parse's own size check only matters for callers
    // that pass bytes directly.
    const FileUtils::FileRead read = FileUtils::readRegularFile(path, kMaxFileSize);
    if (!read.ok()) {
        if (error)
            *error = readFailure(read);
        return std::nullopt;
    }
    return parse(read.bytes, error);
}

const QStringList &AddOnText::lines(QStringView section) const
{
    // A missing section answers a static empty list, so the returned reference is always valid.
    static const QStringList none;
    const auto it = m_sections.constFind(section.toString().toLower());
    return it == m_sections.cend() ? none : *it;
}

bool AddOnText::hasSection(QStringView section) const
{
    return m_sections.contains(section.toString().toLower());
}

quint32 AddOnText::color(const QString &name, quint32 def) const
{
    // Falls back to def both when the key is missing and when ColorText cannot read its text.
    return ColorText::fromText(text(name)).value_or(def);
}

// ---------------------------------------------------------------------------------------------

QStringList ListFolderFiles(const QString &folder, const QString &mask)
{
    // Without QDir::CaseSensitive the mask matches without case; the listing is sorted the same
    // way, whatever order the file system keeps.
    // Without QDir::System: FIFOs, sockets and devices are never listed, so never opened (a
    // FIFO's open waits for a writer for ever); load() names them to the user.
    return QDir(folder).entryList({mask}, QDir::Files | QDir::Hidden,
                                  QDir::Name | QDir::IgnoreCase);
}

QString firstExisting(const QString &folder, const QStringList &names)
{
    // QFileInfo::isFile filters out names that went away or turned into folders since the listing.
    for (const QString &n : names)
        if (QFileInfo(QDir(folder).filePath(n)).isFile())
            return n;
    return {};
}

QString addInfoFileName(const QStringList &listing, int n)
{
    // The prefix is matched with case, in listing order. n=1 also tries the unnumbered spellings
    // below, first the exact "AdditionalInformation.txt" in any case, then any
    // "AdditionalInformation." name.
    const QString prefix = QStringLiteral("AdditionalInformation") + QString::number(n);
    for (const QString &name : listing)
        if (startsWithCase(name, prefix))
            return name;
    if (n != 1)
        return {};
    for (const QString &name : listing)
        if (name.compare(QLatin1String("AdditionalInformation.txt"), Qt::CaseInsensitive) == 0)
            return name;
    for (const QString &name : listing)
        if (startsWithCase(name, QStringLiteral("AdditionalInformation.")))
            return name;
    return {};
}

QStringList productFilterFileNames(const QStringList &listing, int n)
{
    // Every match is returned in listing order; loadProductFilter keeps the last one that loads.
    const QString prefix = QStringLiteral("ProductFilter") + QString::number(n);
    QStringList out;
    for (const QString &name : listing)
        if (startsWithCase(name, prefix))
            out << name;
    return out;
}

std::optional<QDate> parseDate(QStringView text)
{
    const auto parts = text.trimmed().split(u'-');
    // Accepts only three dash-separated numbers, day, month and a four-character year. Impossible
    // days such as 31 in February fail isValid below.
    if (parts.size() != 3 || parts[2].size() != 4)
        return std::nullopt;
    bool okD = false, okM = false, okY = false;
    const int d = parts[0].toInt(&okD), m = parts[1].toInt(&okM), y = parts[2].toInt(&okY);
    if (!okD || !okM || !okY)
        return std::nullopt;
    const QDate date(y, m, d);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

std::optional<Notice> CheckExpiration(const QString &folder, const QString &fileName,
                                      const QString &dateText, const QString &message,
                                      const QString &title, const QDate &today)
{
    if (dateText.isEmpty())
        return std::nullopt;
    // A date that cannot be read means no expiry: a typing error must not lock the customer out.
    const auto date = parseDate(dateText);
    // An expiry date itself is still valid; the notice starts the day after.
    if (!date || today <= *date)
        return std::nullopt;
    const QString text = message.isEmpty() ? fileName + QStringLiteral(" is expired") : message;
    // The folder and file name are joined by plain concatenation, as everywhere in this file, so
    // the folder carries its own trailing separator.
    return Notice{Notice::Kind::Expired, title, text + QStringLiteral("\n\n") + folder + fileName};
}

QString DecodeAddInfoValue(qsizetype eq, QStringView partNo, QStringView line,
                           const CipherFlags &flags, const Keys &keys)
{
    const QStringView raw = line.sliced(eq + 1);
    bool ok = false;
    const qint32 number = partNo.toInt(&ok);
    // A part number that is not an integer gets its value unchanged, whatever the cipher flags
    // say.
    if (!ok)
        return raw.toString();
    using namespace TextCipher;
    auto decipher = [&](qint32 key) { return decryptString(raw, quint16(key)); };
    // The dealer edition honours only FCryptedX, with the dealer key. Otherwise the first set flag
    // wins, in the order below. The X forms derive a key from the part number through keyFor.
    if (keys.dealerEdition)
        return flags.fCryptedX ? decipher(keyFor(keys.dealerKey, number)) : raw.toString();
    if (flags.crypted)
        return decipher(keys.userKey);
    if (flags.cryptedX)
        return decipher(keyFor(keys.userKey, number));
    if (flags.fCrypted)
        return decipher(fixedKeyBase);
    if (flags.fCryptedX)
        return decipher(keyFor(fixedKeyBase, number));
    if (flags.dCrypted)
        return decipher(keys.domainKey);
    if (flags.dCryptedX)
        return decipher(keyFor(keys.domainKey, number));
    return raw.toString();
}

// ---------------------------------------------------------------------------------------------

std::optional<TAddSearchKey> TAddSearchKey::fromLine(const QString &line)
{
    // A line without '=' is no key. The customer part number is the text before it, and up to ten
    // ';'-separated fields follow, missing ones empty. "C1=P9;x" gives PartNo "P9" and ID1 "x".
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0)
        return std::nullopt;
    QString rest = line.sliced(eq + 1);
    if (!rest.endsWith(u';'))
        rest += u';';
    const QStringList f = rest.split(u';');
    auto field = [&](int i) { return i < f.size() ? f[i] : QString(); };
    TAddSearchKey k;
    k.CustPartNo = line.first(eq);
    k.PartNo = field(0);
    k.ID1 = field(1);
    k.ID2 = field(2);
    k.DocuLink = field(3);
    k.PicFileName = field(4);
    k.SymFileName = field(5);
    k.AddInfo1 = field(6);
    k.AddInfo2 = field(7);
    k.AddInfo3 = field(8);
    k.AddInfo4 = field(9);
    // Inside the last field '|' stands for ';', which could not appear there because ';' separates
    // fields.
    k.AddInfo4.replace(u'|', u';');
    return k;
}

void AddInfoTable::add(TAddInfo info)
{
    const int index = int(entries.size());
    // One look-up: a repeated part number keeps its first entry.
    auto it = byPartNo.find(info.PartNo);
    if (it == byPartNo.end())
        byPartNo.emplace(info.PartNo, index);
    // Every entry is kept in order even when its part number is already indexed.
    entries.push_back(std::move(info));
}

const TAddInfo *AddInfoTable::find(const QString &partNo) const
{
    const auto it = byPartNo.constFind(partNo);
    // The pointer aims into entries, so it stays valid only until the next add.
    return it == byPartNo.cend() ? nullptr : &entries[std::size_t(*it)];
}

namespace {
void appendUtf8(QByteArray &out, QStringView text)
{
    // Part numbers and most values are ASCII: no temporary for them.
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; })) {
        for (QChar c : text)
            out += char(c.unicode());
        return;
    }
    out += text.toUtf8();
}
} // namespace

void AddInfoValues::reserve(qsizetype entries, qsizetype bytes)
{
    m_entries.reserve(std::size_t(entries));
    m_text.reserve(bytes);
    std::size_t slots = 16;
    // The smallest power of two, at least 16, that keeps the table at most two-thirds full. For
    // 100 entries, 128 is too few (256 < 300), so 256 slots.
    while (slots * 2 < std::size_t(entries) * 3)
        slots *= 2;
    while (m_slots.size() < slots)
        grow();
}

QByteArrayView AddInfoValues::partNoOf(const Entry &e) const
{
    // Each entry's part-number bytes are followed in m_text directly by its value bytes, and the
    // value runs to the next entry's start.
    return QByteArrayView(m_text).sliced(e.at, e.partBytes);
}

qsizetype AddInfoValues::slotOf(QByteArrayView partNo) const
{
    // The mask needs a power-of-two slot count. Slots hold entry index plus one, 0 meaning empty.
    const std::size_t mask = m_slots.size() - 1;
    // Seeded per run, as QHash is: a file cannot be made to collide on purpose. The table takes
    // the low bits, so they are mixed with the high ones first.
    std::size_t h = qHash(partNo, qGlobalQHashSeed());
    h = (h ^ (h >> 31)) * 0xBF58476D1CE4E5B9ull;
    std::size_t i = (h ^ (h >> 29)) & mask;
    // Linear probing ends at the slot holding this part number or at the first empty one. The
    // two-thirds load bound keeps at least one slot empty, so the loop ends.
    while (m_slots[i] != 0 && partNoOf(m_entries[m_slots[i] - 1]) != partNo)
        i = (i + 1) & mask;
    return qsizetype(i);
}

void AddInfoValues::grow()
{
    // Doubles the slot count, at least 16, and reinserts entries in order. Part numbers are
    // unique, so each lands in its own slot.
    std::vector<quint32> old(std::max<std::size_t>(16, m_slots.size() * 2), 0);
    old.swap(m_slots);
    for (std::size_t e = 0; e < m_entries.size(); ++e)
        m_slots[std::size_t(slotOf(partNoOf(m_entries[e])))] = quint32(e + 1);
}

void AddInfoValues::add(QStringView partNo, QStringView value)
{
    // Grows before an entry would pass two-thirds load: with 16 slots and 10 entries, 11 × 3 = 33
    // > 32, so the table doubles to 32.
    if ((m_entries.size() + 1) * 3 > m_slots.size() * 2)
        grow();
    const qsizetype at = m_text.size();
    appendUtf8(m_text, partNo);
    const Entry e{quint32(at), quint32(m_text.size() - at)};
    const qsizetype slot = slotOf(partNoOf(e));
    // The part-number bytes are appended before the probe because slotOf compares against bytes in
    // m_text. A duplicate is undone by truncating, which keeps the buffer's entries contiguous.
    if (m_slots[std::size_t(slot)] != 0) { // a repeated part number keeps its first entry
        m_text.truncate(at);
        return;
    }
    appendUtf8(m_text, value);
    m_entries.push_back(e);
    m_slots[std::size_t(slot)] = quint32(m_entries.size());
}

std::optional<QString> AddInfoValues::findUtf8(QByteArrayView partNo) const
{
    if (m_slots.empty())
        return std::nullopt;
    const quint32 n = m_slots[std::size_t(slotOf(partNo))];
    if (n == 0)
        return std::nullopt;
    const Entry &e = m_entries[n - 1];
    const qsizetype from = qsizetype(e.at) + e.partBytes;
    // The value ends where the next entry starts, or at the end of the buffer for the last entry.
    // It is decoded anew on every call.
    const qsizetype to = n < m_entries.size() ? qsizetype(m_entries[n].at) : m_text.size();
    return QString::fromUtf8(QByteArrayView(m_text).sliced(from, to - from));
}

// ---------------------------------------------------------------------------------------------

std::optional<SearchKeyFile> loadSearchKeys(const LoadOptions &o, std::vector<Notice> &notices)
{
    const QString name = firstExisting(
        o.folder, ListFolderFiles(o.folder, QStringLiteral("AdditionalSearchkey*.txt")));
    if (name.isEmpty())
        return std::nullopt;
    SearchKeyFile s;
    s.fileName = name;
    std::optional<AddOnText> text;
    {
        // The keys go straight from the file's bytes into the compact store, which the bytes
        // leave before it sorts and indexes them.
        const FileUtils::FileRead read = FileUtils::readRegularFile(o.folder + name, kMaxFileSize);
        if (!read.ok()) {
            noteDamaged(notices, name, readFailure(read));
            return std::nullopt;
        }
        // Only the byte size is known up front.
        s.keys.reserve(0, read.bytes.size());
        const AddOnText::StreamedSection keys{QStringLiteral("additional_searchkey"),
                                              [&s](QStringView line) { s.keys.add(line); }};
        QString error;
        // Lines of the additional_searchkey section go straight to s.keys. Every other section,
        // settings included, lands in text.
        text = AddOnText::parse(read.bytes, &error, &keys);
        if (!text) {
            noteDamaged(notices, name, error);
            return std::nullopt;
        }
    }
    // Runs after the block has closed, so the file's bytes are already released.
    s.keys.finish(true);
    const AddOnText &t = *text;
    noteExpiry(notices, o, name, t);
    s.AdditionalSearchDescription = t.text(QStringLiteral("AdditionalSearchDescription"));
    s.ShowFastType = t.flag(QStringLiteral("ShowFastType"), false);
    s.ShowInTree = t.flag(QStringLiteral("ShowInTree"), true);
    s.Documentation = t.text(QStringLiteral("Documentation"));
    s.Color = t.color(QStringLiteral("Color"), s.Color);
    s.BackColor = t.color(QStringLiteral("BackColor"), s.BackColor);
    s.CustNoColWidth1 = t.integer(QStringLiteral("ColumnWidth1"), 150);
    // The second width is stored as a sum: with the defaults it is 150 + 250 = 400.
    s.CustNoColWidth2 = t.integer(QStringLiteral("ColumnWidth2"), 250) + s.CustNoColWidth1;
    return s;
}

std::optional<MessageFile> loadMessages(const LoadOptions &o, std::vector<Notice> &notices)
{
    auto file = loadFirst(o, QStringLiteral("AdditionalMessage*.txt"), notices);
    if (!file)
        return std::nullopt;
    const AddOnText &t = file->second;
    noteExpiry(notices, o, file->first, t);
    MessageFile m;
    m.fileName = file->first;
    m.Add_Message_Link = t.text(QStringLiteral("DocumentLink"));
    // Each "partno=..." line gives one entry split by GetToken at ';'. Lines without '=' are
    // skipped, and a repeated part number keeps its first entry.
    for (const QString &line : t.lines(kDataSection)) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        const QString rest = line.sliced(eq + 1);
        m.table.add({line.first(eq), TextUtils::GetToken(rest, u";", 1),
                     TextUtils::GetToken(rest, u";", 2)});
    }
    return m;
}

std::optional<AddInfoFile> LoadAdditionalInformation(const LoadOptions &o,
                                                     const QStringList &listing, int n,
                                                     std::vector<Notice> &notices)
{
    const QString name = addInfoFileName(listing, n);
    // Looked up in the sorted listing taken once by load(), then checked again as a file right
    // before reading.
    if (name.isEmpty() || !QFileInfo(o.folder + name).isFile())
        return std::nullopt;
    // Every failure of this file, even one of reading, ends in this one overflow notice naming the
    // file by its number.
    const auto overflow = [&notices, n] {
        notices.push_back({Notice::Kind::PointOverflow, QStringLiteral("Confirmation"),
                           QStringLiteral("Point Overflow in AdditionalInformation") +
                               QString::number(n) + QStringLiteral(".TXT")});
        return std::nullopt;
    };
    // Read twice from the file's bytes: first the settings (the data lines skipped undecoded and
    // only counted), then the entries straight into the compact table, deciphered as the settings
    // say. So a large file costs about twice its size while it loads, and less afterwards.
    const FileUtils::FileRead read = FileUtils::readRegularFile(o.folder + name, kMaxFileSize);
    if (!read.ok())
        return overflow();
    const QString dataSection = kDataSection.toLower();
    qsizetype dataLines = 0;
    // Empty take: this pass decodes only headers and settings, and counts the data lines into
    // dataLines for the reserve below.
    const AddOnText::StreamedSection counted{dataSection, {}, &dataLines};
    auto text = AddOnText::parse(read.bytes, nullptr, &counted);
    if (!text)
        return overflow();
    const AddOnText &t = *text;
    // A value that cannot be read ends the load of this file, with the same notice: a column
    // half set up from a mistyped file would show wrong colours or an expiry never meant.
    const QString expiry = t.text(QStringLiteral("ExpirationDate"));
    if (!expiry.isEmpty() && !parseDate(expiry))
        return overflow();
    noteExpiry(notices, o, name, t);
    const QString color = t.text(QStringLiteral("Color"));
    if (!color.isEmpty() && !ColorText::fromText(color))
        return overflow();
    AddInfoFile a;
    a.fileName = name;
    a.AddInfoShowOnClipboard = !t.flag(QStringLiteral("NotShowOnClipboard"));
    CipherFlags &f = a.flags;
    f.crypted = t.flag(QStringLiteral("Crypted"));
    f.dCrypted = t.flag(QStringLiteral("DCrypted"));
    // FCrypted is honoured only in staff mode, and FCryptedX in staff mode or the dealer edition.
    // Otherwise the values are kept as written.
    f.fCrypted = t.flag(QStringLiteral("FCrypted")) && o.keys.staffMode;
    f.cryptedX = t.flag(QStringLiteral("CryptedX"));
    f.dCryptedX = t.flag(QStringLiteral("DCryptedX"));
    f.fCryptedX = t.flag(QStringLiteral("FCryptedX")) && (o.keys.staffMode || o.keys.dealerEdition);
    // Any cipher flag keeps the column off the clipboard, whatever NotShowOnClipboard says; load()
    // may turn it back on for file 4.
    if (f.any())
        a.AddInfoShowOnClipboard = false;
    a.EmptyValueAdditionalInformation = t.text(QStringLiteral("EmptyValueAdditionalInformation"));
    // ShowAlternatives is read from file 4 only.
    if (n == 4)
        a.showAlternatives = t.flag(QStringLiteral("ShowAlternatives"));
    a.clAddInfo = t.color(QStringLiteral("Color"), a.clAddInfo);
    a.alignLeft = t.flag(QStringLiteral("ColumnAlignmentLeft"));
    a.AdditionalInformationDescription = t.text(QStringLiteral("AdditionalInformationDescription"));
    a.showFilterPanel = t.flag(QStringLiteral("ShowFilter"), false);
    a.values.reserve(dataLines, read.bytes.size());
    const AddOnText::StreamedSection entries{
        dataSection, [&](QStringView line) {
            const qsizetype eq = line.indexOf(u'=');
            if (eq < 0)
                return;
            const QStringView partNo = line.first(eq);
            a.values.add(partNo, DecodeAddInfoValue(eq, partNo, line, f, o.keys));
        }};
    if (!AddOnText::parse(read.bytes, nullptr, &entries))
        return overflow();
    return a;
}

std::optional<ProductFilterFile> loadProductFilter(const LoadOptions &o, const QStringList &listing,
                                                   int n, std::vector<Notice> &notices)
{
    std::optional<ProductFilterFile> result;
    // A damaged file is noted and skipped. A later file that loads replaces an earlier result, so
    // the last loadable file in listing order wins.
    for (const QString &name : productFilterFileNames(listing, n)) {
        QString error;
        auto t = AddOnText::load(o.folder + name, &error);
        if (!t) {
            noteDamaged(notices, name, error);
            continue;
        }
        ProductFilterFile p;
        p.fileName = name;
        p.FilterDescriptionShort =
            t->text(QStringLiteral("FilterDescriptionShort"), QStringLiteral("ERROR"));
        p.FilterDescriptionLong =
            t->text(QStringLiteral("FilterDescriptionLong"), p.FilterDescriptionShort);
        p.color = t->color(QStringLiteral("Color"), p.color);
        p.ShowInTree = t->flag(QStringLiteral("ShowInTree"), true);
        p.AllowEdit = t->flag(QStringLiteral("AllowEdit"), false);
        for (const QString &line : t->lines(u"PartNumbers"))
            p.members.insert(line.toUpper());
        result = std::move(p);
    }
    return result;
}

std::optional<AdditionalProductsFile> loadAdditionalProducts(const LoadOptions &o,
                                                             std::vector<Notice> &notices)
{
    auto file = loadFirst(o, QStringLiteral("AdditionalProducts*.txt"), notices);
    if (!file)
        return std::nullopt;
    const AddOnText &t = file->second;
    AdditionalProductsFile p;
    p.fileName = file->first;
    p.ShowInTree = t.flag(QStringLiteral("ShowInTree"), true);
    p.SortOnTop = t.text(QStringLiteral("SortOnTop"), QStringLiteral("0")) == u"1";
    // Ten description and colour sets: the first keys have no suffix, the others "2" to "10". Only
    // the first description has a placeholder default.
    for (int g = 0; g < 10; ++g) {
        const QString suffix = g == 0 ? QString() : QString::number(g + 1);
        p.Description[g] = t.text(QStringLiteral("Description") + suffix,
                                  g == 0 ? QStringLiteral("!!Description Missing") : QString());
        p.ColorBack[g] = t.color(QStringLiteral("ColorBack") + suffix, 0x00A8A800);
        p.ColorFont[g] = t.color(QStringLiteral("ColorFont") + suffix, 0x00FFFF44);
    }
    std::optional<quint16> key;
    // The first set flag chooses one key for every line; FCryptedX needs staff mode. Each whole
    // line is deciphered with it, not keyed per part number.
    if (t.flag(QStringLiteral("CryptedX")))
        key = quint16(o.keys.userKey);
    else if (t.flag(QStringLiteral("FCryptedX")) && o.keys.staffMode)
        key = TextCipher::fixedKeyBase;
    else if (t.flag(QStringLiteral("DCryptedX")))
        key = quint16(o.keys.domainKey);
    p.IsAddProductsCrypted = key.has_value();
    for (const QString &line : t.lines(u"Additional_Products"))
        p.lines << (key ? TextCipher::decryptString(line, *key) : line);
    return p;
}

namespace {
std::optional<TreeNodesFile> loadTreeNodes(const LoadOptions &o, std::vector<Notice> &notices)
{
    auto file = loadFirst(o, QStringLiteral("AdditionalTreeNodes.txt"), notices);
    if (!file)
        return std::nullopt;
    const AddOnText &t = file->second;
    TreeNodesFile tn;
    tn.color = t.color(QStringLiteral("Color"), tn.color);
    tn.nodes = t.lines(u"TreeNodes");
    // Starting at 1 skips the first TreeNodes line. Each later line names, before its '=', the
    // section holding that node's member lines.
    for (qsizetype i = 1; i < tn.nodes.size(); ++i) {
        const QString key = TextUtils::GetToken(tn.nodes[i], u"=", 1);
        tn.members.insert(key, t.lines(key));
    }
    return tn;
}

QStringList loadCustomers(const LoadOptions &o, std::vector<Notice> &notices)
{
    const QString name =
        firstExisting(o.folder, ListFolderFiles(o.folder, QStringLiteral("Customers*.txt")));
    if (name.isEmpty())
        return {};
    const FileUtils::FileRead read = FileUtils::readRegularFile(o.folder + name, kMaxFileSize);
    if (!read.ok()) {
        noteDamaged(notices, name, readFailure(read));
        return {};
    }
    QStringList out;
    // Read as plain lines, with no sections: each non-empty line is kept untrimmed and cut to
    // kMaxLineLength.
    const QString text = IniFile::decode(read.bytes);
    for (QStringView line : IniFile::splitLines(text)) {
        if (!line.isEmpty())
            out << line.left(kMaxLineLength).toString();
    }
    return out;
}
} // namespace

namespace {
// Entries named like add-on files that are not regular files: skipped, and named once.
void noteSpecialFiles(const LoadOptions &o, std::vector<Notice> &notices)
{
    // One mask per file family loaded below, so every family's non-regular entries are named.
    static const QStringList masks = {
        QStringLiteral("AdditionalSearchkey*.txt"),   QStringLiteral("AdditionalMessage*.txt"),
        QStringLiteral("AdditionalInformation*.txt"), QStringLiteral("ProductFilter*.txt"),
        QStringLiteral("AdditionalProducts*.txt"),    QStringLiteral("PartNumbers.txt"),
        QStringLiteral("AdditionalTreeNodes.txt"),    QStringLiteral("Customers*.txt")};
    QStringList skipped;
    // QDir::System is what lists FIFOs, sockets and devices. isSpecialFile keeps only those, and
    // all of them go into a single notice.
    for (const QString &name :
         QDir(o.folder).entryList(masks, QDir::System | QDir::Hidden, QDir::Name))
        if (FileUtils::isSpecialFile(o.folder + name))
            skipped << name;
    if (!skipped.isEmpty())
        notices.push_back({Notice::Kind::Damaged, QStringLiteral("Information"),
                           QStringLiteral("Not regular files, skipped: ") +
                               skipped.join(QStringLiteral(", ")) + QStringLiteral("\n\n") +
                               o.folder});
}
} // namespace

Data load(const LoadOptions &o)
{
    Data d;
    noteSpecialFiles(o, d.notices);
    d.searchKeys = loadSearchKeys(o, d.notices);
    d.messages = loadMessages(o, d.notices);
    // Demo mode loads no additional-information files at all.
    if (!o.demoMode) {
        const QStringList listing =
            ListFolderFiles(o.folder, QStringLiteral("AdditionalInformation*.txt"));
        // The nine files are independent and deciphering dominates the start: read them side by
        // side, then take their results (and notices) in file order.
        struct Result {
            std::optional<AddInfoFile> file;
            std::vector<Notice> notices;
        };
        // Indexed by file number, 1 to 9; slot 0 stays empty, and so does any ignored file's slot.
        std::array<std::future<Result>, 10> pending;
        for (int n = 1; n <= 9; ++n)
            if (!o.ignoreAddInfo[std::size_t(n)])
                pending[std::size_t(n)] = std::async(std::launch::async, [&o, &listing, n] {
                    Result r;
                    r.file = LoadAdditionalInformation(o, listing, n, r.notices);
                    return r;
                });
        for (int n = 1; n <= 9; ++n) {
            if (!pending[std::size_t(n)].valid())
                continue;
            // Results are taken in file order, so notices and addInfo come out the same however
            // the threads finish.
            Result r = pending[std::size_t(n)].get();
            d.notices.insert(d.notices.end(), r.notices.begin(), r.notices.end());
            d.addInfo[std::size_t(n)] = std::move(r.file);
            const auto &a = d.addInfo[std::size_t(n)];
            if (!a)
                continue;
            if (n == 4)
                d.ShowAlternatives = a->showAlternatives;
            // Staff copies the alternatives of file 4 even when their file is enciphered.
            if (a->flags.fCryptedX && d.ShowAlternatives && o.keys.staffMode && d.addInfo[4])
                d.addInfo[4]->AddInfoShowOnClipboard = true;
        }
    }
    const QStringList filters = ListFolderFiles(o.folder, QStringLiteral("ProductFilter*.txt"));
    // Product filters, additional products, visible part numbers and tree nodes load in demo mode
    // too; customers only for staff.
    for (int n = 1; n <= 9; ++n)
        d.filters[std::size_t(n)] = loadProductFilter(o, filters, n, d.notices);
    d.products = loadAdditionalProducts(o, d.notices);
    if (auto limit = loadFirst(o, QStringLiteral("PartNumbers.txt"), d.notices))
        d.partNumbers = limit->second.lines(u"VisiblePartNumbers");
    d.treeNodes = loadTreeNodes(o, d.notices);
    if (o.keys.staffMode)
        d.customers = loadCustomers(o, d.notices);
    return d;
}

void Data::fillAdditionalInformation(const QString &partNo, AdditionalInformationTexts &texts) const
{
    // Encoded only if some file is loaded, and then once for all nine look-ups.
    QByteArray key; // the part number in the tables' encoding, made once for the nine
    for (std::size_t n = 1; n <= 9; ++n) {
        if (!addInfo[n])
            continue;
        if (key.isNull())
            key = partNo.toUtf8();
        // texts[0] belongs to file 1. A file that is not loaded leaves its text untouched.
        texts[n - 1] =
            addInfo[n]->values.findUtf8(key).value_or(addInfo[n]->EmptyValueAdditionalInformation);
    }
}

QString Data::GetAddInfoForPartNo(const QString &partNo, int n) const
{
    // Number 0 means the message file, answered with the entry's data or an empty string.
    if (n == 0) {
        const TAddInfo *e = messageFor(partNo);
        return e ? e->Data : QString();
    }
    // addInfo[n] is dereferenced below with no check of its own, so this relies on AddInfoShow(n)
    // holding only for a loaded file.
    if (!AddInfoShow(n))
        return {};
    const AddInfoFile &a = *addInfo[std::size_t(n)];
    return a.values.find(partNo).value_or(a.EmptyValueAdditionalInformation);
}

const TAddInfo *Data::messageFor(const QString &partNo) const
{
    return messages ? messages->table.find(partNo) : nullptr;
}

QString Data::messageLink(const TAddInfo &entry) const
{
    // An entry without its own link falls back to the file's DocumentLink when a message file is
    // loaded.
    return entry.Link.isEmpty() && messages ? messages->Add_Message_Link : entry.Link;
}

} // namespace AddOn
