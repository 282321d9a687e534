/*
 * Tests KeyboardLayout in two ways: naming the layout from the X server's rules names, and the
 * environment fallback used when no X server can be reached.
 */
#include "platform/KeyboardLayout.h"

#include <gtest/gtest.h>

namespace {

TEST(KeyboardLayout, FirstLayoutOfTheServersRulesNames)
{
    // The fields are rules, model, layout, variant and options, each ended by a NUL; the explicit
    // lengths keep the embedded NULs. Only the first layout and its variant are used: 'ch,us' with
    // 'fr,' gives ch(fr).
    const struct {
        QByteArray rules;
        const char *layout;
    } cases[] = {
        {QByteArray("evdev\0pc105\0de\0nodeadkeys\0\0", 27), "de(nodeadkeys)"},
        {QByteArray("evdev\0pc105\0ch,us\0fr,\0\0", 23), "ch(fr)"},
        {QByteArray("evdev\0pc105\0ch\0\0\0", 17), "ch"},
        {QByteArray("evdev\0pc105\0at,us\0,\0grp:alt_shift_toggle\0", 41), "at"},
        {QByteArray("evdev\0pc105\0\0\0\0", 15), ""},
        {QByteArray("evdev", 5), ""},
        {QByteArray(), ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(KeyboardLayout::fromRulesNames(c.rules), QString::fromLatin1(c.layout))
            << c.rules.toStdString();
}

TEST(KeyboardLayout, WithoutAnXServerTheEnvironmentNamesIt)
{
    // The tests run on the offscreen platform: no X connection to ask.
    const QByteArray old = qgetenv("XKB_DEFAULT_LAYOUT");
    qputenv("XKB_DEFAULT_LAYOUT", "DE,us");
    // Names are lowercased and cut at the first comma.
    EXPECT_EQ(KeyboardLayout::current(), QStringLiteral("de"));
    qputenv("XKB_DEFAULT_LAYOUT", "ch");
    qputenv("XKB_DEFAULT_VARIANT", "fr");
    EXPECT_EQ(KeyboardLayout::current(), QStringLiteral("ch(fr)"));
    qunsetenv("XKB_DEFAULT_VARIANT");
    qunsetenv("XKB_DEFAULT_LAYOUT");
    EXPECT_EQ(KeyboardLayout::current(), QString());
    if (!old.isNull())
        qputenv("XKB_DEFAULT_LAYOUT", old);
}

} // namespace
