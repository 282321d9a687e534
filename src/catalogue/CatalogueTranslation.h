#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Where the catalogue's language-dependent texts stand for a product-text language (line 2 of
// the interface-language block: 1 to 25, 98 Catalan, 99 Estonian). The product list and the
// category tree use these when the interface language changes; rows keep their designation
// index, so a switch only looks texts up again.
namespace CatalogueTranslation {

enum class ProductTextTable { ProductStrings, Strings_ET, Strings_CA };

struct TextLine {
    ProductTextTable table = ProductTextTable::ProductStrings;
    qsizetype line = -1;
};

constexpr int kProductTextSections = 25;
constexpr int kTreeNameColumns = 28;
constexpr int kPhasedOutCategory = 9999;

// The line of designation `index` (its line in the designation-code table) for language L;
// `linesPerLanguage` is the line count of ProductStrings divided by 25. Line -1 for a language
// outside 1 to 25, 98 and 99.
TextLine designationLine(int productTextNumber, qsizetype index, qsizetype linesPerLanguage);

// The designation in language L, or nothing when the row keeps its description: no designation
// code, a code missing from the designation-code table (index -1), or a line the tables lack.
std::optional<QString> designation(const QStringList &productStrings, const QStringList &stringsET,
                                   const QStringList &stringsCA, int productTextNumber,
                                   qsizetype index);

// Category tree: the language column (1 to 27) of the category-name table, and the line of the
// name of the node counted `nodeCounter` in tree order (28 lines per node).
int treeLanguageColumn(int productTextNumber);
qsizetype treeNameLine(qsizetype nodeCounter, int productTextNumber);
// Categories whose names are not in the category-name table (the phased-out node takes the
// caption of its link label instead).
bool keepsTreeName(int categoryNumber);

} // namespace CatalogueTranslation
