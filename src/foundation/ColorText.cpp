/*
 * Converts row colours to and from text through one table of 52 names. toText prefers a name and
 * falls back to "$" and hex. fromText tries the names first, then a "$" hex number or a signed
 * decimal, and refuses any text with surrounding space.
 */
#include "ColorText.h"

#include "foundation/TextUtils.h"

#include <array>

namespace {
struct NamedColor {
    const char16_t *name;
    quint32 value;
};

// The system colours are "$FF000000 + index"; index 25 has no name and is written as a number.
constexpr quint32 kSystem = 0xFF000000u;
// toText returns the first entry whose value matches, so the order would decide if two names
// shared a value. Index 25 is absent, so kSystem + 25 is written as "$FF000019".
constexpr std::array<NamedColor, 52> kNames{{
    {u"clBlack", 0x000000},
    {u"clMaroon", 0x000080},
    {u"clGreen", 0x008000},
    {u"clOlive", 0x008080},
    {u"clNavy", 0x800000},
    {u"clPurple", 0x800080},
    {u"clTeal", 0x808000},
    {u"clGray", 0x808080},
    {u"clSilver", 0xC0C0C0},
    {u"clRed", 0x0000FF},
    {u"clLime", 0x00FF00},
    {u"clYellow", 0x00FFFF},
    {u"clBlue", 0xFF0000},
    {u"clFuchsia", 0xFF00FF},
    {u"clAqua", 0xFFFF00},
    {u"clWhite", 0xFFFFFF},
    {u"clMoneyGreen", 0xC0DCC0},
    {u"clSkyBlue", 0xF0CAA6},
    {u"clCream", 0xF0FBFF},
    {u"clMedGray", 0xA4A0A0},
    {u"clScrollBar", kSystem + 0},
    {u"clBackground", kSystem + 1},
    {u"clActiveCaption", kSystem + 2},
    {u"clInactiveCaption", kSystem + 3},
    {u"clMenu", kSystem + 4},
    {u"clWindow", kSystem + 5},
    {u"clWindowFrame", kSystem + 6},
    {u"clMenuText", kSystem + 7},
    {u"clWindowText", kSystem + 8},
    {u"clCaptionText", kSystem + 9},
    {u"clActiveBorder", kSystem + 10},
    {u"clInactiveBorder", kSystem + 11},
    {u"clAppWorkSpace", kSystem + 12},
    {u"clHighlight", kSystem + 13},
    {u"clHighlightText", kSystem + 14},
    {u"clBtnFace", kSystem + 15},
    {u"clBtnShadow", kSystem + 16},
    {u"clGrayText", kSystem + 17},
    {u"clBtnText", kSystem + 18},
    {u"clInactiveCaptionText", kSystem + 19},
    {u"clBtnHighlight", kSystem + 20},
    {u"cl3DDkShadow", kSystem + 21},
    {u"cl3DLight", kSystem + 22},
    {u"clInfoText", kSystem + 23},
    {u"clInfoBk", kSystem + 24},
    {u"clHotLight", kSystem + 26},
    {u"clGradientActiveCaption", kSystem + 27},
    {u"clGradientInactiveCaption", kSystem + 28},
    {u"clMenuHighlight", kSystem + 29},
    {u"clMenuBar", kSystem + 30},
    {u"clNone", 0x1FFFFFFF},
    {u"clDefault", 0x20000000},
}};
} // namespace

namespace ColorText {

QString toText(quint32 color)
{
    for (const NamedColor &c : kNames)
        if (c.value == color)
            return QString::fromUtf16(c.name);
    // Pads to eight hex digits and upper-cases them: 0x0A0B0C becomes "$000A0B0C".
    return u'$' + QStringLiteral("%1").arg(color, 8, 16, QLatin1Char('0')).toUpper();
}

std::optional<quint32> fromText(QStringView text)
{
    // Names begin with "cl"; numbers never do, so most texts skip the name table.
    if (text.size() > 2 && (text[0] == u'c' || text[0] == u'C'))
        for (const NamedColor &c : kNames)
            if (TextUtils::equalsAsciiNoCase(text, QStringView(c.name)))
                return c.value;
    // Names are matched before trimming, so " clRed" is not a name. The size check then refuses
    // any text with leading or trailing space, and an empty text is refused too.
    const QStringView t = text.trimmed();
    if (t.isEmpty() || t.size() != text.size())
        return std::nullopt;
    bool ok = false;
    if (t.front() == u'$') {
        const QStringView digits = t.mid(1);
        // Only one to eight hex digits with no sign are taken: "$FF" gives 255, while "$-1", "$"
        // and "$123456789" give nullopt.
        if (digits.isEmpty() || digits.size() > 8 || digits.front() == u'-' ||
            digits.front() == u'+')
            return std::nullopt;
        const quint32 v = digits.toUInt(&ok, 16);
        return ok ? std::optional<quint32>(v) : std::nullopt;
    }
    // Decimal text is read as a signed 32-bit number and then cast, so "-1" gives 0xFFFFFFFF and
    // "4294967295" is refused as out of range.
    const qint32 v = t.toInt(&ok, 10);
    return ok ? std::optional<quint32>(quint32(v)) : std::nullopt;
}

} // namespace ColorText
