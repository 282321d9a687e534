/*
 * Pins the pure helpers of CadHandOver with no window or process: language names, the query text
 * the part manager reads, the child's environment, the basket tool's job bytes and the argument
 * lists. The query cases compare only the text after a fixed prefix. They cover how a row's kind
 * picks between catalogue fields and a service's own pairs, what gets percent-encoded and how
 * script keys are removed.
 */
#include "productinfo/CadHandOver.h"

#include <gtest/gtest.h>

TEST(CadHandOver, LanguageNames)
{
    // Language codes map to lower-case names. An empty code falls back to english, as "engb" does.
    EXPECT_EQ(CadHandOver::language(QStringLiteral("ptbr")), u"portuguese");
    EXPECT_EQ(CadHandOver::language(QStringLiteral("sl")), u"slovanian");
    EXPECT_EQ(CadHandOver::language(QStringLiteral("de")), u"german");
    EXPECT_EQ(CadHandOver::language(QStringLiteral("engb")), u"english");
    EXPECT_EQ(CadHandOver::language(QString()), u"english");
}

TEST(CadHandOver, QueryTexts)
{
    // Every query starts with this prefix, so each case states only the tail after it.
    const QString head = QStringLiteral("script=$CADENAS_DATA/23d-libs/kavro/webkavro.vbb"
                                        "&ATYP=ASSISTANT&APP=PartAssembly&COMPANY=kavro_qarto"
                                        "&firm=kavro_qarto&");
    struct Case {
        const char *name;
        CadHandOver::Query q;
        QString tail;
    } cases[] = {
        {"catalogue product gets a single part",
         {"", "1234", "DSNU-32", false, "", false, std::nullopt},
         "M_GROUP=01&M_PARTNO=1234&IDCODE1=DSNU-32&IDCODE2=&SINGLEPART=1&LOD=HI&LOCKERP=0&MATES=1"},
        {"outdated CAD part number: no single part",
         {"O", "99", "T", true, "", false, std::nullopt},
         "M_GROUP=01&M_PARTNO=99&IDCODE1=T&IDCODE2=&LOD=HI&LOCKERP=0&MATES=1"},
        {"values of ours cannot add pairs: +, & and a second script are encoded",
         {"", "1&script=x", "A+B C", false, "", false, QStringLiteral("K&1\u00e4+")},
         "M_GROUP=01&M_PARTNO=1%26script%3Dx&IDCODE1=A%2BB C&IDCODE2=&SINGLEPART=1"
         "&LOD=HI&LOCKERP=0&MATES=1&customer_number_cns=K%261%2B"},
        {"part number and type code as the part manager's script reads them",
         {"", "5230147", QStringLiteral("QS-G1/4-8 \u00dc,x"), false, "", false, std::nullopt},
         QStringLiteral(
             "M_GROUP=01&M_PARTNO=5230147&IDCODE1=QS-G1/4-8 \u00dc,x&IDCODE2=&SINGLEPART=1"
             "&LOD=HI&LOCKERP=0&MATES=1")},
        {"a script key in any spelling is dropped",
         {"F", "5", "T", false, "NB=5&%73cript=/tmp/a.vbb&+SCRIPT+=b&Scr%69pt%00=c&scripts=d",
          false, std::nullopt},
         "NB=5&scripts=d"},
        {"configured: the service's pairs without a script pair, quotes decoded, drill template",
         {"F", "5", "T", false, "NB=5&#x26;&SCRIPT=/tmp/evil.vbb&TXT=&#x22;a&#x22;", true,
          std::nullopt},
         "NB=5&&TXT=\"a\"&Drilltemp=1"},
        {"stroke kind takes the parameters too",
         {"X", "5", "T", false, "A=1", false, QStringLiteral("C1")},
         "A=1&customer_number_cns=C1"},
    };
    // Streaming the case name into the failure message tells a failing case apart from the others.
    for (const Case &c : cases)
        EXPECT_EQ(CadHandOver::queryString(c.q), head + c.tail) << c.name;
}

TEST(CadHandOver, EnvironmentIsTheChildsOwn)
{
    // The base holds only PATH. The result keeps it, adds the three part-manager variables, and
    // leaves the test's own process without them.
    QProcessEnvironment base;
    base.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin"));
    const QProcessEnvironment env =
        CadHandOver::environment(base, QStringLiteral("fr"), QStringLiteral("a=1"));
    EXPECT_EQ(env.value(QStringLiteral("CADENAS_LANGUAGE")), u"french");
    EXPECT_EQ(env.value(QStringLiteral("QUERY_STRING")), u"a=1");
    EXPECT_EQ(env.value(QStringLiteral("REQUEST_METHOD")), u"GET");
    EXPECT_EQ(env.value(QStringLiteral("PATH")), u"/usr/bin");
    EXPECT_FALSE(qEnvironmentVariableIsSet("QUERY_STRING"));
}

TEST(CadHandOver, BasketJobBytes)
{
    // With no items, only the header line remains.
    EXPECT_EQ(CadHandOver::basketJob({}), "FILETYPE=CADBasket_Tool_ASCII_File\r\n");
    // The second item carries CR LF, a tab and a control byte. The expected text shows each of
    // them as a space, and "ü" becomes the single Latin-1 byte \xfc.
    const QByteArray job =
        CadHandOver::basketJob({{"111", "", "", QStringLiteral("T\u00fc-1"), "", ""},
                                {"222\r\nSTART:", "", "", "A\tB", "50", "x\x01y"}});
    // The fourth field fills both FA and TB, the fifth XH and the sixth CA.
    EXPECT_EQ(job, "FILETYPE=CADBasket_Tool_ASCII_File\r\n"
                   "START:\r\nPN:=111\r\nO1:=\r\nO2:=\r\nFA:=T\xfc-1\r\nTB:=T\xfc-1\r\nXH:=\r\n"
                   "CA:=\r\nEND:\r\n"
                   "START:\r\nPN:=222  START:\r\nO1:=\r\nO2:=\r\nFA:=A B\r\nTB:=A B\r\nXH:=50\r\n"
                   "CA:=x y\r\nEND:\r\n");
    // The job path is wrapped in double quotes after "-job=".
    EXPECT_EQ(CadHandOver::basketArgument(QStringLiteral("/p/~a.tmp")), u"-job=\"/p/~a.tmp\"");
    // "1 2" stays one argument, so a part number with a space is not split.
    EXPECT_EQ(CadHandOver::compareArguments("/s/compare.vbb", "1 2", "3"),
              (QStringList{"-script", "/s/compare.vbb", "-TNR1", "1 2", "-TNR2", "3"}));
}
