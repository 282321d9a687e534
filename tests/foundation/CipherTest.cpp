/*
 * Tests several text-protection helpers: a six-bit text encoding, a keyed byte cipher whose key
 * stream depends on earlier bytes, string encryption that chooses between code page 1252 and
 * UTF-8, the number folding used to derive keys and short numbers, AES string encryption stored as
 * Base64, and the 1252 mapping itself. Most checks are round trips, anchored by a few fixed
 * expected outputs. Random plaintexts and keys come from the global generator, so the round-trip
 * cases differ between runs.
 */
#include "foundation/Aes128.h"
#include "foundation/Codepage1252.h"
#include "foundation/TextCipher.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace TextCipher;

TEST(TextCipher, SixBitFormKnownAnswers)
{
    struct Case {
        const char *bytes, *text;
    };
    // Three bytes become four characters, and a leftover one or two bytes become two or three
    // characters, so "abcd" (4 bytes) encodes to 6 characters.
    for (const Case &c : {Case{"abc", "hJ2Y"}, Case{"ab", "hJG"}, Case{"a", "hB"},
                          Case{"abcd", "hJ2YkB"}, Case{"", ""}}) {
        EXPECT_EQ(Encode6Bit(c.bytes), QByteArray(c.text)) << c.bytes;
        EXPECT_EQ(Decode6Bit(c.text), QByteArray(c.bytes)) << c.text;
    }
    // The group functions handle a single block of up to three bytes or four characters.
    EXPECT_EQ(Encode6BitGroup("ab"), QByteArray("hJG"));
    EXPECT_EQ(Decode6BitGroup("hJ2Y"), QByteArray("abc"));
    // A trailing single character carries no byte; characters outside the alphabet read as "A".
    EXPECT_EQ(Decode6Bit("hJ2Yk"), QByteArray("abc"));
    EXPECT_EQ(Decode6Bit("x"), QByteArray());
    EXPECT_EQ(Decode6Bit("h*"), Decode6Bit("hA"));
}

TEST(TextCipher, RoundTripsAndKeyStreamChains)
{
    auto *rng = QRandomGenerator::global();
    // The sizes cover an empty input, partial blocks, and lengths on both sides of the 16-bit
    // boundary at 65536.
    for (int size : {0, 1, 2, 3, 17, 1000, 65535, 65536, 70000}) {
        QByteArray plain(size, Qt::Uninitialized);
        for (char &c : plain)
            c = char(rng->bounded(256));
        const auto key = quint16(rng->bounded(65536));
        const QByteArray enc = EncryptText(plain, key);
        EXPECT_EQ(DecryptText(enc, key), plain) << size;
        if (size > 65536) {
            // Older versions left everything past the 16-bit count in the clear.
            EXPECT_NE(EncipherBytes(plain, key).mid(65536), plain.mid(65536)) << size;
        }
    }
    EXPECT_EQ(EncryptText("", 77), QByteArray());

    // "same-prefix-" is 12 bytes long, so equal plaintext prefixes give equal ciphertext under the
    // same key; the output does not change from call to call.
    const QByteArray a = EncipherBytes("same-prefix-A-tail", 4242);
    const QByteArray b = EncipherBytes("same-prefix-B-tail", 4242);
    EXPECT_EQ(a.left(12), b.left(12));
    EXPECT_NE(a[12], b[12]);
    EXPECT_NE(a.mid(13), b.mid(13)); // the changed byte disturbs the key stream after it
    // A wrong key gives other bytes, never an error.
    EXPECT_NE(DecryptText(EncryptText("secret", 1), 2), QByteArray("secret"));
}

TEST(TextCipher, TextOutside1252IsCipheredAsUtf8)
{
    // Each string must survive the round trip, whichever of the two byte forms is chosen.
    const QString cases[] = {QStringLiteral("Ventil \u00fc\u20ac"), // fits the code page
                             QStringLiteral("\u9600\u95e8 \u0420\u0443\u0441"), // does not
                             QStringLiteral("plain ascii")};
    for (const QString &s : cases)
        EXPECT_EQ(decryptString(encryptString(s, 999), 999), s) << qPrintable(s);
    // Code-page text stays what older versions wrote and read.
    const QByteArray legacy = EncryptText(Codepage1252::fromUnicode(u"Gr\u00fc\u00dfe"), 999);
    // The ciphertext bytes are read as Latin-1, so each byte maps to exactly one character of the
    // stored string.
    EXPECT_EQ(encryptString(u"Gr\u00fc\u00dfe", 999), QString::fromLatin1(legacy));
    EXPECT_EQ(decryptString(QString::fromLatin1(legacy), 999), u"Gr\u00fc\u00dfe");
}

TEST(TextCipher, NumbersAndKeys)
{
    struct Case {
        qint32 n, distance;
    };
    // In the non-negative cases the expected value is n minus its digit sum: 123-6=117, 10-1=9,
    // 9-9=0.
    for (const Case &c : {Case{0, 0}, Case{9, 0}, Case{10, 9}, Case{123, 117}, Case{-10, 11},
                          Case{1, 0}, Case{-1, 2}})
        EXPECT_EQ(DigitRootDistance(c.n), c.distance) << c.n;
    // The 32-bit result wraps like the original's; keys use only its low 16 bits.
    EXPECT_EQ(keyFor(0, std::numeric_limits<qint32>::min()), quint16(2));
    EXPECT_EQ(TextToNumber64(u""), 0);
    // 'a' + 'b'*256 = 97 + 25088 = 25185, so each character is shifted 8 bits further than the one
    // before it.
    EXPECT_EQ(TextToNumber64(u"ab"), 25185);
    // The fifth character starts at bit 0 again; high bits of the fourth are lost past bit 31.
    const char16_t chars[] = {0x100, 0, 0, 0x101, u'x'};
    // The first character sits at shift 0, and the fourth, at shift 24, keeps only 0x01000000 of
    // 0x101<<24 once cut to 32 bits. The fifth character adds 'x' at shift 0.
    EXPECT_EQ(TextToNumber64(QStringView(chars, 5)),
              qint64(0x100) + qint64(quint32(0x101u << 24)) + 'x');
    // This fits 65530 plus DigitRootDistance(10)=9 with only the low 16 bits kept, which gives 3.
    EXPECT_EQ(keyFor(65530, 10), quint16(65530 + 9 - 65536));
}

TEST(TextCipher, ShortNumbersTakeFixedDigitsOrTheFallback)
{
    // Decimal text of "WORKGROUP"'s fold, digits taken at the domain positions.
    const QString d = QString::number(TextToNumber64(u"WORKGROUP"));
    // Takes the digits at indexes 1, 4, 0 and 5 of the decimal text.
    const QString expected = QString(d[1]) + d[4] + d[0] + d[5];
    EXPECT_EQ(shortNumberText(u"WORKGROUP", domainNumberRule), expected);
    EXPECT_EQ(ShortUserDomainInt(u"WORKGROUP"), expected.toInt());
    // Empty and single-character names both give the rule's fallback.
    EXPECT_EQ(ShortUserDomainInt(u""), domainNumberRule.fallback);
    EXPECT_EQ(ShortUserIDINT(u"q"), userNumberRule.fallback);
    EXPECT_EQ(shortNumberText(u"q", userNumberRule), QStringLiteral("5286"));
    EXPECT_NE(ShortUserIDINT(u"meier.hans"), ShortUserIDINT(u"schulz.eva"));
}

TEST(Aes128, KnownAnswersAndStoredForm)
{
    // Encrypting the same text with the same password gives the same Base64 every time. An empty
    // plaintext gives an empty string, and an 8-byte plaintext gives 44 characters.
    EXPECT_EQ(Aes128::EncryptStringAES(QStringLiteral("hello"), QStringLiteral("Qm7#vLt2&zW")),
              QStringLiteral("S5EudBMhoLF65h7XomzjsQ=="));
    EXPECT_EQ(Aes128::EncryptStringAES({}, QStringLiteral("x")), QString());
    EXPECT_EQ(Aes128::EncryptStringAES(QStringLiteral("abcdefgh"), QStringLiteral("p")).size(), 44);
    const QString text = QStringLiteral("P\u00e4ss \u20ac\u9600");
    const QString stored = Aes128::EncryptStringAES(text, QStringLiteral("Hx4!kRd9%nB"));
    EXPECT_EQ(stored, Aes128::EncryptStringAES(text, QStringLiteral("Hx4!kRd9%nB")));
    EXPECT_EQ(Aes128::DecryptStringAES(stored, QStringLiteral("Hx4!kRd9%nB")), text);
    EXPECT_EQ(Aes128::DecryptStringAES({}, QStringLiteral("x")), QString());
}

TEST(Aes128, DamagedOrForeignValuesFailWithoutThrowing)
{
    const QString stored = Aes128::EncryptStringAES(QStringLiteral("user"), QStringLiteral("a"));
    // A wrong password, malformed Base64, too little data, and the known answer without its
    // padding all produce a false result rather than an exception.
    EXPECT_FALSE(Aes128::DecryptStringAES(stored, QStringLiteral("b")));
    for (const char *bad : {"not base64!", "AAAA", "S5EudBMhoLF65h7XomzjsQ", "////"})
        EXPECT_FALSE(Aes128::DecryptStringAES(QString::fromLatin1(bad), QStringLiteral("a")))
            << bad;
}

TEST(Codepage1252, MapsTheHighRowBothWays)
{
    // 0x80 maps to the euro sign and 0x9F to U+0178, and the unassigned 0x81 passes through as
    // U+0081, so the round trip reports ok.
    const QByteArray bytes("\x80\x81\x9f\xa0\xff", 5);
    const QString text = Codepage1252::toUnicode(bytes);
    EXPECT_EQ(text, QStringLiteral("\u20ac\u0081\u0178\u00a0\u00ff"));
    bool ok = false;
    EXPECT_EQ(Codepage1252::fromUnicode(text, &ok), bytes);
    EXPECT_TRUE(ok);
    // A character that the code page cannot hold becomes "?" and sets ok to false.
    EXPECT_EQ(Codepage1252::fromUnicode(u"a\u9600", &ok), QByteArray("a?"));
    EXPECT_FALSE(ok);
}
