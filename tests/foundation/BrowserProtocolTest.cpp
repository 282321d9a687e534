#include "foundation/BrowserProtocol.h"

#include <gtest/gtest.h>

namespace {

// Fields cross the pipe unharmed whatever they hold, and lines split across reads come out
// whole, once.
TEST(BrowserProtocol, FieldsSurviveAndLinesArriveWhole)
{
    const QList<QByteArray> fields{
        "https://www.kavro.com/cfp/a?b=c d&e=%20",
        "",
        "two\nlines\r\nand a tab\t",
        QByteArray("\x00\xff bytes", 8),
        "Configurator – ü",
    };
    QByteArray stream = BrowserProtocol::line("post", fields) + BrowserProtocol::line("show");
    ASSERT_EQ(stream.count('\n'), 2) << "one line each, whatever the fields hold";

    QByteArray buffer;
    QList<BrowserProtocol::Message> got;
    // Delivered in awkward pieces, as a pipe may.
    for (qsizetype at = 0; at < stream.size(); at += 7) {
        buffer += stream.mid(at, 7);
        got += BrowserProtocol::take(buffer);
    }
    EXPECT_TRUE(buffer.isEmpty());
    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(got[0].verb, "post");
    EXPECT_EQ(got[0].fields, fields);
    EXPECT_EQ(got[1].verb, "show");
    EXPECT_TRUE(got[1].fields.isEmpty());
    EXPECT_TRUE(got[1].field(3).isEmpty()) << "a missing field reads empty";
}

} // namespace
