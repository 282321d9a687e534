#include "app/AppContext.h"
#include "app/InterfaceTexts.h"
#include "app/LanguageController.h"
#include "app/MainForm.h"
#include "app/ProgramWindows.h"
#include "app/ShellController.h"
#include "catalogue/ui/search/SearchInputController.h"
#include "productinfo/ui/copy/ExportForms.h"
#include "productinfo/ui/panel/ProductInfoPanel.h"
#include "shell/InterfaceLanguage.h"
#include "shell/SettingsStore.h"
#include "shell/ui/FunctionKeyController.h"
#include "shell/ui/ShellWindows.h"
#include "support/LanguageTestTable.h"
#include "support/LanguageTestWindows.h"
#include "support/MainWindowStart.h"
#include "support/Patience.h"
#include "support/RealInput.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>

namespace {

using P = TextProperty;

// Staff mode and shop link vary per test; the other options are fixed so that composed captions
// such as ListView3 column 9 ("Info1") or ListView10 column 11 ("CustKey") can be matched
// literally.
TextOptions options(bool staff, bool shopLink)
{
    TextOptions o;
    o.staffMode = staff;
    o.onlineShopLink = shopLink;
    o.partNumberCounts = {3, 2, 1};
    for (int i = 1; i <= 9; ++i)
        o.additionalInformationNames << QStringLiteral("Info%1").arg(i);
    o.additionalSearchDescription = QStringLiteral("CustKey");
    return o;
}

} // namespace

TEST(InterfaceTexts, EveryShownLineReachesAControlAndASwitchReplacesThemAll)
{
    LanguageTestWindows all;
    // Block 4 is applied in customer mode with the shop link shown; that is the base for the
    // coverage check below.
    ASSERT_TRUE(all.apply(languageTestTable(), 4, options(false, true)));
    const QString texts = all.allTexts().join(u'\n');

    // Lines that feed no control: never read, read by other features, or kept as fields only;
    // 73 is the staff mode's (tested below).
    const std::set<int> notShown = {26,  30,  31,  32,  36,  37,  38,  40,  41,  48,  51,
                                    52,  60,  61,  63,  73,  75,  93,  94,  98,  101, 102,
                                    116, 120, 134, 149, 150, 156, 164, 176, 215, 226, 227};
    // Every line from 11 to 229 that is not listed in notShown must appear as a marker somewhere
    // in the collected texts.
    for (int k = 11; k <= 229; ++k) {
        if (notShown.count(k))
            continue;
        const QRegularExpression line(QStringLiteral("B4L%1(?!\\d)").arg(k));
        EXPECT_TRUE(line.match(texts).hasMatch()) << "line " << k << " reaches no control";
    }

    // Switching to block 7 must rewrite every control; any "B4L" left behind means a control kept
    // its old text.
    ASSERT_TRUE(all.apply(languageTestTable(), 7, options(false, true)));
    EXPECT_FALSE(all.allTexts().join(u'\n').contains(u"B4L")) << "a text of the old block stayed";
}

TEST(InterfaceTexts, ComposedCaptions)
{
    LanguageTestWindows all;
    // The header of column 5 is set before the apply, so the case below can show that the column
    // hint is B4L228 followed by the header already there ("B4L228 Extra").
    auto *productList =
        qobject_cast<QTreeView *>(all.object(QString(), QStringLiteral("ProductList")));
    ASSERT_NE(productList, nullptr);
    productList->model()->setHeaderData(5, Qt::Horizontal, QStringLiteral("Extra"));
    ASSERT_TRUE(all.apply(languageTestTable(), 4, options(false, true)));

    // window "" is the main window, and object "" is the window itself; column is -1 unless the
    // property belongs to a list column.
    const struct {
        const char *window, *object;
        P property;
        int column;
        const char *expected;
    } cases[] = {
        {"Settings", "", P::Caption, -1, "B4L49"},
        {"Settings", "WW", P::Caption, -1, "B4L55[3]"},
        {"Settings", "US", P::Caption, -1, "B4L57[1]"},
        {"Settings", "GroupBox_ShopLink", P::Caption, -1, "B4L74"},
        {"Settings", "GroupBoxMatchCode", P::Caption, -1, " B4L34 "},
        {"", "CB_TypePartNoDesignation", P::Caption, -1, "B4L44 + B4L14 + B4L43"},
        {"", "RET_PartNoTypeDes", P::Caption, -1, "B4L14 + B4L44 + B4L43"},
        {"", "MnuDeleteHistory", P::Caption, -1, "B4L183 - B4L45"},
        {"", "F12", P::Caption, -1, "B4L200 F12"},
        {"", "LabelStar3", P::Caption, -1, "★ B4L138"},
        {"", "BtnFilterCoreRange", P::Hint, -1, "★ B4L138"},
        {"", "CopyA4", P::Caption, -1, "Outlook [B4L194]"},
        {"", "CopyA5O", P::Caption, -1, "B4L28 -> Outlook"},
        {"", "CopyLinkPhoto", P::Caption, -1, "B4L21 -> B4L212"},
        {"", "CopyLinkCAD", P::Caption, -1, "B4L212"},
        {"", "QRCopyDataSheet", P::Caption, -1, "QR B4L18 -> B4L28"},
        {"", "IERevAccessories", P::Caption, -1, " -> Internet Explorer"},
        {"", "BtnCADCompare", P::Hint, -1, "B4L20 B4L47"},
        {"", "ButtonFeedback", P::Hint, -1, "B4L201 B4L202"},
        {"", "BtnAdd2Basket", P::Caption, -1, "B4L74"},
        {"", "BtnAdd2Basket", P::Hint, -1, "B4L25"},
        {"", "BtnRelDataSheet", P::Hint, -1, "B4L216"},
        {"", "ButtonsWithText10", P::Caption, -1, "B4L168"},
        {"", "MNU_StayOnTop", P::Caption, -1, "B4L16"},
        {"", "MNU_CheckForNewVersion", P::Caption, -1, "B4L39"},
        {"", "ProductList", P::ColumnHint, 5, "B4L228 Extra"},
        {"", "ProductList", P::ColumnHint, 4, "B4L143"},
        {"", "ImageFilterTypeON", P::Hint, -1, "✖ Filter by B4L44"},
        {"PartListForm", "PartsListCaption", P::Field, -1, "B4L53"},
        {"PartListForm", "RenameStr", P::Field, -1, "B4L169"},
        {"PartListForm", "PartListCopyForSAP", P::Caption, -1, "B4L28: B4L14<TAB>B4L15"},
        {"PartListForm", "DownloadAllDatasheets", P::Hint, -1,
         "B4L18 -> Download\nB4L216 -> Download"},
        {"PartListForm", "MassDownload_Images", P::Caption, -1,
         "B4L21 [jpg] + B4L22 [png] + B4L23 [png]"},
        {"PartListForm", "ListView3", P::ColumnTitle, 6, " B4L11 "},
        {"PartListForm", "ListView3", P::ColumnTitle, 9, "Info1"},
        {"PartListForm", "ListView10", P::ColumnTitle, 19, "Info9"},
        {"PartListForm", "ListView10", P::ColumnTitle, 11, "CustKey"},
        {"PartListForm", "Export_To_xQarto", P::Hint, -1, "B4L157"},
        {"PartsListEditForm", "LabelEdiRemarks", P::Caption, -1, "B4L206"},
        {"Add2AdditionalSearchKeyForm", "LabelExample2", P::Caption, -1, "B4L115 2:"},
        {"QuickAddForm", "", P::Caption, -1, "B4L103"},
        {"QuickAddForm", "RBTAB", P::Caption, -1, "<B4L204>"},
    };
    // fromUtf8 is needed because some expected captions hold non-ASCII symbols such as ★ and ✖.
    for (const auto &c : cases)
        EXPECT_EQ(all.value(c.window, c.object, c.property, c.column),
                  QString::fromUtf8(c.expected))
            << c.window << "." << c.object;
}

TEST(InterfaceTexts, StaffModeShopLinkAndSpanishSupport)
{
    LanguageTestWindows all;
    ASSERT_TRUE(all.apply(languageTestTable(), 20, options(true, false)));
    EXPECT_EQ(all.value("Settings", "GroupBox_ShopLink"), QStringLiteral("B20L73"));
    EXPECT_EQ(all.value("", "BtnAdd2Basket"), QStringLiteral("B20L74 (QDR)"));
    EXPECT_EQ(all.value("", "DMAdd2Basket"), QStringLiteral("B20L25 (QDR)"));
    EXPECT_EQ(all.value("PartListForm", "PartListCopyForSAP"),
              QStringLiteral("SAP-B20L28: B20L14<TAB>B20L15"));
    EXPECT_EQ(all.value("PartListForm", "PartListCopyForQDR"),
              QStringLiteral("QDR-B20L28: B20L14<, >B20L15"));
    // This hint comes from the table as real Spanish support text rather than as a marker, so only
    // its start is checked.
    const QString spanish = all.value("", "ButtonFeedback", P::Hint);
    EXPECT_TRUE(spanish.startsWith(u"Soporte")) << spanish.toStdString();

    // In the staff mode the feedback hint keeps what it had; outside it, it names the country.
    ASSERT_TRUE(all.apply(languageTestTable(), 4, options(true, true)));
    EXPECT_EQ(all.value("", "ButtonFeedback", P::Hint), spanish);
    ASSERT_TRUE(all.apply(languageTestTable(), 4, options(false, true)));
    EXPECT_EQ(all.value("", "ButtonFeedback", P::Hint), QStringLiteral("B4L201 B4L202"));
}

TEST(InterfaceTexts, MissingControlsAreSkippedAndKindsOfControlsGetTheirText)
{
    // Hand-built widgets carry only the object names the rules look for, so each kind of control
    // can be checked for its own property: menu title, action text, label text, placeholder and
    // header item.
    QWidget main;
    auto *menu = new QMenu(&main);
    menu->setObjectName(QStringLiteral("PF_DropDown"));
    auto *typePartNo = new QAction(menu);
    typePartNo->setObjectName(QStringLiteral("CB_TypePartNo")); // its sources do not exist
    auto *label = new QLabel(&main);
    label->setObjectName(QStringLiteral("LabelSearchFor"));
    auto *edit = new QLineEdit(&main);
    edit->setObjectName(QStringLiteral("EditID1"));
    auto *tree = new QTreeWidget(&main);
    tree->setObjectName(QStringLiteral("ProductList"));
    tree->setColumnCount(3); // fewer columns than the rules name
    // No rule names this button, so the writer must leave its text alone.
    auto *unrelated = new QPushButton(QStringLiteral("keep"), &main);
    unrelated->setObjectName(QStringLiteral("SomethingElse"));
    QDialog settings;
    auto *group = new QGroupBox(&settings);
    group->setObjectName(QStringLiteral("GroupBox2"));

    InterfaceTextWriter writer;
    writer.addWindow(QString(), &main);
    writer.addWindow(QStringLiteral("Settings"), &settings);
    // The parts-list window is registered without a widget, so applying its rules must skip every
    // control of that window instead of failing.
    writer.addWindow(QStringLiteral("PartListForm"), nullptr);
    const auto table = LanguageTable::fromBytes(languageTestTable());
    ASSERT_NE(table, nullptr);
    // Texts reads block 64 of the table, which gives markers such as "B64L99".
    const Texts texts(table.get(), 64);
    writer.apply(mainWindowTextRules(), texts, {});
    writer.apply(partsListWindowTextRules(), texts, {});

    EXPECT_EQ(menu->title(), QStringLiteral("B64L99"));
    // Only two lines are composed here, while the full main window also appends B4L43, as in
    // ComposedCaptions.
    EXPECT_EQ(typePartNo->text(), QStringLiteral("B64L44 + B64L14"));
    EXPECT_EQ(label->text(), QStringLiteral("B64L13"));
    EXPECT_EQ(edit->placeholderText(), QStringLiteral("B64L27"));
    // The tree has only three columns, so rules for later columns must be skipped while columns 1
    // and 2 still get their header text and tooltip.
    EXPECT_EQ(tree->headerItem()->text(1), QStringLiteral("B64L44"));
    EXPECT_EQ(tree->headerItem()->toolTip(2), QStringLiteral("B64L228 B64L14"));
    EXPECT_EQ(settings.windowTitle(), QStringLiteral("B64L49"));
    EXPECT_EQ(group->title(), QStringLiteral("B64L54"));
    EXPECT_EQ(unrelated->text(), QStringLiteral("keep"));
}

namespace {
// The real main window, with a settings folder of its own.
class LanguageMainWindow : public ::testing::Test {
protected:
    // Pointing XDG_CONFIG_HOME at a fresh temporary folder gives each test empty settings;
    // TearDown unsets it so later tests use the default again.
    void SetUp() override { qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path())); }
    void TearDown() override { qunsetenv("XDG_CONFIG_HOME"); }
    QTemporaryDir m_config;
};
} // namespace

TEST_F(LanguageMainWindow, SwitchWritesStateAndTexts)
{
    TMainForm form;
    ASSERT_TRUE(form.startupError().isEmpty()) << form.startupError().toStdString();
    ASSERT_NE(form.LanguageCB, nullptr);
    // Both the main window's combo and the settings dialog's combo offer 65 languages.
    EXPECT_EQ(form.LanguageCB->count(), 65);
    TSettings *settings = windows().Settings;
    EXPECT_EQ(settings->LanguageCB_Settings->count(), 65);

    // Setting the index alone is not treated as the switch here; LanguageCB_Change is called so
    // the state, the search service and the texts are updated.
    form.LanguageCB->setCurrentIndex(4);
    form.language()->LanguageCB_Change();
    const LanguageState &state = form.context().Language->state();
    EXPECT_EQ(state.LangPortal, QStringLiteral("de_de"));
    EXPECT_EQ(form.context().IS_ZEP, state.IS_ZEP);
    // The search's service requests follow the language.
    EXPECT_EQ(form.searchInput()->service().config().LangPortal, state.LangPortal);
    const Texts &texts = form.context().Language->texts();
    EXPECT_EQ(settings->windowTitle(), texts.line(49));
    EXPECT_EQ(settings->Latest_Version_String, texts.line(41));
    EXPECT_EQ(form.LanguageCB->toolTip(), texts.line(58));
    EXPECT_EQ(form.findChild<QLineEdit *>(QStringLiteral("EditID1"))->placeholderText(),
              texts.line(27));
    EXPECT_EQ(form.layoutDirection(), Qt::LeftToRight);

    // Entry 35 turns the layout right-to-left and selects a country without a shop.
    form.LanguageCB->setCurrentIndex(35);
    form.language()->LanguageCB_Change();
    EXPECT_EQ(form.layoutDirection(), Qt::RightToLeft);
    EXPECT_FALSE(form.context().CountryWithShop);
    form.close();
}

// The function-key entries take the captions of the controls they name, in the start's language:
// the clipboard menu's entries, also when the copy options dialog's boxes of the same names exist
// before the menus are made (a dealer's start makes them), and the settings dialog's controls.
TEST_F(LanguageMainWindow, FunctionKeyEntriesTakeTheCaptionsOfTheControlsTheyName)
{
    {
        // The store lives in its own block, so it is gone before the form starts and reads the
        // same file; the stored index 4 makes the form start in German.
        SettingsStore store(SettingsStore::defaultPath());
        store.WriteBool(QStringLiteral("OverwriteLanguage2018_03"), true);
        store.WriteInteger(QStringLiteral("OverwriteLanguageIndex"), 4);
    }
    TMainForm form;
    ASSERT_TRUE(form.startupError().isEmpty()) << form.startupError().toStdString();
    ASSERT_EQ(form.context().Language->state().LangPortal, u"de_de");
    // The copy options dialog is built before activation, so its boxes of the same names already
    // exist when the key menus are made.
    windows().ExportFormMulit->ui();
    activateMainWindow(form);
    FunctionKeyController *keys = form.shell()->functionKeys();
    const Texts &texts = form.context().Language->texts();
    // Each pair gives an entry code on F1 and the language line its caption must equal.
    const std::pair<int, int> copies[] = {{81, 14}, {85, 44}, {88, 23}}; // entry, language line
    for (const auto &[code, line] : copies) {
        QAction *entry = keys->entry(1, code);
        ASSERT_TRUE(entry) << code;
        EXPECT_EQ(entry->text(), texts.line(line)) << code;
    }
    // The language group is named after the settings dialog's label.
    const QString language =
        windows().Settings->findChild<QLabel *>(QStringLiteral("LabelSAPLanguage"))->text();
    ASSERT_FALSE(language.isEmpty());
    QStringList groups;
    for (QAction *group : keys->keyMenu(1)->actions())
        groups << group->text();
    // The group is named after the settings label's text followed by "..".
    EXPECT_TRUE(groups.contains(language + QStringLiteral("..")))
        << groups.join(u'|').toStdString();
    form.close();
}

TEST_F(LanguageMainWindow, StartsInTheStoredLanguage)
{
    const struct {
        bool overwrite;
        int stored; // -1: not stored
        int block;
    } cases[] = {{true, 37, 37}, {true, -1, 6}, {true, 65, 10}, {true, -5, 10}};
    for (const auto &c : cases) {
        QFile::remove(SettingsStore::defaultPath());
        {
            SettingsStore store(SettingsStore::defaultPath());
            store.WriteBool(QStringLiteral("OverwriteLanguage2018_03"), c.overwrite);
            if (c.stored != -1)
                store.WriteInteger(QStringLiteral("OverwriteLanguageIndex"), c.stored);
            store.WriteBool(QStringLiteral("ForceHTTPS"), false);
        }
        TMainForm form;
        ASSERT_NE(form.LanguageCB, nullptr);
        EXPECT_EQ(form.LanguageCB->currentIndex(), c.block) << c.stored;
        EXPECT_EQ(form.context().Language->block(), c.block) << c.stored;
        EXPECT_TRUE(form.context().Language->state().Protocol.startsWith(u"http://"));
        form.close();
    }
}

// The feedback button shows the staff its question mark; customers, and everybody once a language
// of the Spanish-speaking support was chosen, see a letter: the button leads them to a contact.
TEST_F(LanguageMainWindow, FeedbackButtonShowsALetterOutsideStaffModeAndAfterSpanishSupport)
{
    const QString letter = QStringLiteral("\u2709");
    for (const bool staff : {false, true}) {
        SCOPED_TRACE(staff ? "staff" : "customer");
        TMainForm form;
        // Staff mode is set in both the context and the product-info options before activation, so
        // the button is laid out for that mode from the start.
        form.context().Ulvex_Visible = staff;
        form.productInfo->options.staff = staff;
        activateMainWindow(form);
        auto *feedback = form.findChild<QToolButton *>(QStringLiteral("ButtonFeedback"));
        ASSERT_NE(feedback, nullptr);
        // The user picks English, a language of the Spanish-speaking support, English again.
        const struct {
            int entry;
            bool asked;
        } picks[] = {{10, !staff}, {20, true}, {10, true}};
        for (const auto &pick : picks) {
            // The combo is opened and its item clicked through real input, so the switch goes
            // through the same path as a user's pick.
            ASSERT_TRUE(RealInput::click(form.LanguageCB));
            QAbstractItemView *list = form.LanguageCB->view();
            ASSERT_TRUE(QTest::qWaitFor([list] { return list->isVisible(); }, kPatienceMs));
            ASSERT_TRUE(RealInput::clickItem(list, list->model()->index(pick.entry, 0)));
            // The button is only checked once the language block equals the picked entry.
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return form.context().Language->block() == pick.entry; }, kPatienceMs));
            EXPECT_EQ(feedback->text(), pick.asked ? letter : QStringLiteral("?")) << pick.entry;
        }
        form.close();
    }
}
