#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

class ProductList;

// Reading pasted lines for quick add: the column layout, one line into its fields, and the
// catalogue look-ups a line needs. Everything here works without a window and without the web.
namespace QuickAdd {

enum class Layout {
    QuantityPartNoType, // layout 1: quantity, part number, type code
    PartNoQuantityType, // layout 2: part number, quantity, type code
    Customer,           // quantity, customer part number
};

struct Options {
    Layout layout = Layout::QuantityPartNoType;
    // The checked column boxes of the chosen layout (QA_No/QA_PartNo/QA_Type for layout 1, the
    // "2" boxes for layout 2, QC_No for the customer layout).
    bool quantity = true;
    bool partNo = true;
    bool type = true;
    QString separator = QStringLiteral("\t");
    bool addRecomAcc = false;
    bool addAllAcc = false;
};

// Bounds for pasted text and answers: far above any real order, small enough that a stray paste
// of a whole file cannot stall the program.
struct Limits {
    qsizetype maxTextChars = 4'000'000;
    qsizetype maxLines = 50'000;
    qsizetype maxLineChars = 2'000;
    int maxAccessoriesPerAnswer = 500;
};

// The memo's lines (CR LF, LF or CR end a line). Text beyond the bounds is dropped and truncated
// is set.
QStringList splitLines(QStringView text, const Limits &limits, bool *truncated = nullptr);

// What the first line of a paste without the separator says about the columns.
enum class ColumnGuess { Unchanged, TypeCodesOnly, PartNumbersOnly };
ColumnGuess guessColumns(const QString &firstLine, const QString &separator);

// A quantity field: white space removed; a whole number stays; else the text before the first
// "." and then before the first ","; still not a whole number gives "1". Empty stays empty.
QString readQuantityField(const QString &field);

struct Line {
    QString quantity = QStringLiteral("1");
    QString partNo;     // white space removed, leading zeros dropped
    QString id1, id2;   // the type field and the field after it, trimmed
    QString custPartNo; // customer layout only, as it stands
};
Line parseLine(const QString &line, const Options &options);

// Hash look-ups that give the same answers as the product list's walks (first row in list order,
// accessories skipped, empty type codes skipped for type look-ups) in constant time. A snapshot:
// made for one run, for the list order of that moment.
class ProductIndex {
public:
    explicit ProductIndex(const ProductList &list);

    // A whole number against the part numbers, any other text upper-cased against the type
    // codes; the row index or -1.
    int findItem(QStringView text) const;
    // The type code without "-", "/", blanks, "." and "," against the text reduced to letters
    // and digits, and the stroke templates; on a hit text becomes the row's type code (with the
    // stroke put in). The row index or -1.
    int findMatchCode(QString &text) const;

private:
    const ProductList &m_list;
    QHash<QString, int> m_partNo, m_type, m_matchCode; // key -> first list position
    struct Template {
        int pos;
        QString head, tail;
    };
    std::vector<Template> m_templates;
    std::vector<int> m_rowAt; // row index at each list position
};

// The part number named by a material-information answer, or empty (an answer with "ERROR").
QString materialAnswerPartNo(const QString &answer);

struct Accessory {
    QString partNo;
    QString group; // the name of the top-level group
};
// The accessories of an answer of the accessories request: recommended ones are those of groups
// with subgroups, further ones those of groups without; at most limit entries.
std::vector<Accessory> parseAccessories(const QString &xml, bool recommended, bool further,
                                        int limit);

} // namespace QuickAdd
