#pragma once

// The catalogue's search orders as the release generator compiles them into the program, so
// that the search index maps them at start instead of sorting some 36,000 keys per column.
// Plain C++ (no Qt): the generator, a host tool, writes them with the same code that documents
// the layout.
//
// Layout, little-endian 32-bit words, every array aligned to 4 bytes:
//   magic, version, lines N (catalogue lines 1..N of PARTNO_ and TYPE_),
//   per column (part number, type code, type match code):
//       wide (0: one byte a code unit, 1: UTF-16), units offset, unit count,
//       key offsets offset, lines offset;
//   then per column: N + 1 key offsets (in units; key k is [from[k], from[k + 1])),
//   N catalogue lines in key order (code-unit order, equal keys by line), and the keys' units.
// Offsets count bytes from the start of the table.

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

namespace SearchOrderFormat {

constexpr std::uint32_t kMagic = 0x4F53564Fu; // "OVSO"
constexpr std::uint32_t kVersion = 1;
constexpr std::size_t kColumns = 3;
constexpr std::size_t kColumnWords = 5;
constexpr std::size_t kHeaderWords = 3 + kColumns * kColumnWords;
enum ColumnWord { Wide, UnitsAt, Units, FromAt, LinesAt };

// The separators a type match code leaves out.
inline bool isSeparator(char16_t u)
{
    return u == u'-' || u == u'/' || u == u' ' || u == u'.' || u == u',';
}

inline std::u16string matchCode(const std::u16string &type)
{
    std::u16string code;
    for (char16_t u : type)
        if (!isSeparator(u))
            code += u;
    return code;
}

// The table for the keys of lines 1..N: partNos[i - 1] and types[i - 1] are line i's.
inline std::string write(const std::vector<std::u16string> &partNos,
                         const std::vector<std::u16string> &types)
{
    const std::size_t n = partNos.size();
    std::vector<std::u16string> codes;
    codes.reserve(n);
    for (const std::u16string &t : types)
        codes.push_back(matchCode(t));
    const std::vector<std::u16string> *columns[kColumns] = {&partNos, &types, &codes};

    std::vector<std::uint32_t> header(kHeaderWords, 0);
    header[0] = kMagic;
    header[1] = kVersion;
    header[2] = std::uint32_t(n);
    std::string body;
    const auto align = [&body] {
        while ((kHeaderWords * 4 + body.size()) % 4 != 0)
            body += '\0';
    };
    const auto putWord = [&body](std::uint32_t w) {
        for (int b = 0; b < 4; ++b)
            body += char((w >> (8 * b)) & 0xFF);
    };
    for (std::size_t c = 0; c < kColumns; ++c) {
        const std::vector<std::u16string> &keys = *columns[c];
        std::vector<std::uint32_t> order(n);
        std::iota(order.begin(), order.end(), 0u);
        // Code-unit order (char16_t compares unsigned), equal keys by line.
        std::stable_sort(order.begin(), order.end(),
                         [&keys](std::uint32_t a, std::uint32_t b) { return keys[a] < keys[b]; });
        bool wide = false;
        std::uint32_t units = 0;
        for (const std::u16string &k : keys) {
            wide = wide || std::any_of(k.begin(), k.end(), [](char16_t u) { return u > 0xFF; });
            units += std::uint32_t(k.size());
        }
        std::uint32_t *h = header.data() + 3 + c * kColumnWords;
        h[Wide] = wide ? 1 : 0;
        h[Units] = units;
        align();
        h[FromAt] = std::uint32_t(kHeaderWords * 4 + body.size());
        std::uint32_t at = 0;
        for (std::uint32_t k : order) {
            putWord(at);
            at += std::uint32_t(keys[k].size());
        }
        putWord(at);
        h[LinesAt] = std::uint32_t(kHeaderWords * 4 + body.size());
        for (std::uint32_t k : order)
            putWord(k + 1);
        h[UnitsAt] = std::uint32_t(kHeaderWords * 4 + body.size());
        for (std::uint32_t k : order)
            for (char16_t u : keys[k]) {
                body += char(u & 0xFF);
                if (wide)
                    body += char(u >> 8);
            }
    }
    align();
    std::string out;
    for (std::uint32_t w : header)
        for (int b = 0; b < 4; ++b)
            out += char((w >> (8 * b)) & 0xFF);
    return out + body;
}

} // namespace SearchOrderFormat
