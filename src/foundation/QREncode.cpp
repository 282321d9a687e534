/*
 * Turns text into level-H QR Code symbols, renders them as bitmaps, and drives both from a QObject
 * whose setters regenerate on change. Text passes through prepareText and payloadFor,
 * neededVersion picks the smallest fitting version, and encode builds the bit stream
 * (dataCodewordsOf), splits it into Reed-Solomon blocks and interleaves them
 * (withErrorCorrection), places function patterns before the codewords, then masks and scores each
 * candidate with penalty. renderPlain and renderDotted turn the matrix into pixels and share
 * finish for blur, overlay and border. The only shared state is the lazily built GF(256) table
 * behind gf().
 */
#include "QREncode.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

namespace QREncode {

namespace {

// Level H: error-correction codewords per block and number of blocks, by version.
constexpr std::array<int, 41> eccPerBlock = {0,  17, 28, 22, 16, 22, 28, 26, 26, 24, 28, 24, 28, 22,
                                             24, 24, 30, 28, 28, 26, 28, 30, 24, 30, 30, 30, 30, 30,
                                             30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30};
// Both tables are indexed directly by version, with entry 0 unused; version 5, for instance, has 4
// blocks of 22 correction codewords, 88 in all.
constexpr std::array<int, 41> blockCount = {0,  1,  1,  2,  4,  4,  4,  5,  6,  8,  8,  11, 11, 16,
                                            16, 18, 16, 19, 21, 25, 25, 25, 34, 30, 32, 35, 37, 40,
                                            42, 45, 48, 51, 54, 57, 60, 63, 66, 70, 74, 77, 81};

// Two-bit level code that formatBits places above the three mask bits.
constexpr int levelHBits = 0b10;
// Assignment number that dataCodewordsOf writes in 8 bits after the ECI mode indicator.
constexpr int eciUtf8 = 26;

int gridSize(int version)
{
    // Version 1 gives 21 modules per side, version 40 gives 177.
    return 17 + 4 * version;
}

// Modules left for data and error correction once the function patterns are placed.
int rawDataModules(int version)
{
    // Version 1: (16 + 128) * 1 + 64 = 208 modules, 26 codewords.
    int result = (16 * version + 128) * version + 64;
    if (version >= 2) {
        const int align = version / 7 + 2;
        // Subtracts the alignment patterns and their overlap with the timing lines; version 2 has
        // two centres per axis, so (50 - 10) * 2 - 55 = 25 and 384 - 25 = 359 modules remain, 44
        // whole codewords.
        result -= (25 * align - 10) * align - 55;
        // Versions 7 and up also lose the two 6x3 version-information blocks, 36 modules.
        if (version >= 7)
            result -= 36;
    }
    return result;
}

int dataCodewords(int version)
{
    // The division drops the remainder bits; version 1 gives 208 / 8 - 17 * 1 = 9 data codewords.
    return rawDataModules(version) / 8 - eccPerBlock[version] * blockCount[version];
}

int countBits(int version)
{
    // Width of the byte-mode character count: 8 bits through version 9, 16 beyond.
    return version <= 9 ? 8 : 16;
}

// Counting the full four terminator bits lets dataCodewordsOf append them unconditionally without
// passing capacity; "HELLO" as Latin-1 in version 1 needs 4 + 8 + 40 + 4 = 56 of 72 bits.
int payloadBits(const Payload &p, int version)
{
    // mode indicator, count, bytes and a full terminator; the ECI header where there is one
    return (p.utf8 ? 12 : 0) + 4 + countBits(version) + 8 * int(p.bytes.size()) + 4;
}

std::vector<int> alignmentCentres(int version)
{
    // Version 1 has no alignment patterns.
    if (version == 1)
        return {};
    const int count = version / 7 + 2;
    // Even spacing between the centres after the first, with version 32 set apart; version 7 has
    // three centres and step (28 + 6 + 1) / 4 * 2 = 16.
    const int step = version == 32 ? 26 : (version * 4 + count * 2 + 1) / (count * 2 - 2) * 2;
    std::vector<int> result(static_cast<std::size_t>(count));
    result[0] = 6;
    int pos = gridSize(version) - 7;
    // Fills from the far edge backwards so the gaps stay equal while the first centre stays at 6;
    // version 7 gives 6, 22, 38.
    for (int i = count - 1; i >= 1; --i, pos -= step)
        result[std::size_t(i)] = pos;
    return result;
}

// BCH codes of the format (15,5) and version (18,6) information.
int formatBits(int mask)
{
    // Five data bits: the level code over the three mask bits.
    const int data = (levelHBits << 3) | mask;
    int rem = data;
    for (int i = 0; i < 10; ++i)
        rem = (rem << 1) ^ ((rem >> 9) * 0x537);
    // Data in the top five bits, remainder below, then the fixed XOR pattern over all 15 bits.
    return ((data << 10) | rem) ^ 0x5412;
}

int versionBits(int version)
{
    // The same long division with the 13-bit generator over 12 steps; the 18-bit result has the
    // version in its top six bits and, unlike the format word, gets no XOR pattern.
    int rem = version;
    for (int i = 0; i < 12; ++i)
        rem = (rem << 1) ^ ((rem >> 11) * 0x1F25);
    return (version << 12) | rem;
}

// GF(256) with x^8 + x^4 + x^3 + x^2 + 1.
struct Galois {
    // Doubled to 512 entries so exp[log a + log b] needs no reduction modulo 255; the sum is at
    // most 508.
    std::array<std::uint8_t, 512> exp{};
    std::array<int, 256> log{};
    Galois()
    {
        int x = 1;
        for (int i = 0; i < 255; ++i) {
            exp[std::size_t(i)] = std::uint8_t(x);
            log[std::size_t(x)] = i;
            // Multiplies by 2 and reduces by the field polynomial whenever bit 8 sets, so x visits
            // each of the 255 nonzero values once.
            x <<= 1;
            if (x & 0x100)
                x ^= 0x11D;
        }
        for (int i = 255; i < 512; ++i)
            exp[std::size_t(i)] = exp[std::size_t(i - 255)];
    }
    std::uint8_t mul(std::uint8_t a, std::uint8_t b) const
    {
        // Zero has no logarithm, so it is handled before the lookup.
        if (!a || !b)
            return 0;
        return exp[std::size_t(log[a] + log[b])];
    }
};
const Galois &gf()
{
    // Built once on first use; the language makes that initialisation run a single time even with
    // concurrent callers.
    static const Galois g;
    return g;
}

// Coefficients of the generator polynomial of the given degree, highest first without the
// leading 1.
std::vector<std::uint8_t> generator(int degree)
{
    // Starts as the constant polynomial 1, in the last slot because the leading coefficient is
    // implicit.
    std::vector<std::uint8_t> g(std::size_t(degree), 0);
    g[std::size_t(degree - 1)] = 1;
    std::uint8_t root = 1;
    // Each round multiplies by (x - root) with root running through 1, 2, 4 and so on; degree 1
    // yields {1}, the polynomial x + 1.
    for (int i = 0; i < degree; ++i) {
        for (std::size_t j = 0; j < g.size(); ++j) {
            g[j] = gf().mul(g[j], root);
            if (j + 1 < g.size())
                g[j] ^= g[j + 1];
        }
        root = gf().mul(root, 0x02);
    }
    return g;
}

// Long division of the data polynomial, shifted up by the generator degree, by the generator; the
// remainder is the block's correction codewords, and empty data gives all zeros.
std::vector<std::uint8_t> remainder(const std::vector<std::uint8_t> &data,
                                    const std::vector<std::uint8_t> &gen)
{
    std::vector<std::uint8_t> rem(gen.size(), 0);
    for (std::uint8_t b : data) {
        // The coefficient leaving the top sets the multiple of the generator to subtract; rotate
        // plus the zero shifts the remainder up one place.
        const std::uint8_t factor = b ^ rem[0];
        std::rotate(rem.begin(), rem.begin() + 1, rem.end());
        rem.back() = 0;
        for (std::size_t i = 0; i < rem.size(); ++i)
            rem[i] ^= gf().mul(gen[i], factor);
    }
    return rem;
}

// Holds one bit per byte, most significant first, until codewords packs them.
class BitBuffer {
public:
    void append(int value, int bits)
    {
        // Takes only the low bits of value, highest first; append(5, 4) adds 0101.
        for (int i = bits - 1; i >= 0; --i)
            m_bits.push_back((value >> i) & 1);
    }
    std::size_t size() const { return m_bits.size(); }
    std::vector<std::uint8_t> codewords() const
    {
        // A trailing partial byte is dropped, so callers pad to a multiple of 8 first.
        std::vector<std::uint8_t> out(m_bits.size() / 8, 0);
        for (std::size_t i = 0; i < m_bits.size(); ++i)
            out[i / 8] |= std::uint8_t(m_bits[i] << (7 - i % 8));
        return out;
    }

private:
    std::vector<std::uint8_t> m_bits;
};

std::vector<std::uint8_t> dataCodewordsOf(const Payload &p, int version)
{
    BitBuffer bits;
    // ECI header: mode 0111 and the assignment number, ahead of the byte-mode segment.
    if (p.utf8) {
        bits.append(0b0111, 4);
        bits.append(eciUtf8, 8);
    }
    bits.append(0b0100, 4);
    bits.append(int(p.bytes.size()), countBits(version));
    for (char c : p.bytes)
        bits.append(std::uint8_t(c), 8);
    bits.append(0, 4);
    while (bits.size() % 8)
        bits.append(0, 1);
    const std::size_t capacity = std::size_t(dataCodewords(version));
    // Alternates 0xEC and 0x11, since XOR with both swaps one for the other, until the version's
    // data codewords are full; nothing here truncates, so the caller must have checked the fit.
    for (int pad = 0xEC; bits.size() / 8 < capacity; pad ^= 0xEC ^ 0x11)
        bits.append(pad, 8);
    return bits.codewords();
}

std::vector<std::uint8_t> withErrorCorrection(const std::vector<std::uint8_t> &data, int version)
{
    const int blocks = blockCount[version];
    const int ecc = eccPerBlock[version];
    const int raw = rawDataModules(version) / 8;
    // Short blocks, one data codeword fewer, come first; version 5 has 134 codewords in 4 blocks,
    // so 2 short blocks of 33 (11 data) and 2 long of 34 (12 data).
    const int shortBlocks = blocks - raw % blocks;
    const int shortLen = raw / blocks; // data + ecc of a short block
    const auto gen = generator(ecc);

    std::vector<std::vector<std::uint8_t>> dataBlocks;
    std::vector<std::vector<std::uint8_t>> eccBlocks;
    std::size_t k = 0;
    for (int i = 0; i < blocks; ++i) {
        // k walks through data in order; data must hold exactly dataCodewords(version) bytes or
        // the slices run past its end.
        const std::size_t len = std::size_t(shortLen - ecc + (i < shortBlocks ? 0 : 1));
        std::vector<std::uint8_t> block(data.begin() + std::ptrdiff_t(k),
                                        data.begin() + std::ptrdiff_t(k + len));
        k += len;
        eccBlocks.push_back(remainder(block, gen));
        dataBlocks.push_back(std::move(block));
    }

    std::vector<std::uint8_t> out;
    out.reserve(std::size_t(raw));
    // The last block is a long one whenever any exist, so it has the most data codewords.
    const std::size_t longest = dataBlocks.back().size();
    // Interleaves column by column, skipping short blocks at the last index; the correction
    // codewords, equal in number in every block, follow.
    for (std::size_t i = 0; i < longest; ++i)
        for (const auto &b : dataBlocks)
            if (i < b.size())
                out.push_back(b[i]);
    for (int i = 0; i < ecc; ++i)
        for (const auto &b : eccBlocks)
            out.push_back(b[std::size_t(i)]);
    return out;
}

void fill(Matrix &m, int x0, int y0, int w, int h, std::uint8_t code)
{
    // Cells outside the matrix are skipped, so finder separators may start at -1.
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            if (x >= 0 && y >= 0 && x < m.size && y < m.size)
                m.at(x, y) = code;
}

void placeFunctionPatterns(Matrix &m)
{
    const int n = m.size;
    // format cells next to the three finders
    for (int i = 0; i <= 8; ++i) {
        m.at(8, i) = Reserved;
        m.at(i, 8) = Reserved;
    }
    for (int i = 0; i < 8; ++i) {
        m.at(n - 1 - i, 8) = Reserved;
        m.at(8, n - 1 - i) = Reserved;
    }
    // Version-information blocks of 6x3 next to the bottom-left and top-right finders.
    if (m.version >= 7) {
        fill(m, 0, n - 11, 6, 3, Reserved);
        fill(m, n - 11, 0, 3, 6, Reserved);
    }
    // Timing lines run the full length; the finders drawn later overwrite their ends, and (8, 6)
    // and (6, 8), reserved above, become timing cells.
    for (int i = 0; i < n; ++i) {
        const std::uint8_t code = i % 2 == 0 ? FunctionDark : FunctionLight;
        m.at(6, i) = code;
        m.at(i, 6) = code;
    }
    const auto centres = alignmentCentres(m.version);
    for (int cx : centres) {
        for (int cy : centres) {
            // Skips the three centres that would land on a finder.
            if ((cx < 7 && cy < 7) || (cx >= n - 7 && cy < 7) || (cx < 7 && cy >= n - 7))
                continue;
            fill(m, cx - 2, cy - 2, 5, 5, FunctionDark);
            fill(m, cx - 1, cy - 1, 3, 3, FunctionLight);
            m.at(cx, cy) = FunctionDark;
        }
    }
    // Drawn last so they override timing and alignment cells: a 9x9 light separator, a 7x7 dark
    // square, a 5x5 light ring and a 3x3 dark core.
    const int corners[3][2] = {{0, 0}, {n - 7, 0}, {0, n - 7}};
    for (const auto &c : corners) {
        fill(m, c[0] - 1, c[1] - 1, 9, 9, FunctionLight); // separator
        fill(m, c[0], c[1], 7, 7, FunctionDark);
        fill(m, c[0] + 1, c[1] + 1, 5, 5, FunctionLight);
        fill(m, c[0] + 2, c[1] + 2, 3, 3, FunctionDark);
    }
    // Stays a function cell, so neither masking nor format writing touches it.
    m.at(8, n - 8) = FunctionDark;
}

void placeCodewords(Matrix &m, const std::vector<std::uint8_t> &codewords)
{
    const int n = m.size;
    const std::size_t totalBits = codewords.size() * 8;
    std::size_t bit = 0;
    // Walks column pairs from the right edge; column 6 holds the vertical timing line, so the walk
    // shifts to 5 and continues with pairs 5-4, 3-2 and 1-0.
    for (int right = n - 1; right >= 1; right -= 2) {
        if (right == 6)
            right = 5;
        // Directions alternate starting upward; with n = 21, pair 20 goes up, 18 down, and 5 after
        // the shift goes down.
        const bool upward = ((right + 1) & 2) == 0;
        for (int vert = 0; vert < n; ++vert) {
            const int y = upward ? n - 1 - vert : vert;
            for (int j = 0; j < 2; ++j) {
                const int x = right - j;
                // Only free cells take data; cells left after the last bit stay Light.
                if (m.at(x, y) != Light || bit >= totalBits)
                    continue;
                // placed data keeps its code apart from free cells by a marker bit, cleared below
                const bool dark = (codewords[bit / 8] >> (7 - bit % 8)) & 1;
                m.at(x, y) = dark ? (Dark | 0x80) : (Light | 0x80);
                ++bit;
            }
        }
    }
    // Clearing the marker leaves only Cell codes.
    for (auto &c : m.cells)
        c &= 0x7F;
}

// i is the row and j the column, as flipData passes them.
template <int Mask> bool maskHolds(int i, int j)
{
    if constexpr (Mask == 0)
        return (i + j) % 2 == 0;
    else if constexpr (Mask == 1)
        return i % 2 == 0;
    else if constexpr (Mask == 2)
        return j % 3 == 0;
    else if constexpr (Mask == 3)
        return (i + j) % 3 == 0;
    else if constexpr (Mask == 4)
        return (i / 2 + j / 3) % 2 == 0;
    else if constexpr (Mask == 5)
        return (i * j) % 2 + (i * j) % 3 == 0;
    else if constexpr (Mask == 6)
        return ((i * j) % 2 + (i * j) % 3) % 2 == 0;
    else
        return ((i + j) % 2 + (i * j) % 3) % 2 == 0;
}

// Flips the data cells where the mask holds (i the row, j the column); function cells stay.
template <int Mask> void flipData(Matrix &m, const Matrix &unmasked)
{
    const int n = m.size;
    const std::uint8_t *src = unmasked.cells.data();
    std::uint8_t *dst = m.cells.data();
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x, ++src, ++dst)
            *dst = *src <= Dark ? std::uint8_t(*src ^ std::uint8_t(maskHolds<Mask>(y, x))) : *src;
}

void applyMask(Matrix &m, const Matrix &unmasked, int mask)
{
    using Flip = void (*)(Matrix &, const Matrix &);
    // Maps the runtime mask to its compiled instance; mask must be 0 to 7.
    static constexpr Flip flips[8] = {flipData<0>, flipData<1>, flipData<2>, flipData<3>,
                                      flipData<4>, flipData<5>, flipData<6>, flipData<7>};
    flips[mask](m, unmasked);
    const int n = m.size;
    const int n1 = n - 1;
    // Format bits go in as 0 or 1, the Light and Dark codes, replacing Reserved, so penalty counts
    // them like data cells.
    const int format = formatBits(mask);
    auto bitOf = [](int value, int k) { return std::uint8_t((value >> k) & 1); };
    // First copy around the top-left finder: bits 0-5 down column 8, row 6 skipped for timing,
    // then (8, 7), (8, 8) and (7, 8), and bits 9-14 leftwards along row 8, again skipping column
    // 6.
    for (int k = 0; k <= 5; ++k)
        m.at(8, k) = bitOf(format, k);
    m.at(8, 7) = bitOf(format, 6);
    m.at(8, 8) = bitOf(format, 7);
    m.at(7, 8) = bitOf(format, 8);
    for (int k = 9; k < 15; ++k)
        m.at(14 - k, 8) = bitOf(format, k);
    // Second copy: bits 0-7 leftwards from the right edge of row 8, bits 8-14 down column 8 to the
    // bottom edge.
    for (int k = 0; k < 8; ++k)
        m.at(n1 - k, 8) = bitOf(format, k);
    for (int k = 8; k < 15; ++k)
        m.at(8, n - 15 + k) = bitOf(format, k);
    if (m.version >= 7) {
        const int bits = versionBits(m.version);
        for (int k = 0; k < 18; ++k) {
            // a spans three cells and b six; the two writes are transposed copies, bottom-left and
            // top-right.
            const int a = n - 11 + k % 3, b = k / 3;
            m.at(b, a) = bitOf(bits, k);
            m.at(a, b) = bitOf(bits, k);
        }
    }
    m.mask = mask;
}

} // namespace

QString prepareText(const QString &text)
{
    QString s = text;
    // Only CR LF pairs are folded; a lone CR stays unless it sits at an end.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    qsizetype from = 0, to = s.size();
    // Trims UTF-16 code units up to 0x20, the space and the C0 controls.
    while (from < to && s.at(from).unicode() <= 0x20)
        ++from;
    while (to > from && s.at(to - 1).unicode() <= 0x20)
        --to;
    return s.mid(from, to - from);
}

Payload payloadFor(const QString &preparedText)
{
    // Any code unit above 0xFF, including either half of a surrogate pair, forces UTF-8; "café"
    // stays 4 Latin-1 bytes, while "€" becomes 3 UTF-8 bytes plus the 12-bit ECI header.
    const bool latin1 = std::all_of(preparedText.cbegin(), preparedText.cend(),
                                    [](QChar c) { return c.unicode() <= 0xFF; });
    if (latin1)
        return {preparedText.toLatin1(), false};
    return {preparedText.toUtf8(), true};
}

int dataBits(int version)
{
    // Out-of-range versions report no capacity, so nothing fits them.
    if (version < 1 || version > 40)
        return 0;
    return dataCodewords(version) * 8;
}

int neededVersion(const Payload &payload)
{
    // An empty payload gets no version; encode refuses it as well.
    if (payload.bytes.isEmpty())
        return 0;
    // Versions are tried in ascending order, so the first fit is the smallest.
    for (int v = 1; v <= 40; ++v)
        if (payloadBits(payload, v) <= dataBits(v))
            return v;
    return 0;
}

int penalty(const Matrix &m)
{
    const int n = m.size;
    const std::uint8_t *cells = m.cells.data();
    int score = 0;
    // one row (step 1) or one column (step n)
    auto line = [&](const std::uint8_t *c, int step) {
        int run = 0;
        // 0xFF matches no code, so the first cell starts a run of 1.
        unsigned prev = 0xFF;
        unsigned dark = 0, data = 0; // the last seven cells: code "1", code "0" or "1"
        for (int b = 0; b < n; ++b, c += step) {
            // branch-free: equal neighbours are a coin toss for the predictor
            const unsigned code = *c;
            const int same = code == prev;
            run = run * same + 1;
            score += 3 * (run == 5) + (run > 5);
            prev = code;
            dark = ((dark << 1) | (code == Dark)) & 0x7F;
            data = ((data << 1) | (code <= Dark)) & 0x7F;
            // Adds 40 whenever the last seven cells are all data cells in the order dark, light,
            // dark, dark, dark, light, dark.
            if (data == 0x7F && dark == 0b1011101)
                score += 40;
        }
    };
    for (int a = 0; a < n; ++a) {
        line(cells + a * n, 1);
        line(cells + a, n);
    }

    // Each 2x2 block of one code adds 3; overlapping blocks each count.
    for (int y = 0; y + 1 < n; ++y) {
        const std::uint8_t *top = cells + y * n;
        const std::uint8_t *bottom = top + n;
        for (int x = 0; x + 1 < n; ++x) {
            const std::uint8_t c = top[x];
            score += 3 * ((c == top[x + 1]) & (c == bottom[x]) & (c == bottom[x + 1]));
        }
    }

    // Balance counts only Light and Dark codes; 58 percent dark gives (58 - 50) / 5 = 1, so 10
    // points, while 46 to 54 percent costs nothing.
    int dark = 0, light = 0;
    for (std::uint8_t c : m.cells) {
        dark += c == Dark;
        light += c == Light;
    }
    if (dark + light > 0) {
        const int percent = 100 * dark / (dark + light);
        score += 10 * (std::abs(percent - 50) / 5);
    }
    return score;
}

Matrix encode(const Payload &payload, int version, int mask)
{
    // Anything that cannot yield a symbol returns a null matrix; mask -1 asks for the search.
    if (version < 1 || version > 40 || payload.bytes.isEmpty() ||
        payloadBits(payload, version) > dataBits(version) || mask < -1 || mask > 7)
        return {};
    // The unmasked base keeps Reserved format cells and raw data, so every mask starts from it.
    Matrix base;
    base.version = version;
    base.size = gridSize(version);
    base.cells.assign(std::size_t(base.size * base.size), Light);
    placeFunctionPatterns(base);
    placeCodewords(base, withErrorCorrection(dataCodewordsOf(payload, version), version));

    // Copying base sets version and size on the result; the search only replaces cells and mask.
    Matrix result = base;
    if (mask >= 0) {
        applyMask(result, base, mask);
        return result;
    }
    Matrix trial = base;
    int best = -1;
    for (int m = 0; m < 8; ++m) {
        applyMask(trial, base, m);
        const int p = penalty(trial);
        // The strict comparison keeps the lowest-numbered mask among equal penalties.
        if (best < 0 || p < best) {
            best = p;
            result.cells = trial.cells;
            result.mask = m;
        }
    }
    return result;
}

namespace {

int clampedZoom(const Matrix &m, const RenderOptions &o)
{
    const int side = m.size + 2 * std::clamp(o.quietZone, 0, 10);
    // Version 40 with a 4-module quiet zone is 185 modules, so zoom stops at 8190 / 185 = 44.
    const int zoom = std::clamp(o.zoom, 1, 100);
    // the border adds two pixels
    return std::max(1, std::min(zoom, (MaxSide - 2) / side));
}

void frame(QImage &img, int x0, int y0, int x1, int y1, QRgb color)
{
    // Pixels outside the image are skipped, so an outline may sit just beyond an edge.
    auto set = [&](int x, int y) {
        if (x >= 0 && y >= 0 && x < img.width() && y < img.height())
            img.setPixel(x, y, color);
    };
    for (int x = x0; x <= x1; ++x) {
        set(x, y0);
        set(x, y1);
    }
    for (int y = y0; y <= y1; ++y) {
        set(x0, y);
        set(x1, y);
    }
}

// Softening, overlay and border, common to both renderings.
QImage finish(QImage img, const Matrix &m, const RenderOptions &o, int zoom)
{
    // Blur runs before the overlay, so the overlay stays sharp.
    for (int i = 0; i < std::clamp(o.blur, 0, 10); ++i)
        BlurBitmap(img);
    if (o.showOverlay && !o.overlay.isNull() && o.overlay.width() > 0 && o.overlay.height() > 0) {
        // About a tenth of the module area, quiet zone excluded; version 1 at zoom 2 is 42 x 42
        // pixels, 1764 / 10 = 176.
        const double area = double(qint64(m.size * zoom) * (m.size * zoom) / 10);
        const double w = o.overlay.width(), h = o.overlay.height();
        // ow * oh approximates area while ow / oh keeps the overlay's aspect; a square overlay in
        // that example gets 13 x 13.
        const int ow = int(std::sqrt(area * w / h));
        const int oh = int(std::sqrt(area * h / w));
        const QImage scaled = ResizeBitmap(o.overlay, ow, oh);
        if (!scaled.isNull()) {
            // Centred in the whole image, quiet zone included, so it covers the middle of the
            // symbol.
            const int x0 = (img.width() - ow) / 2, y0 = (img.height() - oh) / 2;
            QPainter p(&img);
            p.drawImage(x0, y0, scaled);
            p.end();
            // The outline sits one pixel outside the overlay, in the light colour.
            if (o.showOverlayBorder)
                frame(img, x0 - 1, y0 - 1, x0 + ow, y0 + oh, o.color0.rgb());
        }
    }
    if (o.showBorder) {
        // Grows the image by one pixel on every side, the two pixels clampedZoom set aside.
        QImage bordered(img.width() + 2, img.height() + 2, QImage::Format_RGB32);
        bordered.fill(o.color0);
        QPainter p(&bordered);
        p.drawImage(1, 1, img);
        p.end();
        frame(bordered, 0, 0, bordered.width() - 1, bordered.height() - 1, o.color1.rgb());
        img = bordered;
    }
    return img;
}

} // namespace

QImage renderPlain(const Matrix &m, const RenderOptions &o)
{
    if (m.isNull())
        return {};
    // Same clamp as in clampedZoom, so the quiet zone and the side agree.
    const int qz = std::clamp(o.quietZone, 0, 10);
    const int zoom = clampedZoom(m, o);
    const int side = (m.size + 2 * qz) * zoom;
    QImage img(side, side, QImage::Format_RGB32);
    img.fill(o.color0);
    const QRgb dark = o.color1.rgb();
    for (int y = 0; y < m.size; ++y) {
        for (int x = 0; x < m.size; ++x) {
            if (!m.isDark(x, y))
                continue;
            for (int dy = 0; dy < zoom; ++dy) {
                // Each dark module becomes a zoom x zoom block written straight into the RGB32
                // scan lines.
                auto *line = reinterpret_cast<QRgb *>(img.scanLine((qz + y) * zoom + dy));
                std::fill_n(line + (qz + x) * zoom, zoom, dark);
            }
        }
    }
    return finish(img, m, o, zoom);
}

QImage renderDotted(const Matrix &m, const RenderOptions &o)
{
    if (m.isNull())
        return {};
    const int qz = std::clamp(o.quietZone, 0, 10);
    const int zoom = clampedZoom(m, o);
    // A fixed 10 pixels per module whatever the zoom, plus one for the last dot; version 1 with a
    // 4-module quiet zone gives 291 pixels.
    const int side = 10 * m.size + 20 * qz + 1;
    QImage img(side, side, QImage::Format_RGB32);
    img.fill(o.color0);
    auto dots = [&] {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(o.color1);
        p.setBrush(o.color1);
        // Each dark module is a 9-pixel circle, leaving a one-pixel gap to its neighbours.
        for (int y = 0; y < m.size; ++y)
            for (int x = 0; x < m.size; ++x)
                if (m.isDark(x, y))
                    p.drawEllipse(QRectF(10 * (x + qz), 10 * (y + qz), 9, 9));
    };
    dots();
    // The blurred dots spread into soft bridges between neighbours; drawing them again restores
    // crisp centres.
    for (int i = 0; i < 11; ++i)
        BlurBitmap(img);
    dots();
    const int target = (m.size + 2 * qz) * zoom;
    // Resampled to the plain rendering's size before finish, which gets the same zoom.
    return finish(ResizeBitmap(img, target, target), m, o, zoom);
}

void BlurBitmap(QImage &image)
{
    if (image.isNull())
        return;
    // Converted first so the scan lines can be read as QRgb.
    if (image.format() != QImage::Format_RGB32)
        image = image.convertToFormat(QImage::Format_RGB32);
    const int w = image.width(), h = image.height();
    // Images under 3 pixels in either direction stay unchanged.
    for (int y = 1; y < h - 1; ++y) {
        QRgb *up = reinterpret_cast<QRgb *>(image.scanLine(y - 1));
        QRgb *mid = reinterpret_cast<QRgb *>(image.scanLine(y));
        QRgb *down = reinterpret_cast<QRgb *>(image.scanLine(y + 1));
        // Writing back in place while moving down and right, each average already includes the
        // softened pixels above and to the left.
        for (int x = 1; x < w - 1; ++x) {
            int r = 0, g = 0, b = 0;
            for (const QRgb *row : {up, mid, down})
                for (int dx = -1; dx <= 1; ++dx) {
                    const QRgb px = row[x + dx];
                    r += qRed(px);
                    g += qGreen(px);
                    b += qBlue(px);
                }
            mid[x] = qRgb(r / 9, g / 9, b / 9);
        }
    }
}

QImage ResizeBitmap(const QImage &source, int width, int height)
{
    if (source.isNull() || width <= 0 || height <= 0)
        return {};
    const QImage src = source.convertToFormat(QImage::Format_RGB32);
    QImage dst(width, height, QImage::Format_RGB32);
    // a one-pixel source has no neighbour to blend with
    const double sx = src.width() > 1 ? double(width) / (src.width() - 1) : 0;
    const double sy = src.height() > 1 ? double(height) / (src.height() - 1) : 0;
    for (int r = 0; r < height; ++r) {
        const double fy = sy > 0 ? r / sy : 0;
        const int y0 = std::min(int(fy), src.height() - 1);
        // Clamped so the last row blends with itself instead of reading past the end.
        const int y1 = std::min(y0 + 1, src.height() - 1);
        const double wy = fy - y0;
        const auto *row0 = reinterpret_cast<const QRgb *>(src.constScanLine(y0));
        const auto *row1 = reinterpret_cast<const QRgb *>(src.constScanLine(y1));
        auto *out = reinterpret_cast<QRgb *>(dst.scanLine(r));
        for (int c = 0; c < width; ++c) {
            const double fx = sx > 0 ? c / sx : 0;
            const int x0 = std::min(int(fx), src.width() - 1);
            const int x1 = std::min(x0 + 1, src.width() - 1);
            const double wx = fx - x0;
            auto mix = [&](int (*channel)(QRgb)) {
                const double top = channel(row0[x0]) * (1 - wx) + channel(row0[x1]) * wx;
                const double bottom = channel(row1[x0]) * (1 - wx) + channel(row1[x1]) * wx;
                // Mixes each channel across both rows, then between them, and rounds.
                return int(std::lround(top * (1 - wy) + bottom * wy));
            };
            out[c] = qRgb(mix(qRed), mix(qGreen), mix(qBlue));
        }
    }
    return dst;
}

QImage image(const QString &text, const RenderOptions &o)
{
    // Smallest fitting version and lowest-penalty mask; a text that fits no version gives a null
    // matrix and thus a null image.
    const Payload p = payloadFor(prepareText(text));
    return renderPlain(encode(p, neededVersion(p)), o);
}

} // namespace QREncode

namespace {
// Stores the value and tells whether it differed, so that only a real change regenerates.
template <typename T> bool store(T &member, const T &value)
{
    if (member == value)
        return false;
    member = value;
    return true;
}
} // namespace

TQRBarcode::TQRBarcode(QObject *parent) : QObject(parent) {}

void TQRBarcode::setQRText(const QString &text)
{
    // Unchanged text neither regenerates nor emits.
    if (text == m_text)
        return;
    m_text = text;
    GenerateQR();
}

void TQRBarcode::setVersion(int version)
{
    // Compares the clamped value, so after 1 is stored, asking for 0 changes nothing; GenerateQR
    // may raise the stored version.
    if (store(m_requestedVersion, std::clamp(version, 1, 40)))
        GenerateQR();
}

void TQRBarcode::setAutoVersion(bool on)
{
    if (store(m_autoVersion, on))
        GenerateQR();
}
void TQRBarcode::setDottedQR(bool on)
{
    if (store(m_dotted, on))
        GenerateQR();
}
void TQRBarcode::setQuietZone(int modules)
{
    if (store(m_render.quietZone, std::clamp(modules, 0, 10)))
        GenerateQR();
}
void TQRBarcode::setZoom(int pixels)
{
    if (store(m_render.zoom, std::clamp(pixels, 1, 100)))
        GenerateQR();
}
void TQRBarcode::setBlur(int passes)
{
    if (store(m_render.blur, std::clamp(passes, 0, 10)))
        GenerateQR();
}
void TQRBarcode::setColor0(const QColor &c)
{
    if (store(m_render.color0, c))
        GenerateQR();
}
void TQRBarcode::setColor1(const QColor &c)
{
    if (store(m_render.color1, c))
        GenerateQR();
}
void TQRBarcode::setShowBorder(bool on)
{
    if (store(m_render.showBorder, on))
        GenerateQR();
}
void TQRBarcode::setShowOverlayBorder(bool on)
{
    if (store(m_render.showOverlayBorder, on))
        GenerateQR();
}
void TQRBarcode::setShowOverlay(bool on)
{
    if (store(m_render.showOverlay, on))
        GenerateQR();
}

void TQRBarcode::setOverlay(const QImage &overlay)
{
    // Always regenerates, even for the same image.
    m_render.overlay = overlay;
    GenerateQR();
}

void TQRBarcode::GenerateQR()
{
    using namespace QREncode;
    // Rebuilt from m_text on every call, so a settings change re-encodes too.
    const Payload payload = payloadFor(prepareText(m_text));
    const int needed = neededVersion(payload);
    // With auto version off, requested 2 and a text needing 5 encode at 5 and store 5, which later
    // shorter texts then keep.
    int version = m_requestedVersion;
    // Any version that cannot hold the text gives way to the smallest fitting one; needed 0, an
    // empty or too long text, makes encode return a null matrix.
    if (m_requestedVersion < needed || m_autoVersion || needed == 0) {
        version = needed;
        // an empty text keeps the fixed version asked for, for the next text
        if (needed > 0)
            m_requestedVersion = needed;
    }
    m_matrix = encode(payload, version);
    // A text without a symbol clears the bitmaps, so that no caller shows another text's code.
    m_plainBitmap = renderPlain(m_matrix, m_render);
    // Rendered only while dotted output is on; otherwise null.
    m_dottedBitmap = m_dotted ? renderDotted(m_matrix, m_render) : QImage();
    // Only generations that produced a symbol are announced.
    if (!m_matrix.isNull())
        Q_EMIT QRGenerated();
}

void TQRBarcode::QRDrawCanvas(int x, int y, QPainter &canvas)
{
    // Regenerates on every draw, re-rendering the bitmaps and emitting QRGenerated again when
    // there is a symbol.
    GenerateQR();
    // Always the plain bitmap, even with dotted output on.
    if (!m_plainBitmap.isNull())
        canvas.drawImage(x, y, m_plainBitmap);
}
