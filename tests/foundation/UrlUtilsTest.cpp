/*
 * Checks the percent encoders: which characters pass unescaped, that escapes use uppercase hex,
 * and how characters outside ASCII turn into bytes.
 */
#include "foundation/UrlUtils.h"

#include <gtest/gtest.h>

using namespace UrlUtils;

TEST(UrlUtils, UrlEncode)
{
    // U+00E4 is escaped as its single byte, %E4, not as UTF-8.
    EXPECT_EQ(UrlEncode(u"a b/\u00E4"), u"a%20b%2F%E4");
    EXPECT_EQ(UrlEncode(u"A-z.0_9~"), u"A-z.0_9~");
    EXPECT_EQ(UrlEncode(u"&=?#%"), u"%26%3D%3F%23%25");
    // Above U+00FF the escapes are UTF-8 so that the address stays well-formed.
    EXPECT_EQ(UrlEncode(u"\u20AC"), u"%E2%82%AC");
    EXPECT_EQ(UrlEncode(u"\U0001F600"), u"%F0%9F%98%80");
}

TEST(UrlUtils, Utf8Encoders)
{
    EXPECT_EQ(UrlEncodeUTF8(u"\u00E4"), u"%C3%A4");
    // Every character is escaped, letters and digits included.
    EXPECT_EQ(UrlEncodeUTF8(u"A1"), u"%41%31");
    EXPECT_EQ(UrlEncodeUTF8(u""), u"");
    // A space becomes '+' here.
    EXPECT_EQ(PercentEncodeUTF8(u"a b/\u00E4"), QByteArray("a+b%2F%C3%A4"));
    EXPECT_EQ(PercentEncodeUTF8(u"!'()*-._~"), QByteArray("!'()*-._~"));
    EXPECT_TRUE(IsUrlUnreservedChar('('));
    EXPECT_FALSE(IsUrlUnreservedChar(' '));
    EXPECT_FALSE(IsUrlUnreservedChar(0xC3));
}
