// Writes the synthetic catalogue release "202107": every table as its own file, in the byte layout
// the program embeds (byte-order marks, CR LF, 8-bit lists), plus the data-sheet name list of the
// documents pack and a source file that embeds the tables uncompressed.
//
// The output is a pure function of the code below (a fixed-seed generator, no clock, no
// environment), so every build and every test sees the same catalogue.
//
// Usage: orvanta_release_gen <output folder> [--scale n]

#include "catalogue/SearchOrderFormat.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <numeric>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// ---- deterministic randomness ------------------------------------------------------------------

struct Rng {
    std::uint64_t s;
    explicit Rng(std::uint64_t seed) : s(seed) {}
    std::uint64_t next()
    {
        std::uint64_t z = (s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int below(int n) { return int(next() % std::uint64_t(n)); }
    int range(int lo, int hi) { return lo + below(hi - lo + 1); }
    bool chance(int percent) { return below(100) < percent; }
    template <class T> const T &pick(const std::vector<T> &v)
    {
        return v[std::size_t(below(int(v.size())))];
    }
};

template <class T> void shuffle(std::vector<T> &v, Rng &rng)
{
    for (std::size_t i = v.size(); i > 1; --i)
        std::swap(v[i - 1], v[std::size_t(rng.below(int(i)))]);
}

// Picks k distinct indexes of [0, n) and returns them ascending.
std::vector<int> sampleSorted(int n, int k, Rng &rng)
{
    std::vector<int> all(static_cast<std::size_t>(n));
    std::iota(all.begin(), all.end(), 0);
    shuffle(all, rng);
    all.resize(std::size_t(k));
    std::sort(all.begin(), all.end());
    return all;
}

std::string hex32(std::uint64_t a, std::uint64_t b)
{
    static const char *digits = "0123456789ABCDEF";
    std::string out(32, '0');
    for (int i = 0; i < 16; ++i) {
        out[std::size_t(i)] = digits[(a >> (60 - 4 * i)) & 15];
        out[std::size_t(16 + i)] = digits[(b >> (60 - 4 * i)) & 15];
    }
    return out;
}

std::string pad(int value, int width)
{
    std::string s = std::to_string(value);
    return std::string(std::size_t(std::max(0, width - int(s.size()))), '0') + s;
}

// ---- writers -----------------------------------------------------------------------------------

// Binary tables hold their bytes as their only line.
enum class Encoding { Utf8Bom, Utf16Bom, EightBit, Binary };

std::string joinCrLf(const Lines &lines)
{
    std::string text;
    for (const std::string &l : lines) {
        text += l;
        text += "\r\n";
    }
    return text;
}

// UTF-8 to UTF-16 LE; the generator only ever writes well-formed UTF-8.
std::string utf16le(const std::string &utf8)
{
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        std::uint32_t cp = c;
        int extra = 0;
        if (c >= 0xF0) {
            cp = c & 0x07;
            extra = 3;
        } else if (c >= 0xE0) {
            cp = c & 0x0F;
            extra = 2;
        } else if (c >= 0xC0) {
            cp = c & 0x1F;
            extra = 1;
        }
        for (int k = 1; k <= extra; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + std::size_t(k)]) & 0x3F);
        i += std::size_t(extra + 1);
        auto put = [&out](std::uint32_t u) {
            out += char(u & 0xFF);
            out += char((u >> 8) & 0xFF);
        };
        if (cp >= 0x10000) {
            cp -= 0x10000;
            put(0xD800 + (cp >> 10));
            put(0xDC00 + (cp & 0x3FF));
        } else {
            put(cp);
        }
    }
    return out;
}

bool writeIfChanged(const std::filesystem::path &path, const std::string &bytes)
{
    {
        std::ifstream in(path, std::ios::binary);
        if (in) {
            std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (old == bytes)
                return true;
        }
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(out);
}

struct Table {
    std::string name;
    Encoding encoding;
    Lines lines;
};

std::string encode(const Table &t)
{
    const std::string text = joinCrLf(t.lines);
    switch (t.encoding) {
    case Encoding::Utf8Bom:
        return "\xEF\xBB\xBF" + text;
    case Encoding::Utf16Bom:
        return std::string("\xFF\xFE", 2) + utf16le(text);
    case Encoding::EightBit:
        return text;
    case Encoding::Binary:
        return t.lines.empty() ? std::string() : t.lines.front();
    }
    return text;
}

// ---- the catalogue -----------------------------------------------------------------------------

// The sizes of the release; a larger catalogue for the benchmarks multiplies them (--scale).
int gProducts = 35936;
int gStrokeProducts = 1245;
constexpr int kCodes = 948;
constexpr int kTextLanguages = 25;
constexpr int kNodes = 2008;
constexpr int kMaxNodeId = 2159;
int gOutdated = 20007;
int gMaxSortType = 36816;
int gScale = 1;

// One word a language puts in front of the English designation; English blocks stay plain.
const std::vector<std::string> kLanguageWord = {
    "Продукт",  "Výrobek", "Produkt",  "",       "",        "Producto", "Produit",
    "Proizvod", "Termék",  "Prodotto", "製品",   "제품",    "Gaminys",  "Produkts",
    "Product",  "Produkt", "Produto",  "Produs", "Изделие", "Výrobok",  "Izdelek",
    "Proizvod", "Ürün",    "产品",     "產品"};
const std::string kWordEstonian = "Toode";
const std::string kWordCatalan = "Producte";

std::string translated(const std::string &word, const std::string &english)
{
    return word.empty() ? english : word + " " + english;
}

struct Product {
    std::string partNo;
    std::string type;
    std::string kind; // BTN_
    int family = 0;
    int code = 0; // index into the designation codes
};

struct Family {
    std::string series;
    int style;        // how its type codes are formed
    std::string kind; // default row kind
    std::string ulvex;
    int firstCode; // designation codes used: firstCode .. firstCode + 3
    std::vector<int> leaves;
};

class Release {
public:
    Release() : rng(202107) {}
    void build();
    std::vector<Table> tables;
    Lines pdfNames;
    // "SIG;PIC;SYM" of the products whose pictures the release packs draw: the first few hundred
    // catalogue lines and the built-in default product.
    Lines pictureIds;

private:
    Rng rng;
    std::vector<std::string> codes;
    std::vector<std::string> englishTexts;
    std::vector<Family> families;
    std::vector<Product> products;
    std::vector<int> leafNodes;
    std::unordered_set<std::string> usedPartNos;
    std::unordered_set<std::string> usedTypes;

    void add(std::string name, Encoding enc, Lines lines)
    {
        tables.push_back({std::move(name), enc, std::move(lines)});
    }
    std::string newPartNo(int digits);
    std::string typeFor(const Family &f, int n);
    void makeDesignations();
    void makeTree();
    void makeFamilies();
    void makeProducts();
    void writeProductTables();
    void writeSearchOrders(const Lines &partNo, const Lines &type);
    void writeLists();
    void writeOutdated();
};

std::string Release::newPartNo(int digits)
{
    for (int attempt = 0;; ++attempt) {
        // A larger catalogue runs out of the short numbers: it takes one digit more.
        if (gScale > 1 && attempt == 100) {
            ++digits;
            attempt = 0;
        }
        int lo = 1;
        for (int i = 1; i < digits; ++i)
            lo *= 10;
        const int value = lo + rng.below(lo * 9);
        std::string s = std::to_string(value);
        if (usedPartNos.insert(s).second)
            return s;
    }
}

void Release::makeDesignations()
{
    // 948 of the 986 codes 0010, 0015 ... 4935; the first and the last always take part.
    std::vector<int> all;
    for (int c = 10; c <= 4935; c += 5)
        all.push_back(c);
    std::vector<int> inner(all.begin() + 1, all.end() - 1);
    shuffle(inner, rng);
    inner.resize(kCodes - 2);
    inner.push_back(all.front());
    inner.push_back(all.back());
    std::sort(inner.begin(), inner.end());
    for (int c : inner)
        codes.push_back(pad(c, 4));

    const std::vector<std::string> modifiers = {
        "Standard",   "Compact",      "Guided",       "Round",    "Flat",         "Mini",
        "Heavy-duty", "Rotary",       "Linear",       "Electric", "Pneumatic",    "Manual",
        "Solenoid",   "Proportional", "Pressure",     "Flow",     "Vacuum",       "Stainless",
        "Push-in",    "Threaded",     "Quick",        "Safety",   "Miniature",    "Modular",
        "Twin",       "Short-stroke", "Toothed-belt", "Spindle",  "Clean-design", "Angled",
        "Inline",     "Sub-base"};
    const std::vector<std::string> nouns = {
        "cylinder", "valve",      "sensor",    "fitting",      "tubing",     "gripper",
        "drive",    "axis",       "filter",    "regulator",    "lubricator", "silencer",
        "manifold", "coupling",   "connector", "switch",       "gauge",      "actuator",
        "slide",    "controller", "motor",     "cable",        "bracket",    "flange",
        "terminal", "nozzle",     "ejector",   "suction cup",  "clamp",      "module",
        "plate",    "adapter",    "socket",    "mounting kit", "seal kit",   "hose"};
    std::vector<std::string> combos;
    for (const auto &m : modifiers)
        for (const auto &n : nouns)
            combos.push_back(m + " " + n);
    shuffle(combos, rng);
    combos.resize(kCodes);
    englishTexts = combos;

    add("BNN_ID", Encoding::Utf8Bom, codes);
    Lines strings;
    for (int b = 0; b < kTextLanguages; ++b)
        for (const auto &t : englishTexts)
            strings.push_back(translated(kLanguageWord[std::size_t(b)], t));
    add("PRODUCTSTRINGS", Encoding::Utf8Bom, strings);
    Lines et, ca;
    for (const auto &t : englishTexts) {
        et.push_back(translated(kWordEstonian, t));
        ca.push_back(translated(kWordCatalan, t));
    }
    add("STRINGS_ET", Encoding::Utf8Bom, et);
    add("STRINGS_CA", Encoding::Utf8Bom, ca);
}

void Release::makeTree()
{
    // Root, 14 main groups, 140 groups and 1,853 leaves, written depth first so that every
    // node's line follows its parent's; ids count up with 152 gaps and end at 2159.
    const std::vector<std::string> mainNames = {"Drives",
                                                "Valves",
                                                "Valve terminals",
                                                "Sensors",
                                                "Compressed air preparation",
                                                "Fittings and tubing",
                                                "Vacuum",
                                                "Grippers",
                                                "Electric drives",
                                                "Controllers",
                                                "Connection technology",
                                                "Accessories",
                                                "Safety technology",
                                                "Process automation"};
    struct Node {
        int level;
        int parentPos;
        std::string english;
    };
    std::vector<Node> nodes;
    nodes.push_back({0, 0, "Products 2021-07"});
    const int leaves = kNodes - 1 - 14 - 140;
    std::vector<int> leafCount(140, leaves / 140);
    for (int i = 0; i < leaves % 140; ++i)
        ++leafCount[std::size_t(i)];
    int group = 0;
    for (int m = 0; m < 14; ++m) {
        const int mainPos = int(nodes.size());
        nodes.push_back({1, 0, mainNames[std::size_t(m)]});
        for (int g = 0; g < 10; ++g, ++group) {
            const int groupPos = int(nodes.size());
            nodes.push_back(
                {2, mainPos, mainNames[std::size_t(m)] + " group " + std::to_string(g + 1)});
            for (int l = 0; l < leafCount[std::size_t(group)]; ++l)
                nodes.push_back({3, groupPos,
                                 mainNames[std::size_t(m)] + " " + std::to_string(g + 1) + "." +
                                     std::to_string(l + 1)});
        }
    }
    std::vector<int> gapAfter = sampleSorted(kNodes - 2, kMaxNodeId + 1 - kNodes, rng);
    std::vector<bool> gap(std::size_t(kNodes), false);
    for (int g : gapAfter)
        gap[std::size_t(g + 1)] = true;
    std::vector<int> ids(nodes.size());
    int id = 0;
    for (std::size_t k = 0; k < nodes.size(); ++k) {
        if (k > 0)
            id += gap[k] ? 2 : 1;
        ids[k] = id;
    }
    std::vector<bool> hasChildren(nodes.size(), false);
    for (std::size_t k = 1; k < nodes.size(); ++k)
        hasChildren[std::size_t(nodes[k].parentPos)] = true;
    Lines lines, names;
    for (std::size_t k = 0; k < nodes.size(); ++k) {
        lines.push_back(std::to_string(ids[k]) + ";" +
                        std::to_string(ids[std::size_t(nodes[k].parentPos)]) + ";" +
                        (hasChildren[k] ? "X" : " "));
        if (nodes[k].level == 3)
            leafNodes.push_back(ids[k]);
        for (int s = 1; s <= 28; ++s) {
            if (s <= 25)
                names.push_back(translated(kLanguageWord[std::size_t(s - 1)], nodes[k].english));
            else if (s <= 27)
                names.push_back(nodes[k].english);
            else
                names.emplace_back();
        }
    }
    add("TREENODES_", Encoding::Utf8Bom, lines);
    add("NODENAMES", Encoding::Utf8Bom, names);
}

// Type-code styles; the mix gives the matching passes every case they distinguish: codes that are
// prefixes of others, "." and "," decimals, "/" and blanks as separators, sizes that are no
// numbers, stroke templates and configurable codes with gaps.
enum Style {
    Cylinder,     // SER-25-100-PPV-A
    NamedSize,    // SER-S-10-20-OPT
    Valve,        // SER-M5-1P3-B
    Fitting,      // SER-1/4-8, SER-M5-1.5
    Sensor,       // SER-8M-DS-24V-K-2.5-OE
    ServiceUnit,  // SER LFR-1/4-D7
    DecimalComma, // SER-0,25-B
    StrokeTemplate,
    StrokeOpenEnd, // SER-80-    -
    Configurable,  // SER-10-  -   -Q
    ToolProduct
};

void Release::makeFamilies()
{
    const std::vector<std::pair<std::string, int>> list = {
        {"DSNU", Cylinder},       {"DSBC", Cylinder},     {"ADN", Cylinder},
        {"ADVU", Cylinder},       {"DGSL", NamedSize},    {"SLT", NamedSize},
        {"QLMB", Cylinder},       {"VUVG", Valve},        {"QLVX", Valve},
        {"MHE", Valve},           {"VZWF", Valve},        {"QS", Fitting},
        {"QSM", Fitting},         {"GRLA", Fitting},      {"NPFC", Fitting},
        {"SME", Sensor},          {"SIEN", Sensor},       {"SDBT", Sensor},
        {"MS4", ServiceUnit},     {"MS6", ServiceUnit},   {"LFR", ServiceUnit},
        {"VAK", DecimalComma},    {"ESG", DecimalComma},  {"DSBG", StrokeTemplate},
        {"DNCB", StrokeTemplate}, {"EGC", StrokeOpenEnd}, {"DGC", StrokeOpenEnd},
        {"VTUG", Configurable},   {"MPAL", Configurable}, {"CPX", Configurable},
        {"HGPT", ToolProduct},    {"EHPS", ToolProduct}};
    const std::vector<std::string> ulvex = {"ZYL", "VEN", "SEN", "VER", "AUF", "", "ANT", "GRI"};
    for (std::size_t i = 0; i < list.size(); ++i) {
        Family f;
        f.series = list[i].first;
        f.style = list[i].second;
        f.kind = f.style == StrokeTemplate || f.style == StrokeOpenEnd ? "X"
                 : f.style == Configurable                             ? "F"
                 : f.style == ToolProduct ? (i % 2 ? "Mirdo" : "Grelvo")
                                          : "";
        f.ulvex = ulvex[i % ulvex.size()];
        f.firstCode = int(i * 29 % (kCodes - 4));
        for (int k = 0; k < 40; ++k)
            f.leaves.push_back(leafNodes[(i * 57 + std::size_t(k)) % leafNodes.size()]);
        families.push_back(f);
    }
}

std::string Release::typeFor(const Family &f, int n)
{
    static const std::vector<int> bores = {6, 8, 10, 12, 16, 20, 25, 32, 40, 50, 63, 80, 100};
    static const std::vector<std::string> options = {"P",  "PPV", "PPVA", "A",  "P-A", "PPS-A",
                                                     "S2", "N3",  "Q",    "K2", "PA",  "R3"};
    static const std::vector<std::string> threads = {"M3", "M5", "1/8", "1/4", "3/8", "1/2", "G14"};
    static const std::vector<std::string> decimals = {"1.5", "2.5", "0.25", "3.2", "4.5", "12.5"};
    const std::string &s = f.series;
    switch (f.style) {
    case Cylinder:
        return s + "-" + std::to_string(rng.pick(bores)) + "-" +
               std::to_string(rng.range(1, 50) * 10) + "-" + rng.pick(options) +
               (rng.chance(30) ? "-A" : "");
    case NamedSize:
        return s + "-" + std::string(1, "SMLX"[rng.below(4)]) + "-" +
               std::to_string(rng.range(1, 40)) + "-" + std::to_string(rng.range(1, 30) * 5) + "-" +
               rng.pick(options);
    case Valve:
        return s + "-" + (rng.chance(50) ? "L" : "LK") + "-" +
               rng.pick(std::vector<std::string>{"1P3", "1P1", "M52", "B52"}) + "-" +
               std::to_string(rng.pick(std::vector<int>{10, 14, 18})) + "-" + rng.pick(threads) +
               (rng.chance(20) ? "-S" : "");
    case Fitting:
        return s + "-" + rng.pick(threads) + "-" +
               (rng.chance(40) ? rng.pick(decimals) : std::to_string(rng.range(3, 16))) +
               (rng.chance(40) ? "-" + std::string(rng.chance(50) ? "QS" : "B") : "");
    case Sensor:
        return s + "-" + std::to_string(rng.range(3, 12)) + "M-" + (rng.chance(50) ? "DS" : "PS") +
               "-24V-K-" + rng.pick(decimals) + "-" + (rng.chance(50) ? "OE" : "M8D");
    case ServiceUnit:
        return s + " " + rng.pick(std::vector<std::string>{"LFR", "LR", "LF", "EM"}) + "-" +
               rng.pick(threads) + "-D" + std::to_string(rng.range(1, 9)) +
               (rng.chance(50) ? "-ERV-AS" : "-AS");
    case DecimalComma:
        return s + "-" + rng.pick(std::vector<std::string>{"0,25", "0,5", "1,5", "2,5"}) + "-" +
               std::to_string(rng.range(1, 99)) + "-" + rng.pick(options);
    case StrokeTemplate:
        return s + "-" + std::to_string(rng.pick(bores)) + "-    -" + rng.pick(options) +
               (rng.chance(30) ? "-N" + std::to_string(rng.range(1, 4)) : "");
    case StrokeOpenEnd:
        return s + "-" + std::to_string(rng.pick(bores)) + "-" + rng.pick(options) + "-    -";
    case Configurable:
        return s + "-" + std::to_string(rng.range(1, 40)) + "-  -   -" + rng.pick(options);
    default:
        return s + "-" + std::to_string(rng.pick(bores)) + "-" + rng.pick(options) + "-" +
               std::to_string(n % 97);
    }
}

void Release::makeProducts()
{
    // Family sizes: the stroke families hold exactly the stroke products.
    std::vector<int> strokeFamilies, otherFamilies;
    for (std::size_t i = 0; i < families.size(); ++i)
        (families[i].kind == "X" ? strokeFamilies : otherFamilies).push_back(int(i));
    std::vector<int> familyOf;
    for (int k = 0; k < gStrokeProducts; ++k)
        familyOf.push_back(strokeFamilies[std::size_t(k) % strokeFamilies.size()]);
    for (int k = gStrokeProducts; k < gProducts; ++k)
        familyOf.push_back(otherFamilies[std::size_t(rng.below(int(otherFamilies.size())))]);
    std::stable_sort(familyOf.begin(), familyOf.end());

    // Part-number lengths 3 to 7 digits.
    auto digitsFor = [this]() {
        const int r = rng.below(1000);
        return r < 4 ? 3 : r < 60 ? 4 : r < 180 ? 5 : r < 560 ? 6 : 7;
    };
    usedPartNos.insert("5230147");
    usedPartNos.insert("534");
    usedPartNos.insert("5340");
    for (int k = 0; k < gProducts; ++k) {
        const Family &f = families[std::size_t(familyOf[std::size_t(k)])];
        Product p;
        p.family = familyOf[std::size_t(k)];
        p.kind = f.kind;
        p.partNo = newPartNo(digitsFor());
        for (int attempt = 0;; ++attempt) {
            std::string t = typeFor(f, k);
            if (attempt > 5)
                t += "-V" + std::to_string(k);
            if (usedTypes.insert(t).second) {
                p.type = t;
                break;
            }
        }
        p.code = f.firstCode + rng.below(4);
        products.push_back(p);
    }

    // The built-in default product and its neighbour whose type code is a prefix of its own, and
    // a 4-digit part number that starts with a later 3-digit one.
    auto plant = [this](int line, const std::string &partNo, const std::string &type) {
        usedPartNos.erase(products[std::size_t(line)].partNo);
        products[std::size_t(line)].partNo = partNo;
        usedTypes.insert(type);
        products[std::size_t(line)].type = type;
    };
    int qlmb = -1;
    for (std::size_t k = 0; k < products.size(); ++k)
        if (families[std::size_t(products[k].family)].series == "QLMB") {
            qlmb = int(k);
            break;
        }
    plant(qlmb, "5230147", "QLMB-KT-16-25-P-A");
    plant(qlmb + 1, newPartNo(7), "QLMB-KT-16-25-P");
    plant(qlmb + 2, newPartNo(7), "QLMB-KT-16-25-P-A-S1");
    plant(100, "5340", products[100].type);
    plant(gProducts - 200, "534", products[std::size_t(gProducts - 200)].type);
}

void Release::writeProductTables()
{
    // SORTTYPE_: 1 .. 36,816, each value at most once, mostly rising with the line, with local
    // swaps so that the catalogue order is not just the line order.
    std::vector<int> skipped = sampleSorted(gMaxSortType - 2, gMaxSortType - gProducts, rng);
    std::vector<bool> skip(std::size_t(gMaxSortType + 1), false);
    for (int s : skipped)
        skip[std::size_t(s + 2)] = true;
    std::vector<int> sortValues;
    for (int v = 1; v <= gMaxSortType; ++v)
        if (!skip[std::size_t(v)])
            sortValues.push_back(v);
    for (int k = 0; k < 600; ++k) {
        const int i = rng.range(1, gProducts - 3);
        std::swap(sortValues[std::size_t(i)], sortValues[std::size_t(i + 1)]);
    }

    Lines partNo{"PARTNO_"}, type{"TYPE_"}, pu{"PACKINGUNIT_"}, sort{"SORTTYPE_"}, btn{"BTN_"},
        pic{"PIC_"}, sig{"SIG_"}, sym{"SYM_"}, xyno{"XYNO_"}, hasAcc{"HASACC_"},
        ulvex{"ULVEXTYPE_"};
    Lines tree[5];
    pdfNames = {"PDF_"};
    std::vector<int> withNode2 = sampleSorted(gProducts, 12900 * gScale, rng);
    std::vector<int> level(std::size_t(gProducts), 1);
    for (int i : withNode2)
        level[std::size_t(i)] = 2;
    for (int extra : {1800 * gScale, 411 * gScale, 49 * gScale}) {
        std::vector<int> pool;
        const int top = *std::max_element(level.begin(), level.end());
        for (int i = 0; i < gProducts; ++i)
            if (level[std::size_t(i)] == top)
                pool.push_back(i);
        shuffle(pool, rng);
        pool.resize(std::size_t(extra));
        for (int i : pool)
            level[std::size_t(i)] = top + 1;
    }
    const std::vector<std::string> accLists = {";0;", ";0;2;3;", ";1;", ";0;4;", ";2;5;7;"};
    for (std::size_t k = 0; k < products.size(); ++k) {
        const Product &p = products[k];
        const Family &f = families[std::size_t(p.family)];
        partNo.push_back(p.partNo);
        type.push_back(p.type);
        pu.push_back(f.style == Fitting ? rng.pick(std::vector<std::string>{"1", "10", "50", "100"})
                                        : "1");
        sort.push_back(std::to_string(sortValues[k]));
        btn.push_back(p.kind);
        std::uint64_t h = 1469598103934665603ull; // FNV-1a: stable on every toolchain
        for (unsigned char c : p.partNo)
            h = (h ^ c) * 1099511628211ull;
        pic.push_back(hex32(h, rng.next()));
        sig.push_back(hex32(rng.next(), h ^ 0x5A5A5A5A));
        sym.push_back(rng.chance(70) ? pad(rng.range(1, 99999999), 8) : "");
        xyno.push_back(codes[std::size_t(p.code)]);
        hasAcc.push_back(rng.chance(25) ? rng.pick(accLists) : "");
        ulvex.push_back(rng.chance(85) ? f.ulvex : "");
        for (int n = 0; n < 5; ++n)
            tree[n].push_back(n < level[k] ? std::to_string(rng.pick(f.leaves)) : "");
        std::string sheet = f.series;
        std::transform(sheet.begin(), sheet.end(), sheet.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        pdfNames.push_back(rng.chance(5) ? "ds_" + sheet + ";ds_" + sheet + "_add" : "ds_" + sheet);
        if (k < 300 || p.partNo == "5230147")
            pictureIds.push_back(sig.back() + ";" + pic.back() + ";" + sym.back() + ";" + p.partNo);
    }
    add("PARTNO_", Encoding::Utf8Bom, partNo);
    add("TYPE_", Encoding::Utf8Bom, type);
    writeSearchOrders(partNo, type);
    add("PACKINGUNIT_", Encoding::Utf8Bom, pu);
    add("SORTTYPE_", Encoding::Utf8Bom, sort);
    add("BTN_", Encoding::Utf8Bom, btn);
    add("PIC_", Encoding::Utf8Bom, pic);
    add("SIG_", Encoding::Utf8Bom, sig);
    add("SYM_", Encoding::Utf8Bom, sym);
    add("XYNO_", Encoding::Utf8Bom, xyno);
    add("HASACC_", Encoding::Utf8Bom, hasAcc);
    add("ULVEXTYPE", Encoding::Utf8Bom, ulvex);
    for (int n = 0; n < 5; ++n)
        add("TREENODE" + std::to_string(n + 1), Encoding::Utf8Bom, tree[n]);

    // Stroke ranges: one line per stroke product, in catalogue line order.
    Lines xp{"PARTNO_"}, vmin{"VALMIN_"}, vmax{"VALMAX_"}, unit{"UNITID_"};
    const std::vector<std::pair<std::string, std::string>> ranges = {
        {"1", "500"}, {"10", "2000"}, {"1", "3000"}, {"0.04", "0.5"}, {"2", "400"}, {"0.1", "8.5"}};
    for (const Product &p : products)
        if (p.kind == "X") {
            const auto &r = rng.pick(ranges);
            xp.push_back(p.partNo);
            vmin.push_back(r.first);
            vmax.push_back(r.second);
            unit.push_back(r.first == "0.04" ? "m" : r.first == "0.1" ? "\"" : "mm");
        }
    add("X_PARTNO", Encoding::Utf8Bom, xp);
    add("VALMIN", Encoding::Utf8Bom, vmin);
    add("VALMAX", Encoding::Utf8Bom, vmax);
    add("UNITID", Encoding::Utf8Bom, unit);
}

void Release::writeLists()
{
    // Region ranges: ordered subsequences of the catalogue that end with its last product.
    // The built-in default product belongs to every range: the program focuses it at start.
    int defaultLine = 0;
    while (products[std::size_t(defaultLine)].partNo != "5230147")
        ++defaultLine;
    auto region = [this, defaultLine](int count) {
        Lines out{"PARTNO_"};
        std::vector<int> pick = sampleSorted(gProducts - 1, count - 1, rng);
        if (!std::binary_search(pick.begin(), pick.end(), defaultLine)) {
            pick[pick[0] == defaultLine ? 1 : 0] = defaultLine;
            std::sort(pick.begin(), pick.end());
        }
        for (int i : pick)
            out.push_back(products[std::size_t(i)].partNo);
        out.push_back(products.back().partNo);
        return out;
    };
    add("PARTNO_EU", Encoding::Utf8Bom, region(30677 * gScale));
    add("PARTNO_US", Encoding::Utf8Bom, region(34557 * gScale));

    std::vector<int> fLines, valveLines;
    std::vector<int> anyLines(static_cast<std::size_t>(gProducts));
    std::iota(anyLines.begin(), anyLines.end(), 0);
    for (int i = 0; i < gProducts; ++i) {
        if (products[std::size_t(i)].kind == "F")
            fLines.push_back(i);
        if (families[std::size_t(products[std::size_t(i)].family)].style == Valve)
            valveLines.push_back(i);
    }
    auto partList = [this](std::vector<int> from, int count, const char *header) {
        shuffle(from, rng);
        from.resize(std::size_t(std::min<int>(count, int(from.size()))));
        Lines out;
        if (header)
            out.emplace_back(header);
        for (int i : from)
            out.push_back(products[std::size_t(i)].partNo);
        return out;
    };
    add("PARTNODRILLTEMPLATE", Encoding::EightBit, partList(valveLines, 19, nullptr));
    add("PARTNOBRIMO", Encoding::Utf8Bom, partList(fLines, 248, nullptr));
    add("KMAT_KOREA", Encoding::EightBit, partList(fLines, 42, nullptr));
    {
        // Every valve has a reliability data sheet, and so do a few thousand other products.
        std::vector<int> others;
        for (int i : anyLines)
            if (!std::binary_search(valveLines.begin(), valveLines.end(), i))
                others.push_back(i);
        shuffle(others, rng);
        std::vector<int> rel = valveLines;
        rel.insert(rel.end(), others.begin(),
                   others.begin() + (8452 * gScale - std::ptrdiff_t(valveLines.size())));
        add("RELDATASHEET", Encoding::EightBit, partList(rel, 8452 * gScale, nullptr));
    }
    add("PARTNO_NPC", Encoding::EightBit, partList(fLines, 2098, nullptr));
    add("OUTDATED_CAD", Encoding::Utf8Bom, partList(anyLines, 115, nullptr));
    Lines users;
    std::set<std::string> seenUsers;
    while (users.size() < 813) {
        std::string u;
        const int len = rng.range(3, 8);
        for (int c = 0; c < len; ++c)
            u += char('A' + rng.below(26));
        if (seenUsers.insert(u).second)
            users.push_back(u);
    }
    add("PRICEUSERS", Encoding::EightBit, users);
    add("PARTNO_VISTREL", Encoding::EightBit, partList(anyLines, 31, nullptr));
    const std::vector<std::pair<const char *, int>> focus = {
        {"LFP_EMEA", 2644}, {"LFP_NAM", 3856}, {"LFP_GCN", 4450}, {"LFP_DACH", 2643},
        {"LFP_NAS", 2213},  {"LFP_SEA", 6203}, {"LFP_IN", 1947},  {"LFP_SAM", 2214}};
    for (const auto &[name, lines] : focus) {
        const bool dach = std::string(name) == "LFP_DACH";
        add(name, Encoding::EightBit,
            partList(anyLines, dach ? lines : lines - 1, dach ? nullptr : "Material"));
    }
    add("ZWEIZEILIGERIDCODE", Encoding::EightBit, partList(fLines, 160, nullptr));

    std::set<std::string> prefixes = {"03", "YX"};
    const std::set<std::string> appended = {"HM", "KM", "KS", "FE", "EA"};
    const std::string alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    while (prefixes.size() < 100) {
        std::string p{alphabet[std::size_t(rng.below(36))], alphabet[std::size_t(rng.below(36))]};
        if (!appended.count(p) && p > "03" && p < "YX")
            prefixes.insert(p);
    }
    add("LBSTARTIDCODE", Encoding::EightBit, Lines(prefixes.begin(), prefixes.end()));
}

// The search index's key orders of the catalogue lines, so that the program need not sort them
// at start. Lines hold the column name first, as the tables do.
void Release::writeSearchOrders(const Lines &partNo, const Lines &type)
{
    const auto units = [](const Lines &lines) {
        std::vector<std::u16string> keys;
        for (std::size_t i = 1; i < lines.size(); ++i) {
            const std::string le = utf16le(lines[i]);
            std::u16string k(le.size() / 2, u'\0');
            for (std::size_t u = 0; u < k.size(); ++u)
                k[u] = char16_t(std::uint8_t(le[2 * u]) | (std::uint8_t(le[2 * u + 1]) << 8));
            keys.push_back(std::move(k));
        }
        return keys;
    };
    add("SEARCHORDERS", Encoding::Binary, {SearchOrderFormat::write(units(partNo), units(type))});
}

void Release::writeOutdated()
{
    Lines lines;
    for (int k = 0; k < gOutdated; ++k) {
        const Family &f = families[std::size_t(rng.below(int(families.size())))];
        const std::string partNo = newPartNo(rng.chance(70) ? 6 : 7);
        std::string type = typeFor(f, k) + "-OLD";
        if (!usedTypes.insert(type).second) {
            type.append(1, '-').append(std::to_string(k));
            usedTypes.insert(type);
        }
        std::string description = rng.chance(85) ? englishTexts[std::size_t(rng.below(kCodes))]
                                                 : "Discontinued item " + std::to_string(k);
        if (k == 7)
            description = englishTexts.back(); // the last line of the English block
        lines.push_back(partNo + ";" + type + ";" + description);
    }
    add("OUTDATEDPRODUCTS", Encoding::Utf16Bom, lines);
}

void Release::build()
{
    makeDesignations();
    makeTree();
    makeFamilies();
    makeProducts();
    writeProductTables();
    writeLists();
    writeOutdated();
}

// The tables are pulled into the program with .incbin: uncompressed, in read-only data, read in
// place; nothing converts them into C arrays.
std::string embeddingSource(const std::vector<Table> &tables, const std::filesystem::path &dir)
{
    // The fingerprint changes this file whenever a table changes, so the build re-embeds them.
    std::uint64_t fingerprint = 1469598103934665603ull;
    for (const Table &t : tables)
        for (unsigned char c : encode(t))
            fingerprint = (fingerprint ^ c) * 1099511628211ull;
    std::string asmText, entries;
    for (std::size_t i = 0; i < tables.size(); ++i) {
        const std::string sym = "orvanta_catalogue_table_" + std::to_string(i);
        const std::string file = (dir / tables[i].name).string();
        asmText += "    \".section .rodata.orvanta_catalogue,\\\"a\\\"\\n\"\n"
                   "    \".balign 16\\n\"\n"
                   "    \"" +
                   sym +
                   ":\\n\"\n"
                   "    \".incbin \\\"" +
                   file +
                   "\\\"\\n\"\n"
                   "    \"" +
                   sym +
                   "_end:\\n\"\n"
                   "    \".previous\\n\"\n";
        entries += "    {\"" + tables[i].name + "\", " + sym + ", " + sym + "_end},\n";
    }
    std::string decls;
    for (std::size_t i = 0; i < tables.size(); ++i) {
        const std::string sym = "orvanta_catalogue_table_" + std::to_string(i);
        decls +=
            "extern \"C\" const char " + sym + "[];\nextern \"C\" const char " + sym + "_end[];\n";
    }
    return "// Generated by the release generator; do not edit.\n"
           "// Tables fingerprint " +
           std::to_string(fingerprint) +
           "\n"
           "#include <cstddef>\n\n"
           "__asm__(\n" +
           asmText + ");\n\n" + decls +
           "\nnamespace {\nstruct Entry {\n    const char *name;\n    const char *begin;\n    "
           "const char *end;\n};\n"
           "const Entry kEntries[] = {\n" +
           entries +
           "};\n} // namespace\n\n"
           "extern \"C\" std::size_t orvanta_catalogue_table_count()\n{\n    return sizeof "
           "kEntries / sizeof kEntries[0];\n}\n\n"
           "extern \"C\" const char *orvanta_catalogue_table(std::size_t i, const char **name, "
           "std::size_t *size)\n{\n"
           "    if (i >= orvanta_catalogue_table_count())\n        return nullptr;\n"
           "    *name = kEntries[i].name;\n    *size = std::size_t(kEntries[i].end - "
           "kEntries[i].begin);\n"
           "    return kEntries[i].begin;\n}\n";
}

// Where each line of a table begins, written beside the table so that the program counts the
// lines and starts reading at any line without scanning the bytes for line ends. The file holds
// the line count, the offset of every 64th line (and of the end) as 32-bit numbers, then each
// line's length in one byte; every line ends with CR LF. Tables with a longer line (or in UTF-16)
// get none, and the program scans them; binary tables have no lines.
constexpr std::size_t kLinesPerMark = 64;

std::string lineIndex(const Table &t)
{
    if (t.encoding == Encoding::Utf16Bom || t.encoding == Encoding::Binary)
        return {};
    for (const std::string &l : t.lines)
        if (l.size() > 255)
            return {};
    std::string out;
    auto put32 = [&out](std::uint32_t v) {
        for (int b = 0; b < 4; ++b)
            out += char((v >> (8 * b)) & 0xFF);
    };
    put32(std::uint32_t(t.lines.size()));
    std::uint32_t offset = t.encoding == Encoding::Utf8Bom ? 3 : 0;
    for (std::size_t k = 0; k <= t.lines.size(); ++k) {
        if (k % kLinesPerMark == 0)
            put32(offset);
        if (k < t.lines.size())
            offset += std::uint32_t(t.lines[k].size() + 2);
    }
    for (const std::string &l : t.lines)
        out += char(std::uint8_t(l.size()));
    return out;
}

// The line files pulled in beside the tables, in the tables' order; an empty entry for a table
// without one.
std::string lineIndexSource(const std::vector<Table> &tables, const std::filesystem::path &dir)
{
    std::string asmText, entries, decls;
    for (std::size_t i = 0; i < tables.size(); ++i) {
        if (lineIndex(tables[i]).empty()) {
            entries += "    {nullptr, nullptr},\n";
            continue;
        }
        const std::string sym = "orvanta_catalogue_lines_" + std::to_string(i);
        const std::string file = (dir / (tables[i].name + ".lines")).string();
        asmText += "    \".section .rodata.orvanta_catalogue_lines,\\\"a\\\"\\n\"\n"
                   "    \".balign 4\\n\"\n"
                   "    \"" +
                   sym +
                   ":\\n\"\n"
                   "    \".incbin \\\"" +
                   file +
                   "\\\"\\n\"\n"
                   "    \"" +
                   sym +
                   "_end:\\n\"\n"
                   "    \".previous\\n\"\n";
        decls +=
            "extern \"C\" const char " + sym + "[];\nextern \"C\" const char " + sym + "_end[];\n";
        entries += "    {" + sym + ", " + sym + "_end},\n";
    }
    return "// Generated by the release generator; do not edit.\n#include <cstddef>\n\n" +
           (asmText.empty() ? std::string() : "__asm__(\n" + asmText + ");\n\n") + decls +
           "\nnamespace {\nstruct LineEntry {\n    const char *begin;\n    const char *end;\n};\n"
           "const LineEntry kLineEntries[] = {\n" +
           entries +
           "};\n} // namespace\n\n"
           "extern \"C\" const char *orvanta_catalogue_table_lines(std::size_t i, std::size_t "
           "*size)\n{\n"
           "    if (i >= sizeof kLineEntries / sizeof kLineEntries[0] || !kLineEntries[i].begin)\n"
           "        return nullptr;\n"
           "    *size = std::size_t(kLineEntries[i].end - kLineEntries[i].begin);\n"
           "    return kLineEntries[i].begin;\n}\n";
}

} // namespace

int main(int argc, char **argv)
{
    // --scale n writes a catalogue n times as large (same layouts) for the benchmarks; only a
    // benchmark's own build of the program embeds it.
    if (argc == 4 && std::string(argv[2]) == "--scale") {
        gScale = std::max(1, std::atoi(argv[3]));
    } else if (argc != 2) {
        std::cerr << "usage: orvanta_release_gen <output folder> [--scale n]\n";
        return 2;
    }
    gProducts *= gScale;
    gStrokeProducts *= gScale;
    gOutdated *= gScale;
    gMaxSortType *= gScale;
    const std::filesystem::path out = std::filesystem::absolute(argv[1]);
    const std::filesystem::path tableDir = out / "tables";
    std::filesystem::create_directories(tableDir);

    Release release;
    release.build();
    bool ok = true;
    for (const Table &t : release.tables)
        ok = writeIfChanged(tableDir / t.name, encode(t)) && ok;
    ok = writeIfChanged(out / "PDF.txt", joinCrLf(release.pdfNames)) && ok;
    // The packs are made for the release's own pictures.
    if (gScale == 1)
        ok = writeIfChanged(out / "PictureIds.txt", joinCrLf(release.pictureIds)) && ok;
    ok = writeIfChanged(out / "CatalogueTables.cpp", embeddingSource(release.tables, tableDir)) &&
         ok;
    for (const Table &t : release.tables)
        if (const std::string lines = lineIndex(t); !lines.empty())
            ok = writeIfChanged(tableDir / (t.name + ".lines"), lines) && ok;
    ok =
        writeIfChanged(out / "CatalogueLines.cpp", lineIndexSource(release.tables, tableDir)) && ok;
    if (!ok) {
        std::cerr << "orvanta_release_gen: cannot write into " << out << "\n";
        return 1;
    }
    return 0;
}
