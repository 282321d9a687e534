// Writes the language table from the block list and the text sets, then checks what it wrote.
// Usage: make_language_table <blocks.tsv> <folder of texts.*.txt> <output>
#include "LanguageTableCheck.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace C = LanguageTableCheck;

// The line that names the language's country; each block carries its own.
constexpr int kCountryLine = 202;

// One row of the block list, with its eight tab-separated columns in this order; texts names the
// set file texts.<texts>.txt, which several blocks can share.
struct Block {
    std::string name, productText, guest, language, region, host, country, texts;
};

// Exits with status 1, so a failed run never reaches the rename that replaces the output.
[[noreturn]] void fail(const std::string &message)
{
    std::cerr << "make_language_table: " << message << '\n';
    std::exit(1);
}

// getline returns no empty cell after a trailing tab, so such a row comes out one column short.
std::vector<std::string> splitTabs(const std::string &line)
{
    std::vector<std::string> out;
    std::string cell;
    std::istringstream in(line);
    while (std::getline(in, cell, '\t'))
        out.push_back(cell);
    return out;
}

std::vector<Block> readBlocks(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        fail("cannot read " + path);
    std::vector<Block> blocks;
    std::string line;
    // Blank lines and lines starting with '#' are skipped and are not counted as blocks.
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        const auto c = splitTabs(line);
        if (c.size() != 8)
            fail(path + ": block " + std::to_string(blocks.size()) + " needs 8 columns");
        blocks.push_back({c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]});
    }
    if (blocks.size() != size_t(C::kBlocks))
        fail(path + ": " + std::to_string(blocks.size()) + " blocks");
    return blocks;
}

// Texts of lines 9 to 231, one "line<TAB>text" a line, every line exactly once.
std::vector<std::string> readTexts(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        fail("cannot read " + path);
    std::map<int, std::string> byLine;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        const size_t tab = line.find('\t');
        if (tab == std::string::npos)
            fail(path + ": no line number in '" + line + "'");
        // std::map keeps keys sorted, so the texts come out in line order 9 to 231 whatever the
        // file order is.
        const int k = std::stoi(line.substr(0, tab));
        if (k < C::kFirstText || k > C::kLastText ||
            !byLine.emplace(k, line.substr(tab + 1)).second)
            fail(path + ": line number " + std::to_string(k) + " out of range or repeated");
    }
    // The range and repeat checks above mean 223 entries (231 - 9 + 1) cover every text line.
    if (byLine.size() != size_t(C::kLastText - C::kFirstText + 1))
        fail(path + ": " + std::to_string(byLine.size()) + " texts");
    std::vector<std::string> texts;
    for (auto &[k, text] : byLine)
        texts.push_back(text);
    return texts;
}

// The web pieces as the maker's sites spell them: "de_de" where language and region agree,
// "en-gb_gb" otherwise; the short catalogue piece drops a repeated region ("de", "engb").
std::vector<std::string> webPieces(const Block &b)
{
    // For language "en" and region "gb" the pieces are "en-gb_gb", "en_gb", "engb", "en"; for "de"
    // and "de" they are "de_de", "de_de", "de", "de".
    const bool same = b.language == b.region;
    const std::string portal =
        same ? b.language + "_" + b.region : b.language + "-" + b.region + "_" + b.region;
    return {portal, b.language + "_" + b.region, same ? b.language : b.language + b.region,
            b.language};
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4)
        fail("usage: make_language_table <blocks.tsv> <texts folder> <output>");
    const std::vector<Block> blocks = readBlocks(argv[1]);
    std::map<std::string, std::vector<std::string>> textSets;

    std::string out = "\xEF\xBB\xBF";
    for (const Block &b : blocks) {
        // Each text set is read once and reused by every later block that names it.
        auto it = textSets.find(b.texts);
        if (it == textSets.end())
            it = textSets
                     .emplace(b.texts,
                              readTexts(std::string(argv[2]) + "/texts." + b.texts + ".txt"))
                     .first;
        // The separator is 13 equals signs, the top of the range checkBlock allows.
        std::vector<std::string> lines = {b.name, "=============", b.productText, b.guest};
        for (const std::string &piece : webPieces(b))
            lines.push_back(piece);
        lines.push_back(b.host);
        lines.insert(lines.end(), it->second.begin(), it->second.end());
        // Runs after the insert so that index 202 exists, and replaces the set's shared text with
        // this block's own country.
        lines[kCountryLine] = b.country;
        lines.push_back("XXX");
        for (const std::string &l : lines)
            out += l + "\r\n";
    }

    // The assembled table goes through the same check the loader uses, so a table it would refuse
    // is never written.
    if (const std::string fault = LanguageTableCheck::check(out); !fault.empty())
        fail("the table would be malformed: " + fault);

    // Writing to a side file and renaming it afterwards means argv[3] is replaced only after the
    // whole table has been written.
    const std::string tmp = std::string(argv[3]) + ".tmp";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        f.write(out.data(), std::streamsize(out.size()));
        if (!f)
            fail("cannot write " + tmp);
    }
    if (std::rename(tmp.c_str(), argv[3]) != 0)
        fail(std::string("cannot write ") + argv[3]);
    return 0;
}
