/*
 * Validates a language table held as raw bytes. check requires and strips a UTF-8 byte-order mark,
 * validates the encoding and splits the text on CR LF through splitLines. checkLines then demands
 * exactly kBlocks blocks of kBlockSize lines and hands each block's first line to checkBlock.
 * checkBlock tests each fixed position of a block against small predicates and stops at the first
 * failure. Every public function returns an empty string on success and a message otherwise, and
 * the lines are views into the caller's data, so that data must outlive them.
 */
#include "LanguageTableCheck.h"

#include <algorithm>
#include <cstdint>

namespace LanguageTableCheck {
namespace {

// Works out the sequence length of 1 to 4 bytes from the lead byte, checks the continuation bytes
// and then judges the decoded value; for example C0 80 decodes to 0, which is below the minimum
// 0x80 for two bytes, so it is refused as overlong.
bool validUtf8(std::string_view s)
{
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        int extra = 0;
        uint32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // The last continuation byte sits at i + extra, so that index must be below size; a
        // truncated sequence at the end of the data fails here instead of reading past it.
        if (i + size_t(extra) >= s.size())
            return false;
        for (int k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + size_t(k)]);
            if ((cc & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values beyond Unicode.
        static const uint32_t minimum[] = {0, 0x80, 0x800, 0x10000};
        if (cp < minimum[extra] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
            return false;
        i += size_t(extra) + 1;
    }
    return true;
}

bool isUpper(char c)
{
    return c >= 'A' && c <= 'Z';
}
bool isLower(char c)
{
    return c >= 'a' && c <= 'z';
}
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// An empty string fails, so every field tested this way must have at least one character.
bool allOf(std::string_view s, bool (*pred)(char))
{
    return !s.empty() && std::all_of(s.begin(), s.end(), pred);
}

// "de", "en-gb" or "de-at" followed by "_" and the region: "en-gb_gb".
bool portalPiece(std::string_view s)
{
    // For "en-gb_gb" the region is "gb", the part after the dash equals it, and lang shrinks to
    // "en"; without a dash, "de_at" passes as well, since lang and region are not compared then.
    const size_t us = s.find('_');
    if (us == std::string_view::npos)
        return false;
    const std::string_view region = s.substr(us + 1);
    std::string_view lang = s.substr(0, us);
    const size_t dash = lang.find('-');
    if (dash != std::string_view::npos) {
        if (lang.substr(dash + 1) != region)
            return false;
        lang = lang.substr(0, dash);
    }
    return lang.size() >= 2 && lang.size() <= 3 && allOf(lang, isLower) && region.size() == 2 &&
           allOf(region, isLower);
}

// Takes two or three lowercase letters, an underscore, then exactly two lowercase letters, e.g.
// "de_at"; a second underscore makes the region side fail.
bool redirectPiece(std::string_view s)
{
    const size_t us = s.find('_');
    return us != std::string_view::npos && us >= 2 && us <= 3 && allOf(s.substr(0, us), isLower) &&
           s.size() - us - 1 == 2 && allOf(s.substr(us + 1), isLower);
}

// Only the part before the first slash must contain a dot and not start or end with one, while the
// whole string, path included, is limited to lowercase letters, digits, dot, hyphen, slash and
// underscore.
bool hostPiece(std::string_view s)
{
    if (s.empty() || s.find("://") != std::string_view::npos || s.substr(0, 4) == "www.")
        return false;
    const size_t slash = s.find('/');
    const std::string_view host = s.substr(0, slash);
    if (host.find('.') == std::string_view::npos || host.front() == '.' || host.back() == '.')
        return false;
    return std::all_of(s.begin(), s.end(), [](char c) {
        return isLower(c) || isDigit(c) || c == '.' || c == '-' || c == '/' || c == '_';
    });
}

// "EN – English GB": two capitals, a blank, an en dash or a hyphen, a blank, the native name.
bool blockName(std::string_view s)
{
    if (s.size() < 6 || !isUpper(s[0]) || !isUpper(s[1]) || s[2] != ' ')
        return false;
    std::string_view rest = s.substr(3);
    // The size check above leaves at least three bytes in rest, so front() below never sees an
    // empty view.
    if (rest.substr(0, 3) == "\xE2\x80\x93")
        rest.remove_prefix(3);
    else if (rest.front() == '-')
        rest.remove_prefix(1);
    else
        return false;
    return rest.size() >= 2 && rest[0] == ' ' && rest[1] != ' ';
}

bool productTextNumber(std::string_view s)
{
    // allOf runs first, so s[0] exists and stoi gets one or two digits; "7" and "98" pass, while
    // "07", "26" and "100" fail.
    if (!allOf(s, isDigit) || s.size() > 2 || s[0] == '0')
        return false;
    const int n = std::stoi(std::string(s));
    return (n >= 1 && n <= 25) || n == 98 || n == 99;
}

std::string fault(int block, int line, std::string_view what)
{
    return "block " + std::to_string(block) + ", line " + std::to_string(line) + ": " +
           std::string(what);
}

} // namespace

std::string splitLines(std::string_view data, std::vector<std::string_view> &lines)
{
    lines.clear();
    // The mark is removed before any other test, so the encoding check and the line numbers cover
    // only the text after it.
    if (data.substr(0, 3) != "\xEF\xBB\xBF")
        return "no UTF-8 byte-order mark";
    data.remove_prefix(3);
    if (!validUtf8(data))
        return "not valid UTF-8";
    // Empty text after the mark yields zero lines, which checkLines then refuses by count.
    if (!data.empty() && (data.size() < 2 || data.substr(data.size() - 2) != "\r\n"))
        return "last line not ended by CR LF";
    size_t start = 0;
    while (start < data.size()) {
        const size_t cr = data.find('\r', start);
        // Line numbers in messages are 0-based and equal the count of lines already accepted.
        if (cr == std::string_view::npos || cr + 1 >= data.size() || data[cr + 1] != '\n')
            return "line " + std::to_string(lines.size()) + " not ended by CR LF";
        const std::string_view line = data.substr(start, cr - start);
        // A bare LF in front of the next CR also counts as a bad line end.
        if (line.find('\n') != std::string_view::npos)
            return "line " + std::to_string(lines.size()) + " not ended by CR LF";
        lines.push_back(line);
        start = cr + 2;
    }
    return {};
}

// l must point at kBlockSize views, and both block and line numbers in messages are 0-based;
// fields come first, then texts that may not be empty, then the "XXX" marker.
std::string checkBlock(const std::string_view *l, int b)
{
    if (!blockName(l[0]))
        return fault(b, 0, "not a language name");
    // The separator is 11 to 13 equals signs.
    if (l[1].size() < 11 || l[1].size() > 13 ||
        !std::all_of(l[1].begin(), l[1].end(), [](char c) { return c == '='; }))
        return fault(b, 1, "not a separator");
    if (!productTextNumber(l[2]))
        return fault(b, 2, "not a product-text language");
    // The guest line is either "-" or four capital letters.
    if (!(l[3] == "-" || (l[3].size() == 4 && allOf(l[3], isUpper))))
        return fault(b, 3, "not a guest code");
    if (!portalPiece(l[4]))
        return fault(b, 4, "not a portal language piece");
    if (!redirectPiece(l[5]))
        return fault(b, 5, "not a redirect language piece");
    if (l[6].size() > 8 || !allOf(l[6], isLower))
        return fault(b, 6, "not a catalogue language piece");
    if (l[7].size() > 8 || !allOf(l[7], isLower))
        return fault(b, 7, "not a spare-parts language piece");
    if (!hostPiece(l[8]))
        return fault(b, 8, "not a host name");
    for (int k = kFirstText; k <= kLastText; ++k) {
        if (l[k].empty())
            return fault(b, k, "empty text");
    }
    if (l[kEndMarker] != "XXX")
        return fault(b, kEndMarker, "no end marker");
    return {};
}

std::string checkLines(const std::vector<std::string_view> &lines)
{
    if (lines.size() != size_t(kLineCount))
        return std::to_string(lines.size()) + " lines instead of " + std::to_string(kLineCount);
    for (int b = 0; b < kBlocks; ++b) {
        if (std::string e = checkBlock(lines.data() + size_t(b) * kBlockSize, b); !e.empty())
            return e;
    }
    return {};
}

std::string check(std::string_view data)
{
    std::vector<std::string_view> lines;
    if (std::string e = splitLines(data, lines); !e.empty())
        return e;
    return checkLines(lines);
}

} // namespace LanguageTableCheck
