#pragma once

#include "catalogue/SearchIndex.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <span>
#include <vector>

class ProductList;

// A customer search key as the fast-type pass sees it.
struct FastTypeKey {
    QString CustPartNo;
    QString ID1;
};

// The customer search keys sorted by customer part number, for the fast-type pass: made once
// with the keys and the rows (which key names a row does not change; the texts of the rows never
// do).
class FastTypeIndex {
public:
    FastTypeIndex(std::span<const FastTypeKey> keys, const ProductList &list);
    // The first key in file order whose customer part number begins with the text and whose
    // ID1 is the type code of some row; -1 when none.
    int firstKey(QStringView text) const;
    const QString &ID1(int key) const { return m_ID1[std::size_t(key)]; }

private:
    std::vector<QString> m_custPartNo; // sorted by code units
    std::vector<qint32> m_fileOrder;   // of each, RangeMinimum::kNone when it names no row
    std::vector<QString> m_ID1;        // by file order
    RangeMinimum m_minimum;
};

// Customer search keys looked up by the beginning of their customer part number, without a
// copy of every key.
class FastTypeKeySource {
public:
    virtual ~FastTypeKeySource() = default;
    // The keys whose customer part number begins with text, in list order.
    virtual std::vector<quint32> keysBeginningWith(QStringView text) const = 0;
    virtual QString keyID1(quint32 key) const = 0;
};

struct MatchRequest {
    QString text;
    bool FromClipboard = false; // clipboard, or a choice already made (history, customer key)
    bool KeepInput = false;     // leave the input fields as the caller set them
    bool matchCodeOption =
        false; // "Matchcode" setting: typed input meets the type codes' match codes
    bool ShowFastType = false;
    std::span<const FastTypeKey> fastTypeKeys;
    // The same keys indexed; without it each key's row is looked up in turn.
    const FastTypeIndex *fastTypeIndex = nullptr;
    // The keys as the program holds them; used before the two above when given.
    const FastTypeKeySource *fastTypeSource = nullptr;
};

enum class MatchPass {
    None,
    ExactPartNo,
    PartNoPrefix,
    FastType,
    TypeCode,
    MatchCode,
    StrokeTemplate
};

// The row found and what the main window writes into its fields.
struct MatchResult {
    int row = -1;
    MatchPass pass = MatchPass::None;
    bool typedNumber = false; // the text was taken as a part number
    bool KeepInput = false;   // the caller's flag, cleared by a stroke-template hit
    std::optional<QString> EditID1, EditID2, Edit_X;

    bool found() const { return row >= 0; }
};

// The local search: a fixed series of passes over the rows in list order; the first row that
// satisfies a pass wins and later passes do not run.
namespace Matcher {

MatchResult find(const ProductList &list, const MatchRequest &request);

// The first row whose type code matches the text by match code or as a stroke template; on a hit
// the text becomes the row's type code (with the stroke put in). -1 when none.
int FindMatchCodeInProductList(const ProductList &list, QString &text);

// Blanks and control characters removed at both ends.
QString trimmed(QStringView text);

} // namespace Matcher
