/*
 * Tests Options, the program's stored settings, together with SaveFormStatus, which writes them,
 * and StoredCredentials, which keeps logins in a keyring or else in the file. An Options object is
 * built from an OptionsContext and read from a SettingsStore on a temporary file. The test then
 * changes values and saves them through Fixture, which runs SaveFormStatus with do-nothing list
 * writers and a memory keyring. A second SettingsStore on the same path shows what reached the
 * disk. The checks cover defaults, bounds applied on read and set, the order of a save inside one
 * batch, moving file logins into the keyring, and merging the changes of two running copies.
 */
#include "shell/Options.h"

#include "foundation/Aes128.h"
#include "foundation/CredentialStore.h"
#include "foundation/TextCipher.h"
#include "shell/ClipboardActions.h"
#include "shell/SaveFormStatus.h"
#include "shell/SettingsNotice.h"
#include "shell/SettingsStore.h"
#include "shell/StoredCredentials.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
// Stands in for the parts-list and history writers: writeStatus hands the store to onWrite, which
// must be set before a save because an empty std::function throws when called.
struct RecordingWriter : StatusWriter {
    std::function<void(SettingsStore &)> onWrite;
    void writeStatus(SettingsStore &store) override { onWrite(store); }
};

struct Fixture {
    QTemporaryDir tmp;
    // The settings file lies one directory below the temporary one and goes away with the Fixture.
    QString path = tmp.filePath(QStringLiteral("Kavro/Orvanta.conf"));
    MemoryCredentialStore keyring;

    // save opens its own store on path, so a later store on the same path sees what it wrote; both
    // writers here do nothing.
    void save(const Options &options, StoredCredentials &credentials)
    {
        SettingsStore store(path);
        RecordingWriter lists, history;
        lists.onWrite = history.onWrite = [](SettingsStore &) {};
        // The writers go in the order parts lists, history, credentials, the order the save test
        // checks for the first two.
        SaveFormStatus(store, options, {lists, &history, credentials});
    }
};
} // namespace

TEST(Options, FirstStartGivesTheTableDefaults)
{
    QTemporaryDir tmp;
    SettingsStore store(tmp.filePath(QStringLiteral("s.conf")));
    // Staff mode and the language guess shape the defaults: the guess becomes
    // OverwriteLanguageIndex, and staff mode turns OutDatedProducts on.
    OptionsContext context;
    context.staffMode = true;
    context.languageIndexGuess = 11;
    Options o(context);
    // The file does not exist yet, so every value read is the default from the spec table.
    o.read(store);
    struct Flag {
        const char *name;
        bool on;
    };
    for (const Flag &f : {Flag{"MNU_WindowFlash", true},
                          Flag{"RET_Search", true},
                          Flag{"CB_PartNo", false},
                          Flag{"ForceHTTPS", true},
                          Flag{"UseOLS", true},
                          Flag{"LiveIDSearch", true},
                          Flag{"Matchcode", false},
                          Flag{"OutDatedProducts", true},
                          Flag{"PL_INTEGRATED", true},
                          Flag{"PL_TOP", false},
                          Flag{"MulitSelect5", true},
                          Flag{"MulitSelect6", false},
                          Flag{"MulitSelect17", true},
                          Flag{"Exp4", true},
                          Flag{"Exp5", false},
                          Flag{"ExpSym", true},
                          Flag{"TypeLink", true},
                          Flag{"WithTableHeader", true},
                          Flag{"ExpPhoto", false},
                          Flag{"3DWindowAlligned", true},
                          Flag{"ClipboardMonitoring", true},
                          Flag{"ActionOnReturn", true},
                          Flag{"FieldSeparatorTAB", true},
                          Flag{"QuickAddRB1", true},
                          Flag{"TopPanelExpanded", false},
                          Flag{"OverwriteLanguage2018_03", false}})
        EXPECT_EQ(o.flag(QString::fromLatin1(f.name)), f.on) << f.name;
    struct Number {
        const char *name;
        qint32 value;
    };
    for (const Number &n : {Number{"OverwriteLanguageIndex", 11},
                            Number{"MaxHistoryItems", 10},
                            Number{"Browser", 0},
                            Number{"ProductRange", 0},
                            Number{"WindowWidth", 720},
                            Number{"WindowHeight", 640},
                            Number{"WindowPositionLeft", 100},
                            Number{"TreeWidth", 250},
                            Number{"PanelPartsListHeight", 200},
                            Number{"PanelSubTop", 30},
                            Number{"ColWidth0", 10},
                            Number{"ColWidth1", 565},
                            Number{"ColWidth4", 326},
                            Number{"ColWidth3", 180},
                            Number{"ColWidth9", 50},
                            Number{"ColPos7", 7},
                            Number{"Window3DPreviewLeft", 200},
                            Number{"Window3DPreviewWidth", 450},
                            Number{"ZoomFactor", 12},
                            Number{"F12L", 200},
                            Number{"SortExp13", 13},
                            Number{"AddLinkLanguageItemIndex1", 5},
                            Number{"AddLinkLanguageItemIndex4", 10}})
        EXPECT_EQ(o.integer(QString::fromLatin1(n.name)), n.value) << n.name;
    EXPECT_EQ(o.text(u"SAPLanguage"), u"DE");
    EXPECT_EQ(o.text(u"WaitUntilReturn"), u"3");
    EXPECT_EQ(o.text(u"LastPartNo"), u"5230147");
    EXPECT_EQ(o.text(u"SAPDescription"), context.sapDescription);
    // Without languageGuessIsUsEnglish the range defaults to EU.
    EXPECT_EQ(o.range(), Options::Range::EU);

    // The same empty store is read again with a US-English guess and without staff mode.
    Options guest({.languageGuessIsUsEnglish = true});
    guest.read(store);
    EXPECT_EQ(guest.range(), Options::Range::US);
    EXPECT_FALSE(guest.flag(u"OutDatedProducts")); // the staff mode decides the default
}

// The clipboard actions' stored names and the order the save writes them, and the order they
// run in, as earlier versions had them.
TEST(Options, ClipboardAndReturnActionsKeepTheirStoredNamesAndOrders)
{
    // specs lists every option in order with its save step; keeping only the Menus entries gives
    // the order in which the save writes them.
    const Options o;
    QStringList saved;
    for (const Options::Spec &s : o.specs())
        if (s.step == Options::SaveStep::Menus)
            saved << s.name;
    const QStringList expectedSaved = {"MNU_WindowFlash",
                                       "CB_PartNo",
                                       "CB_PartNoType",
                                       "CB_Designation",
                                       "CB_PartNotypeDesignation",
                                       "CB_Type",
                                       "CB_TypePartNo",
                                       "CB_TypePartNoDesignation",
                                       "CB_LineDrawing",
                                       "CB_Photo",
                                       "CB_Symbol",
                                       "CB_FullProductinformation",
                                       "CB_FullProductinformationTableLine",
                                       "PR_Worddocument",
                                       "PR_Outlookmailtableline",
                                       "PR_Outlookfullinfo",
                                       "AT_ShippingDate",
                                       "AT_Schemlin",
                                       "AT_OnlineBasket",
                                       "AT_PartsList",
                                       "DO_Documentation",
                                       "DO_Accessories",
                                       "DO_Datasheet",
                                       "DO_Spareparts",
                                       "DO_LocalCAD",
                                       "RET_ShippingDate",
                                       "RET_Search",
                                       "RET_QXR41",
                                       "RET_PDF",
                                       "RET_CAD",
                                       "RET_Accessories",
                                       "RET_Datasheet",
                                       "RET_Add2Basket",
                                       "RET_SPC",
                                       "RET_PL",
                                       "RET_PDM",
                                       "RET_Schemlin",
                                       "RET_UserManual",
                                       "RET_PartNo",
                                       "RET_PartNoType",
                                       "RET_PartNoTypeDes",
                                       "RET_Type",
                                       "RET_Des",
                                       "RET_Photo",
                                       "RET_LineDrawing",
                                       "RET_Symbol",
                                       "RET_OutlookComplete",
                                       "RET_Complete",
                                       "RET_CompleteTableLine",
                                       "RET_WordComplete",
                                       "RET_OutlookTableline"};
    EXPECT_EQ(saved, expectedSaved);
    // Of the Menus options only MNU_WindowFlash and RET_Search default to true.
    for (const QString &name : saved)
        EXPECT_EQ(o.flag(name), name == u"MNU_WindowFlash" || name == u"RET_Search")
            << qPrintable(name);
    QStringList run, stored;
    // Every ClipboardAction value from 0 to ClipboardActionCount - 1 is listed; the enum order is
    // the run order, which puts AT_ShippingDate first, unlike the save order.
    for (int i = 0; i < ClipboardActionCount; ++i) {
        run << clipboardActionName(ClipboardAction(i));
        stored << clipboardActionSettingName(ClipboardAction(i));
    }
    const QStringList expectedRun = {"AT_ShippingDate",
                                     "CB_PartNo",
                                     "CB_PartNoType",
                                     "CB_PartNotypeDesignation",
                                     "CB_Designation",
                                     "CB_Type",
                                     "CB_TypePartNo",
                                     "CB_TypePartNoDesignation",
                                     "CB_LineDrawing",
                                     "CB_Photo",
                                     "CB_Symbol",
                                     "CB_FullProductinformation",
                                     "CB_FullProductinformationTableLine",
                                     "PR_Worddocument",
                                     "PR_Outlookmailtableline",
                                     "PR_Outlookfullinfo",
                                     "AT_Schemlin",
                                     "AT_OnlineBasket",
                                     "DO_Documentation",
                                     "DO_Accessories",
                                     "DO_Datasheet",
                                     "DO_Spareparts",
                                     "AT_Partslist",
                                     "DO_LocalCAD"};
    EXPECT_EQ(run, expectedRun);
    QStringList expectedStored = expectedRun;
    // Only AT_Partslist differs between its run name and its stored name, AT_PartsList, the
    // spelling the Menus save step also uses.
    expectedStored.replace(expectedStored.indexOf(u"AT_Partslist"), QStringLiteral("AT_PartsList"));
    EXPECT_EQ(stored, expectedStored);
}

TEST(Options, EveryValueRoundTripsThroughARestart)
{
    Fixture f;
    const OptionsContext context{.staffMode = true};
    Options changed(context);
    // All nine additional-info columns are shown, so values saved only for shown columns are
    // written and read back too.
    for (int i = 1; i <= 9; ++i)
        changed.setAddInfoShown(i, true);
    // A value of its own for every option: flags flipped, numbers moved within bounds, texts set.
    // The column orders are permutations, so they are reversed as a whole.
    for (const Options::Spec &s : changed.specs()) {
        // PL_ options form a radio group, and ColPos and SortExp must stay permutations; flipping
        // them one by one would break those rules, so they are set as a whole below.
        if (s.name.startsWith(u"PL_") || s.name.startsWith(u"ColPos") ||
            s.name.startsWith(u"SortExp"))
            continue;
        switch (s.kind) {
        case Options::Kind::Bool:
            changed.setFlag(s.name, !std::get<bool>(s.def));
            break;
        case Options::Kind::Integer: {
            const qint32 d = std::get<qint32>(s.def);
            // Each integer moves one below its default, or one above when the default is already
            // the minimum; the zoom default 12, for instance, becomes 11.
            changed.setInteger(s.name, d > s.min ? d - 1 : d + 1);
            break;
        }
        case Options::Kind::Text:
            // A non-ASCII letter and a tab must survive the trip through the file unchanged.
            changed.setText(s.name, s.name + QStringLiteral(" \u00fc\t"));
            break;
        }
    }
    changed.setRange(Options::Range::WW);
    changed.setPartsListPlacement(QStringLiteral("PL_LEFT"));
    // The 15 ColPos and 20 SortExp entries are reversed, so entry 0 gets 14 and 19.
    for (int i = 0; i < 15; ++i)
        changed.setInteger(QStringLiteral("ColPos%1").arg(i), 14 - i);
    for (int i = 0; i < 20; ++i)
        changed.setInteger(QStringLiteral("SortExp%1").arg(i), 19 - i);
    // No login is set, so the round trip does not depend on the keyring.
    StoredCredentials credentials(f.keyring, {}, false);
    f.save(changed, credentials);

    SettingsStore store(f.path);
    Options restarted(context);
    // A fresh Options read from the file must match the changed one in every spec, which catches
    // any option the save leaves out.
    restarted.read(store);
    for (const Options::Spec &s : changed.specs()) {
        switch (s.kind) {
        case Options::Kind::Bool:
            EXPECT_EQ(restarted.flag(s.name), changed.flag(s.name)) << qPrintable(s.name);
            break;
        case Options::Kind::Integer:
            EXPECT_EQ(restarted.integer(s.name), changed.integer(s.name)) << qPrintable(s.name);
            break;
        case Options::Kind::Text:
            EXPECT_EQ(restarted.text(s.name), changed.text(s.name)) << qPrintable(s.name);
            break;
        }
    }
    EXPECT_EQ(restarted.range(), Options::Range::WW);
    EXPECT_EQ(restarted.partsListPlacement(), u"PL_LEFT");
}

TEST(Options, ValuesReadAreBounded)
{
    QTemporaryDir tmp;
    SettingsStore store(tmp.filePath(QStringLiteral("s.conf")));
    {
        // The batch holds the writes back until it goes out of scope, so all values reach the file
        // at once.
        SettingsStore::Batch batch(store);
        store.WriteInteger(QStringLiteral("MaxHistoryItems"), 150);
        store.WriteInteger(QStringLiteral("Browser"), 9);
        store.WriteInteger(QStringLiteral("ZoomFactor"), 2);
        store.WriteInteger(QStringLiteral("WindowWidth"), 90000);
        store.WriteInteger(QStringLiteral("WindowPositionLeft"), -5000);
        store.WriteInteger(QStringLiteral("Window3DPreviewHeight"), 3);
        store.WriteInteger(QStringLiteral("OverwriteLanguageIndex"), 400);
        store.WriteInteger(QStringLiteral("ColPos3"), 2); // column 2 twice, column 3 nowhere
        store.WriteInteger(QStringLiteral("SortExp0"), 1);
        store.WriteInteger(QStringLiteral("SortExp1"), 0); // a sound permutation
        store.WriteString(QStringLiteral("ProductRange"), QStringLiteral("7"));
        store.WriteString(QStringLiteral("PL_TOP"), QStringLiteral("1"));
        store.WriteString(QStringLiteral("PL_RIGHT"), QStringLiteral("yes")); // not a number
        store.WriteString(QStringLiteral("PL_INTEGRATED"), QStringLiteral("0"));
    }
    // The desktop rectangle bounds the window: a width of 90000 is cut to 1600.
    Options o({.languageIndexGuess = 3, .desktop = QRect(0, 0, 1600, 900)});
    o.read(store);
    // Out-of-range numbers are bounded: 150 history items become 99, zoom 2 becomes 6 and a left
    // edge of -5000 becomes 0, while Browser 9 and language index 400 fall back to the default 0
    // and the guess 3.
    EXPECT_EQ(o.integer(u"MaxHistoryItems"), 99);
    EXPECT_EQ(o.integer(u"Browser"), 0);
    EXPECT_EQ(o.integer(u"ZoomFactor"), 6);
    EXPECT_EQ(o.integer(u"WindowWidth"), 1600);
    EXPECT_EQ(o.integer(u"WindowPositionLeft"), 0);
    // the CAD preview's default follows the main window's place as the window takes it
    EXPECT_EQ(o.integer(u"Window3DPreviewLeft"), 100);
    // A stored preview height of 3 comes out as 50.
    EXPECT_EQ(o.integer(u"Window3DPreviewHeight"), 50);
    EXPECT_EQ(o.integer(u"OverwriteLanguageIndex"), 3);
    // The broken ColPos order gives back 3 at place 3, while the valid SortExp swap is kept.
    EXPECT_EQ(o.columnOrder(QStringLiteral("ColPos"), 15)[3], 3);
    EXPECT_EQ(o.columnOrder(QStringLiteral("SortExp"), 20)[0], 1);
    // The stored ProductRange text 7 is out of range and reads as WW, whose number is 2.
    EXPECT_EQ(o.range(), Options::Range::WW);
    EXPECT_EQ(o.integer(u"ProductRange"), 2);     // written back as 2
    EXPECT_EQ(o.partsListPlacement(), u"PL_TOP"); // one radio button of the group at most

    // Setting is bounded as well: 40 is above the zoom maximum and gives 18.
    o.setInteger(u"ZoomFactor", 40);
    EXPECT_EQ(o.integer(u"ZoomFactor"), 18);
}

TEST(Options, LimitedListKeepsTheStoredRangeAndChangesAreSignalled)
{
    Fixture f;
    Options o;
    // changed carries the option's name as its first argument.
    QSignalSpy spy(&o, &Options::changed);
    o.setRange(Options::Range::US);
    // With the limited list on, range reports Limited, but the save below still writes 1 for the
    // range set before.
    o.setLimitedList(true);
    EXPECT_EQ(o.range(), Options::Range::Limited);
    // Names match without regard to case, and the signal names the option in its spec spelling;
    // the three signals come from the range, the limited list and the first Browser change.
    o.setInteger(u"browser", 2);
    o.setInteger(u"Browser", 2); // no change, no signal
    ASSERT_EQ(spy.count(), 3);
    EXPECT_EQ(spy.at(2).at(0).toString(), u"Browser");
    StoredCredentials credentials(f.keyring, {}, false);
    f.save(o, credentials);
    EXPECT_EQ(SettingsStore(f.path).ReadInteger(QStringLiteral("ProductRange"), -1), 1);
}

TEST(Options, StaffOnlyCustomerNumberIsNeitherReadNorWrittenOutsideStaffMode)
{
    Fixture f;
    {
        SettingsStore store(f.path);
        // A staff-only value is in the file before any Options reads it.
        store.WriteString(QStringLiteral("EditCustNo"), QStringLiteral("4711"));
    }
    Options o;
    o.read(SettingsStore(f.path));
    // Outside staff mode the value is not read, and the save after setText leaves the file's value
    // as it was.
    EXPECT_EQ(o.text(u"EditCustNo"), QString());
    o.setText(u"EditCustNo", QStringLiteral("other"));
    StoredCredentials credentials(f.keyring, {}, false);
    f.save(o, credentials);
    EXPECT_EQ(SettingsStore(f.path).ReadString(QStringLiteral("EditCustNo"), {}), u"4711");
    Options staff({.staffMode = true});
    staff.read(SettingsStore(f.path));
    EXPECT_EQ(staff.text(u"EditCustNo"), u"4711");
}

TEST(SaveFormStatus, OneBatchPartsListsFirstHistoryLast)
{
    Fixture f;
    Options o;
    // Only column 2 of the additional info is shown, which writes ColWidth6 and leaves ColWidth7
    // out.
    o.setAddInfoShown(2, true);
    o.setInteger(u"PanelSubTop", 0); // raised to the splitter's minimum, so it is written
    StoredCredentials credentials(f.keyring, {}, false);
    SettingsStore store(f.path);
    RecordingWriter lists, history;
    lists.onWrite = [&](SettingsStore &s) {
        // The parts-list writer runs before option values such as F1L are in the batch.
        EXPECT_FALSE(s.ValueExists(QStringLiteral("F1L")));
        s.WriteString(QStringLiteral("PartsList1"), QStringLiteral("Parts list 1"));
    };
    history.onWrite = [&](SettingsStore &s) {
        // The history writer runs after the options are in the batch, but before the file exists.
        EXPECT_TRUE(s.ValueExists(QStringLiteral("MulitSelect25")));
        EXPECT_FALSE(QFile::exists(f.path)); // nothing written before the batch closes
        s.WriteString(QStringLiteral("HistPARTNO_0"), QStringLiteral("5230147"));
    };
    SaveFormStatus(store, o, {lists, &history, credentials});
    const SettingsStore after(f.path);
    EXPECT_TRUE(after.ValueExists(QStringLiteral("HistPARTNO_0")));
    EXPECT_TRUE(after.ValueExists(QStringLiteral("ColWidth6")));  // column 2 of additional info
    EXPECT_FALSE(after.ValueExists(QStringLiteral("ColWidth7"))); // not shown
    // This save writes neither GUID nor the staff-only customer number.
    EXPECT_FALSE(after.ValueExists(QStringLiteral("GUID")));
    EXPECT_FALSE(after.ValueExists(QStringLiteral("EditCustNo")));
}

TEST(StoredCredentials, FileValuesMoveToTheKeyringOnce)
{
    Fixture f;
    {
        SettingsStore store(f.path);
        SettingsStore::Batch batch(store);
        // Each login is written in the file's AES form, each with its own pass phrase.
        store.WriteString(
            QStringLiteral("OLSUSR"),
            Aes128::EncryptStringAES(QStringLiteral("shopper"), QStringLiteral("Qm7#vLt2&zW")));
        store.WriteString(
            QStringLiteral("OLSPW"),
            Aes128::EncryptStringAES(QStringLiteral("s3cret"), QStringLiteral("Hx4!kRd9%nB")));
        store.WriteString(
            QStringLiteral("EPlanUserName"),
            Aes128::EncryptStringAES(QStringLiteral("eplan"), QStringLiteral("Tz6$wYq3")));
    }
    SettingsStore store(f.path);
    StoredCredentials c(f.keyring, CredentialPassPhrases::read(store), true);
    // load deciphers the file values, puts them in the keyring and removes them from the file, so
    // the raw bytes no longer hold their names.
    c.load(store);
    EXPECT_EQ(c.olsUser, u"shopper");
    EXPECT_EQ(c.olsPassword, u"s3cret");
    EXPECT_EQ(c.eplanUser, u"eplan");
    EXPECT_FALSE(c.keyringUnavailable());
    EXPECT_EQ(f.keyring.secrets().value(QStringLiteral("OLSPW")), u"s3cret");
    QFile file(f.path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_FALSE(bytes.contains("OLSUSR")) << bytes.constData();
    EXPECT_FALSE(bytes.contains("EPlanUserName"));

    // Cleared in the dialog: deleted everywhere (an EPLAN login could never be removed before).
    c.eplanUser.clear();
    c.olsPassword = QStringLiteral("n3w");
    // An emptied field is removed from the keyring and a changed one replaces its keyring value;
    // neither goes back to the file.
    c.save(store);
    EXPECT_FALSE(f.keyring.secrets().contains(QStringLiteral("EPlanUserName")));
    EXPECT_EQ(f.keyring.secrets().value(QStringLiteral("OLSPW")), u"n3w");
    EXPECT_FALSE(SettingsStore(f.path).ValueExists(QStringLiteral("OLSPW")));

    // An emptied shop login is written as the empty text, gone from the keyring too.
    c.olsUser.clear();
    c.olsPassword.clear();
    c.save(store);
    // ReadString's default x would show if the value were missing, so an empty result proves the
    // empty text was written.
    for (const char *name : {"OLSUSR", "OLSPW"}) {
        const SettingsStore after(f.path);
        EXPECT_TRUE(after.ValueExists(QString::fromLatin1(name))) << name;
        EXPECT_EQ(after.ReadString(QString::fromLatin1(name), QStringLiteral("x")), QString())
            << name;
        EXPECT_FALSE(f.keyring.secrets().contains(QString::fromLatin1(name))) << name;
    }
}

TEST(StoredCredentials, WithoutSecretServiceTheAesFormStaysInTheFile)
{
    Fixture f;
    // The memory keyring now refuses, so save keeps the AES form in the file; the file must not
    // hold the plain name and must not be readable by group or others.
    f.keyring.setAvailable(false);
    SettingsStore store(f.path);
    StoredCredentials c(f.keyring, {}, false);
    c.load(store);
    c.olsUser = QStringLiteral("shopper");
    c.olsPassword = QStringLiteral("pw");
    // With false as the constructor's third argument, eplanUser is not written at all.
    c.eplanUser = QStringLiteral("ignored without the client");
    c.save(store);
    EXPECT_TRUE(c.keyringUnavailable());
    const SettingsStore after(f.path);
    EXPECT_EQ(after.ReadString(QStringLiteral("OLSUSR"), {}),
              Aes128::EncryptStringAES(QStringLiteral("shopper"), QStringLiteral("Qm7#vLt2&zW")));
    EXPECT_FALSE(after.ValueExists(QStringLiteral("EPlanUserName")));
    QFile file(f.path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("shopper"));
    EXPECT_EQ(file.permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
}

TEST(StoredCredentials, DamagedAndLegacyValues)
{
    Fixture f;
    {
        SettingsStore store(f.path);
        SettingsStore::Batch batch(store);
        // Values under the older names, enciphered with the TextCipher legacy key, are still read,
        // moved into the keyring under OLSUSR and removed from the file.
        store.WriteString(QStringLiteral("OLSU"),
                          TextCipher::encryptString(u"old-user", TextCipher::legacyCredentialKey));
        store.WriteString(QStringLiteral("OLSP"),
                          TextCipher::encryptString(u"old-pw", TextCipher::legacyCredentialKey));
        // A value that cannot be deciphered leaves its field empty, and damaged() lists it by
        // name.
        store.WriteString(QStringLiteral("EPlanPassword"), QStringLiteral("damaged=="));
    }
    SettingsStore store(f.path);
    StoredCredentials c(f.keyring, {}, true);
    c.load(store); // must not throw or stop
    EXPECT_EQ(c.olsUser, u"old-user");
    EXPECT_EQ(c.olsPassword, u"old-pw");
    EXPECT_EQ(c.eplanPassword, QString());
    EXPECT_EQ(c.damaged(), QStringList{QStringLiteral("EPlanPassword")});
    EXPECT_EQ(f.keyring.secrets().value(QStringLiteral("OLSUSR")), u"old-user");
    EXPECT_FALSE(SettingsStore(f.path).ValueExists(QStringLiteral("OLSP")));
}

// The start notice's sentence reads right for the EPLAN login alone and for both logins.
TEST(StoredCredentials, TheNoticeNamesEachUndecipherableLogin)
{
    const struct {
        QStringList names;
        const char *text;
    } cases[] = {
        {{QStringLiteral("EPlanPassword")},
         "The stored EPLAN login could not be read. It is kept as it is until you enter a new one "
         "in the settings."},
        {{QStringLiteral("OLSUSR"), QStringLiteral("EPlanUserName")},
         "The stored online shop login and EPLAN login could not be read. They are kept as they "
         "are until you enter new ones in the settings."},
    };
    for (const auto &c : cases) {
        Fixture f;
        SettingsStore store(f.path);
        // Each listed value cannot be deciphered, so load reports all of them, and startText
        // writes one sentence naming each login, singular or plural.
        for (const QString &name : c.names)
            store.WriteString(name, QStringLiteral("garbage!!"));
        StoredCredentials credentials(f.keyring, {}, true);
        credentials.load(store);
        EXPECT_EQ(SettingsNotice::startText(store, credentials), QString::fromLatin1(c.text));
    }
}

TEST(StoredCredentials, SecretServiceIsNotAskedBeforeItHoldsAnything)
{
    // Refusing counts every keyring call and returns an empty result, so the counter shows whether
    // load or save touched it.
    struct Refusing : CredentialStore {
        int calls = 0;
        ReadResult read(const QString &) override { return ++calls, ReadResult{}; }
        Status write(const QString &, const QString &) override { return ++calls, Status::Ok; }
        Status remove(const QString &) override { return ++calls, Status::Ok; }
    } keyring;
    Fixture f;
    SettingsStore store(f.path);
    StoredCredentials c(keyring, {}, true);
    c.load(store); // a locked keyring would ask the user to unlock it
    c.save(store);
    // With nothing to store, neither load nor save calls the keyring.
    EXPECT_EQ(keyring.calls, 0);
    c.olsUser = QStringLiteral("shopper");
    c.save(store);
    EXPECT_GE(keyring.calls, 1); // the user name, then whatever may be stored beside it
    // Once a login is in the keyring, CredentialsInKeyring in the file records it.
    EXPECT_TRUE(SettingsStore(f.path).ReadBool(QStringLiteral("CredentialsInKeyring"), false));
}

TEST(Options, TwoRunningCopiesKeepEachOthersChanges)
{
    Fixture f;
    {
        SettingsStore store(f.path);
        store.WriteInteger(QStringLiteral("Browser"), 1);
        store.WriteString(QStringLiteral("ProductRange"), QStringLiteral("7"));
    }
    // Two Options read the same file, like two running copies.
    Options a, b;
    a.read(SettingsStore(f.path));
    b.read(SettingsStore(f.path));
    StoredCredentials credentials(f.keyring, {}, false);
    a.setInteger(u"Browser", 2);
    f.save(a, credentials);
    b.setFlag(u"Matchcode", true);
    f.save(b, credentials); // b never touched the browser
    const SettingsStore after(f.path);
    // b's save leaves Browser at a's value 2, because b never changed it, while b's own Matchcode
    // change still lands.
    EXPECT_EQ(after.ReadInteger(QStringLiteral("Browser"), 0), 2);
    EXPECT_TRUE(after.ReadBool(QStringLiteral("Matchcode"), false));
    EXPECT_EQ(after.ReadString(QStringLiteral("ProductRange"), {}), u"2"); // bounded when read
    EXPECT_TRUE(after.ValueExists(QStringLiteral("MulitSelect25"))); // a first save writes all
}
