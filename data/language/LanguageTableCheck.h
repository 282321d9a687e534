#pragma once

// Layout of the language table, shared by the build-time generator and the program's loader so
// that both refuse exactly the same tables. Plain C++: the generator runs before Qt is involved.

#include <string>
#include <string_view>
#include <vector>

namespace LanguageTableCheck {

constexpr int kBlocks = 65;
constexpr int kBlockSize = 233;
constexpr int kLineCount = kBlocks * kBlockSize;
constexpr int kFirstText = 9;
constexpr int kLastText = 231;
constexpr int kEndMarker = 232;

// Splits UTF-8 text with a byte-order mark and CR LF line ends (the last line too) into lines.
// Returns an empty string on success, otherwise what is wrong; `lines` is then unspecified.
std::string splitLines(std::string_view data, std::vector<std::string_view> &lines);

// Checks one block (its kBlockSize lines); `block` only names it in the message.
std::string checkBlock(const std::string_view *lines, int block);

// Checks the line count and every block of a table already split into lines.
std::string checkLines(const std::vector<std::string_view> &lines);

// Checks the whole table: encoding, line ends, line count and every block.
std::string check(std::string_view data);

} // namespace LanguageTableCheck
