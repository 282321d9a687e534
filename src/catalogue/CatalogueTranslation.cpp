/*
 * Maps a product-text language number to where its texts stand. Designations sit in one
 * ProductStrings table split into 25 equal language sections, while Estonian (99) and Catalan (98)
 * have their own tables indexed directly. Category names take 28 columns per node. designation
 * combines designationLine with bounds checks, so a bad language or index gives nothing instead of
 * another language's text.
 */
#include "CatalogueTranslation.h"

namespace CatalogueTranslation {

TextLine designationLine(int L, qsizetype index, qsizetype linesPerLanguage)
{
    // The separate tables hold one language each, so the index is the line itself.
    if (L == 99)
        return {ProductTextTable::Strings_ET, index};
    if (L == 98)
        return {ProductTextTable::Strings_CA, index};
    if (L < 1 || L > kProductTextSections || index < 0)
        return {ProductTextTable::ProductStrings, -1};
    // For L = 3, 100 lines per language and index 7, the line is 2 * 100 + 7 = 207.
    return {ProductTextTable::ProductStrings, (L - 1) * linesPerLanguage + index};
}

std::optional<QString> designation(const QStringList &productStrings, const QStringList &stringsET,
                                   const QStringList &stringsCA, int L, qsizetype index)
{
    if (index < 0)
        return std::nullopt;
    // Integer division: 2510 lines give 100 per language, and the last 10 lines are never reached.
    const qsizetype perLanguage = productStrings.size() / kProductTextSections;
    // An index beyond one section would read the next language's text.
    if (L != 98 && L != 99 && index >= perLanguage)
        return std::nullopt;
    const TextLine at = designationLine(L, index, perLanguage);
    const QStringList &table = at.table == ProductTextTable::Strings_ET   ? stringsET
                               : at.table == ProductTextTable::Strings_CA ? stringsCA
                                                                          : productStrings;
    // This also catches line -1 from a language outside the known numbers.
    if (at.line < 0 || at.line >= table.size())
        return std::nullopt;
    return table.at(at.line);
}

int treeLanguageColumn(int L)
{
    // Estonian takes column 27 and Catalan column 26; 1 to 25 map to themselves.
    return L == 99 ? 27 : L == 98 ? 26 : L;
}

qsizetype treeNameLine(qsizetype nodeCounter, int L)
{
    // Node 2 in language 3 gives 2 * 28 + 3 - 1 = 58; in language 99 it gives 56 + 26 = 82.
    return nodeCounter * kTreeNameColumns + treeLanguageColumn(L) - 1;
}

bool keepsTreeName(int category)
{
    // Covers the search-key and product-filter nodes 8000 to 8509 and the additional-product nodes
    // 9000 to 9010.
    return (category >= 8000 && category <= 8509) || (category >= 9000 && category <= 9010);
}

} // namespace CatalogueTranslation
