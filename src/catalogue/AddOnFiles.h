#pragma once

#include "catalogue/ListData.h"
#include "catalogue/Matcher.h"
#include "catalogue/RowFilter.h"
#include "foundation/IniFile.h"

#include <QColor>
#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <vector>

// The customer add-on files of the data folder: text files with a "[Settings]" section and data
// sections, read once at start. Every file is parsed into a new object; a file that cannot be read
// leaves its feature off and never stops the others.
namespace AddOn {

// Bounds of one add-on text: far above any real file (the largest customer files hold a few
// hundred thousand short lines), low enough that a wrong file chosen by mistake cannot exhaust
// memory.
constexpr qint64 kMaxFileSize = 64 * 1024 * 1024;
constexpr qsizetype kMaxLineLength = 1024 * 1024;

// A colour as the files write it ($00BBGGRR); system colours and "none" give an invalid colour.
QColor toColor(quint32 value);

// One add-on text: data sections as their lines in file order (blanks around the first "=" of a
// line dropped), settings read with the program's INI rules.
class AddOnText {
public:
    // The lines of one data section handed out as they are read instead of kept (a large file
    // then never stands in memory as text); without `take` they are skipped unread.
    struct StreamedSection {
        QString name; // lower case
        std::function<void(QStringView line)> take;
        qsizetype *skipped = nullptr; // counts the lines skipped unread
    };
    // nullopt with *error set when the text breaks a bound.
    static std::optional<AddOnText> parse(QByteArrayView bytes, QString *error = nullptr,
                                          const StreamedSection *streamed = nullptr);
    static std::optional<AddOnText> load(const QString &path, QString *error = nullptr);

    const QStringList &lines(QStringView section) const;
    bool hasSection(QStringView section) const;
    const IniFile &settings() const { return m_settings; }
    QString text(const QString &name, const QString &def = {}) const
    {
        return m_settings.ReadString(QStringLiteral("Settings"), name, def);
    }
    bool flag(const QString &name, bool def = false) const
    {
        return m_settings.ReadBool(QStringLiteral("Settings"), name, def);
    }
    int integer(const QString &name, int def) const
    {
        return m_settings.ReadInteger(QStringLiteral("Settings"), name, def);
    }
    // "$00BBGGRR", a decimal number or a colour name; def when the text is none of them.
    quint32 color(const QString &name, quint32 def) const;

private:
    QHash<QString, QStringList> m_sections; // name folded to lower case
    IniFile m_settings;
};

// The data folder's file names matching a mask ("*" and "?"), without case, sorted without case,
// so that "the first file" is the same on every file system.
QStringList ListFolderFiles(const QString &folder, const QString &mask);
// The first listed name that exists in folder; empty when none.
QString firstExisting(const QString &folder, const QStringList &names);
// Additional-information file n (1 to 9) of the listing of "AdditionalInformation*.txt"; the
// prefix with its number is compared with case, as older versions did.
QString addInfoFileName(const QStringList &listing, int n);
// The product-filter files of filter n (1 to 9) in listing order; the last one that loads counts.
QStringList productFilterFileNames(const QStringList &listing, int n);

// "dd-mm-yyyy"; nullopt when the text is no such date.
std::optional<QDate> parseDate(QStringView text);

struct Notice {
    enum class Kind { Expired, PointOverflow, Damaged };
    Kind kind;
    QString title;
    QString text;
};

// The expiry notice of a file; nothing when no valid date is given or the date has not passed.
std::optional<Notice> CheckExpiration(const QString &folder, const QString &fileName,
                                      const QString &dateText, const QString &message,
                                      const QString &title, const QDate &today);

// Keys of the enciphered files, decided once at start.
struct Keys {
    bool staffMode = false;
    bool dealerEdition = false;
    qint32 dealerKey = 0;
    qint32 userKey = 0;   // ShortUserIDINT
    qint32 domainKey = 0; // ShortUserDomainInt
    bool operator==(const Keys &) const = default;
};

struct CipherFlags {
    bool crypted = false, cryptedX = false, dCrypted = false, dCryptedX = false;
    bool fCrypted = false, fCryptedX = false; // as honoured
    bool any() const
    {
        return crypted || cryptedX || dCrypted || dCryptedX || fCrypted || fCryptedX;
    }
};

// The value of one entry: the text after the "=" at index eq of line, deciphered as the flags say.
QString DecodeAddInfoValue(qsizetype eq, QStringView partNo, QStringView line,
                           const CipherFlags &flags, const Keys &keys);

// The item of the search-key box: up to three fields separated by " | ".
QString boxItemOf(const QString &CustPartNo, const QString &ID1, const QString &ID2);

struct TAddSearchKey {
    QString PartNo, CustPartNo, ID1, ID2, DocuLink, PicFileName, SymFileName;
    QString AddInfo1, AddInfo2, AddInfo3, AddInfo4;
    QString boxItem() const { return boxItemOf(CustPartNo, ID1, ID2); }
    // From a line "CustPartNo=fields"; nullopt for a line without "=".
    static std::optional<TAddSearchKey> fromLine(const QString &line);
};

// The keys of a search-key file, held compactly: a customer's file may hold millions of short
// keys, where eleven strings a key cost some twenty times the file. One UTF-8 block holds every
// line; per key stay its line's start, its place in the part-number chain and in the order by
// customer part number (about twelve bytes); a key's texts are made when asked for.
class SearchKeyStore final : public FastTypeKeySource, public CustomerKeysByPart {
public:
    // Loading: lines "CustPartNo=fields" in file order (others are skipped), then finish(),
    // which sorts them by line without case when asked and builds the look-ups.
    void reserve(qsizetype lines, qsizetype bytes);
    void add(QStringView line);
    void finish(bool sortByLine);
    // Appends one key at the end of the list (tests and small lists).
    void push_back(const TAddSearchKey &key);

    std::size_t size() const { return m_start.size(); }
    bool empty() const { return m_start.empty(); }
    TAddSearchKey operator[](std::size_t i) const { return at(i); }
    TAddSearchKey at(std::size_t i) const;
    QString PartNo(std::size_t i) const { return field(i, 0); }
    QString CustPartNo(std::size_t i) const;
    QString ID1(std::size_t i) const { return field(i, 1); }
    QString ID2(std::size_t i) const { return field(i, 2); }
    bool hasID1(std::size_t i) const { return !fieldBytes(i, 1).isEmpty(); }
    // The item of the search-key box (TAddSearchKey::boxItem) and its length in characters.
    QString boxItem(std::size_t i) const;
    qsizetype boxItemLength(std::size_t i) const;

    // Calls f(key) for the keys of a part number, in list order; f returns false to stop.
    template <typename F> void forEachOfPart(QStringView partNo, F &&f) const
    {
        const QByteArray bytes = partNo.toUtf8();
        if (m_partSlots.empty())
            return;
        for (quint32 k = m_partSlots[std::size_t(partSlot(bytes))]; k != 0; k = m_partNext[k - 1])
            if (!f(std::size_t(k - 1)))
                return;
    }
    // The first key in list order whose customer part number equals text once its white space is
    // removed, from key `from` on; -1 when none.
    qsizetype findCustPartNo(const QString &withoutWhiteSpace, std::size_t from = 0) const;

    // The first key in list order with this ID1; -1 when none.
    qsizetype firstWithID1(QStringView ID1) const;

    std::vector<quint32> keysBeginningWith(QStringView text) const override;
    bool anyAppliesTo(const TListData &row, bool onlyConfigurableKinds) const override;
    QString keyID1(quint32 key) const override { return ID1(key); }

private:
    QByteArrayView line(std::size_t i) const;
    QByteArrayView fieldBytes(std::size_t i, int n) const; // field n after "=", 0 = PartNo
    QString field(std::size_t i, int n) const;
    QByteArrayView custBytes(std::size_t i) const;
    qsizetype partSlot(QByteArrayView partNo) const; // its slot, or the free slot it would take
    void buildLookups();

    QByteArray m_text;                // the lines, each ended by '\n', in file order
    std::vector<quint32> m_start;     // list order -> the key's line in m_text
    std::vector<quint32> m_partNext;  // next key (+1) of the same part number, 0 at the end
    std::vector<quint32> m_partSlots; // first key (+1) of a part number; a power of two
    std::vector<quint32> m_byCust;    // keys sorted by customer part number (UTF-8 bytes)
    std::vector<quint32> m_byID1;     // the keys with an ID1, sorted by it
};

struct TAddInfo {
    QString PartNo, Data, Link;
};

// Entries of a message or additional-information file with their look-up by part number. Where a
// part number repeats, the first entry counts.
struct AddInfoTable {
    std::vector<TAddInfo> entries;
    QHash<QString, int> byPartNo;
    void add(TAddInfo info);
    const TAddInfo *find(const QString &partNo) const;
};

// The values of an additional-information file by part number, held compactly: such a file may
// hold millions of short entries, where a pair of strings and a hash node per entry cost ten
// times the file. One UTF-8 block holds every part number and value; an open-addressing table
// of entry numbers finds them. Where a part number repeats, its first entry counts.
class AddInfoValues {
public:
    void reserve(qsizetype entries, qsizetype bytes);
    void add(QStringView partNo, QStringView value);
    qsizetype size() const { return qsizetype(m_entries.size()); }
    // The value of a part number given in UTF-8; nullopt when it has no entry.
    std::optional<QString> findUtf8(QByteArrayView partNo) const;
    std::optional<QString> find(const QString &partNo) const { return findUtf8(partNo.toUtf8()); }

private:
    struct Entry {
        quint32 at;        // the part number's first byte in m_text
        quint32 partBytes; // then its value up to the next entry's start
    };
    QByteArrayView partNoOf(const Entry &e) const;
    qsizetype slotOf(QByteArrayView partNo) const; // its slot, or the free slot it would take
    void grow();
    QByteArray m_text;
    std::vector<Entry> m_entries;
    std::vector<quint32> m_slots; // entry number + 1, 0 free; a power of two, at most 2/3 full
};

struct SearchKeyFile {
    QString fileName;
    QString AdditionalSearchDescription;
    bool ShowFastType = false;
    bool ShowInTree = true;
    QString Documentation;
    quint32 Color = 0x0000FFFF;
    quint32 BackColor = 0x00CEFFFF;
    int CustNoColWidth1 = 150;
    int CustNoColWidth2 = 400; // right edge of the second column
    SearchKeyStore keys;       // sorted by line without case
};

struct MessageFile {
    QString fileName;
    QString Add_Message_Link;
    AddInfoTable table;
};

struct AddInfoFile {
    QString fileName;
    bool AddInfoShowOnClipboard = true;
    QString AdditionalInformationDescription;
    QString EmptyValueAdditionalInformation;
    quint32 clAddInfo = 0x00FFFFFF;
    bool alignLeft = false;
    bool showFilterPanel = false;
    bool showAlternatives = false; // file 4 only
    CipherFlags flags;
    AddInfoValues values;
};

struct ProductFilterFile {
    QString fileName;
    QString FilterDescriptionShort = QStringLiteral("ERROR");
    QString FilterDescriptionLong;
    quint32 color = 0x0080FFFF;
    bool ShowInTree = true;
    bool AllowEdit = false;
    QSet<QString> members; // upper case: part numbers are members whatever their case
    bool isMember(const QString &partNo) const { return members.contains(partNo.toUpper()); }
};

struct AdditionalProductsFile {
    QString fileName;
    bool ShowInTree = true;
    bool SortOnTop = false;
    bool IsAddProductsCrypted = false; // hand-overs then leave rows of kind "A" out
    std::array<QString, 10> Description;
    std::array<quint32, 10> ColorBack{};
    std::array<quint32, 10> ColorFont{};
    QStringList lines; // deciphered
};

struct TreeNodesFile {
    quint32 color = 0x00FF901E;
    QStringList nodes; // "TreeNodes": the root caption, then outline key "=" caption
    QHash<QString, QStringList> members; // outline key -> bare part numbers
};

struct LoadOptions {
    QString folder; // FolderLocation, with a trailing "/"
    Keys keys;
    std::array<bool, 10> ignoreAddInfo{}; // index 1..9
    bool demoMode = false;                // no additional-information file at all
    QDate today = QDate::currentDate();
    bool operator==(const LoadOptions &) const = default;
};

struct Data {
    std::optional<SearchKeyFile> searchKeys;
    std::optional<MessageFile> messages;
    std::array<std::optional<AddInfoFile>, 10> addInfo; // index 1..9
    bool ShowAlternatives = false;
    std::array<std::optional<ProductFilterFile>, 10> filters; // index 1..9
    std::optional<AdditionalProductsFile> products;
    std::optional<QStringList> partNumbers; // "VisiblePartNumbers" of "PartNumbers.txt"
    std::optional<TreeNodesFile> treeNodes;
    QStringList customers;       // staff mode
    std::vector<Notice> notices; // in load order, for the window to show

    bool AddInfoShow(int n) const
    {
        return n >= 1 && n <= 9 && addInfo[std::size_t(n)].has_value();
    }
    // n = 0: the message of the part (empty when none); 1 to 9: additional information n, or the
    // file's empty value.
    QString GetAddInfoForPartNo(const QString &partNo, int n) const;
    // The message entry of a part number with its link (the file's default link when the entry
    // has none); nullptr when none.
    const TAddInfo *messageFor(const QString &partNo) const;
    QString messageLink(const TAddInfo &entry) const;

    // Additional information 1 to 9 of a row (the list build asks for every row).
    void fillAdditionalInformation(const QString &partNo, AdditionalInformationTexts &texts) const;
};

// Each loader reads one kind of file; nullopt (with a notice where the file was damaged) leaves
// the feature off.
std::optional<SearchKeyFile> loadSearchKeys(const LoadOptions &o, std::vector<Notice> &notices);
std::optional<MessageFile> loadMessages(const LoadOptions &o, std::vector<Notice> &notices);
std::optional<AddInfoFile> LoadAdditionalInformation(const LoadOptions &o,
                                                     const QStringList &listing, int n,
                                                     std::vector<Notice> &notices);
std::optional<ProductFilterFile> loadProductFilter(const LoadOptions &o, const QStringList &listing,
                                                   int n, std::vector<Notice> &notices);
std::optional<AdditionalProductsFile> loadAdditionalProducts(const LoadOptions &o,
                                                             std::vector<Notice> &notices);

Data load(const LoadOptions &options);

} // namespace AddOn
