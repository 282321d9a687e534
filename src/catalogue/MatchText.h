#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// Text primitives of the matching passes and of the stroke routines.
namespace MatchText {

// True when text begins with prefix, compared code unit by code unit; an empty prefix always
// matches, a prefix longer than the text never does.
bool StartsWith(QStringView prefix, QStringView text);

// Replaces the first or every occurrence of oldPattern; matches never overlap and inserted text
// is never searched again.
QString FastStringReplace(const QString &text, QStringView oldPattern, QStringView newPattern,
                          bool replaceAll, bool ignoreCase);

// For each pattern in order, every occurrence (ignoring case) becomes the replacement at the same
// position, or nothing when the replacement list is shorter.
QString ReplaceAll(const QString &text, const QStringList &patterns,
                   const QStringList &replacements = {});

// The text without the separators "-", "/", " ", "." and ",".
QString MatchCode(QStringView text);

// The runtime's integer conversion: optional leading blanks and sign, then decimal digits or a
// hexadecimal number after "$" or "0x"; the value must fit 32 bits.
std::optional<qint32> TryStrToInt(QStringView text);
// A decimal number with "." as separator whatever the locale; blanks around it are allowed.
std::optional<double> TryStrToFloatDot(QStringView text);

} // namespace MatchText
