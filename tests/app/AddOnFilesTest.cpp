#include "catalogue/AddOnFiles.h"

#include "app/AppContext.h"
#include "app/MainForm.h"
#include "catalogue/ProductList.h"
#include "catalogue/ui/EncipherCommands.h"
#include "catalogue/ui/list/CatalogueView.h"
#include "catalogue/ui/list/ProductListModel.h"
#include "catalogue/ui/list/ProductListPanel.h"
#include "catalogue/ui/search/Add2AdditionalSearchKeyForm.h"
#include "catalogue/ui/search/SearchKeyPanel.h"
#include "foundation/Launcher.h"
#include "foundation/ui/controls/LnkLabel.h"
#include "foundation/ui/controls/OwnerDrawComboBox.h"
#include "partslist/PartsListState.h"
#include "partslist/ui/PartsListController.h"
#include "productinfo/ui/panel/ProductInfoPanel.h"
#include "shell/SettingsStore.h"
#include "support/DemoAddOnFolder.h"
#include "support/MainWindowStart.h"
#include "support/OpenRecorder.h"
#include "support/Patience.h"
#include "support/RealInput.h"
#include "support/ScriptedPrompts.h"
#include "ui_MainForm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {
class AddOnFilesWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
        // The products these tests pick belong to the US range, whatever the machine's locale.
        SettingsStore(SettingsStore::defaultPath()).WriteInteger(QStringLiteral("ProductRange"), 1);
    }
    void TearDown() override { qunsetenv("XDG_CONFIG_HOME"); }
    QTemporaryDir m_config;

    // Starts the real window on the demo data folder (its enciphered files use these keys).
    static void startWithDemoFolder(TMainForm &form)
    {
        ASSERT_TRUE(form.startupError().isEmpty()) << qPrintable(form.startupError());
        useDemoAddOnFolder(form);
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        ASSERT_TRUE(form.firstActivationDone());
    }
};
} // namespace

namespace {
// Starts the window on the data folder `folder` (the demo's keys decipher it) and activates it.
void startWithDataFolder(TMainForm &form, const QString &folder)
{
    useDemoAddOnFolder(form);
    form.context().FolderLocation = folder;
    activateMainWindow(form);
}
} // namespace

// The demo data folder through the real window: the additional-information columns show with
// their captions, hints and alignment, and a customer part number typed into the input finds
// the product of its key.
TEST_F(AddOnFilesWindow, DemoFolderShowsColumnsAndFindsCustomerPartNumbers)
{
    TMainForm form;
    startWithDemoFolder(form);
    if (HasFatalFailure())
        return;

    QTreeView *view = form.findChild<QTreeView *>(QStringLiteral("ProductList"));
    ASSERT_NE(view, nullptr);
    QAbstractItemModel *model = view->model();
    EXPECT_EQ(model->headerData(5, Qt::Horizontal).toString(), "Stock");
    EXPECT_TRUE(
        model->headerData(5, Qt::Horizontal, Qt::ToolTipRole).toString().endsWith(" Stock"));
    EXPECT_EQ(model->headerData(6, Qt::Horizontal).toString(), "Location");
    EXPECT_FALSE(view->isColumnHidden(5));
    EXPECT_FALSE(view->isColumnHidden(11)); // file 7
    EXPECT_TRUE(view->isColumnHidden(12));  // no file 8
    // Stock has a filter switch on its title: its column opens wider for both.
    EXPECT_GT(view->columnWidth(5), 50);
    EXPECT_EQ(view->columnWidth(6), 50);

    QLineEdit *edit = form.findChild<QLineEdit *>(QStringLiteral("EditID1"));
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("99000202"));
    const int row = form.catalogueView->currentRow();
    const ProductList &list = *form.catalogueView->productList();
    ASSERT_GE(row, 0);
    EXPECT_EQ(list.row(row).PARTNO_, "935359");
    const QModelIndex current = view->currentIndex();
    EXPECT_EQ(model->index(current.row(), 5).data().toString(), "12");
    EXPECT_EQ(model->index(current.row(), 6).data().toString(),
              QStringLiteral("Location of 935359 \u00E4\u00F6"));
    EXPECT_EQ(model->index(current.row(), 5).data(Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::AlignLeft | Qt::AlignVCenter);
    EXPECT_EQ(model->index(current.row(), 6).data(Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::AlignRight | Qt::AlignVCenter);

    // The part's message, with its link.
    auto *message = form.findChild<TLnkLabel *>(QStringLiteral("Label_Add_Message"));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text(), "Phased out at year end");
    EXPECT_EQ(message->Link(), "https://example.com/935359");

    // The search-key panel and its box; choosing a key shows its product.
    QWidget *panel = form.findChild<QWidget *>(QStringLiteral("PanelAddSearchKey"));
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    auto *box = form.findChild<QComboBox *>(QStringLiteral("CustNoCB"));
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->count(), 2);
    EXPECT_EQ(box->currentIndex(), 0); // the key of the shown product is marked
    EXPECT_EQ(box->itemText(0), "99000202 | DSNU-32-230-A");
    EXPECT_EQ(box->itemText(1), "A-100 | DSNU-10-160-A-A | X2");
    box->setCurrentIndex(1);
    Q_EMIT box->activated(1);
    EXPECT_EQ(list.row(form.catalogueView->currentRow()).PARTNO_, "733554");
    EXPECT_EQ(edit->text(), "DSNU-10-160-A-A");
    // A part without a message keeps no link of the one before.
    EXPECT_EQ(message->text(), QString());
    EXPECT_EQ(message->Link(), QString());
    auto *docs = form.findChild<QPushButton *>(QStringLiteral("BtnAdditionalSearchDocumentation"));
    ASSERT_NE(docs, nullptr);
    EXPECT_EQ(docs->text(), "ACME docs");

    // The additional products of the folder are rows of their own.
    bool added = false;
    for (qsizetype r = 0; r < list.size(); ++r)
        added = added || (list.row(r).PARTNO_ == u"900001" && list.row(r).BTN_ == u"A");
    EXPECT_TRUE(added);
    form.close();
}

// A product made a member of a filter in the "+" dialog (its filter's label clicked, then Add)
// shows the filter's mark on its row at once, on screen, without another row being chosen.
TEST_F(AddOnFilesWindow, FilterTickedInTheKeyDialogMarksTheRowAtOnce)
{
    QTemporaryDir data;
    const QString folder = copyDemoAddOnFolder(data.path());
    ASSERT_FALSE(folder.isEmpty());
    TMainForm form;
    form.context().FolderLocation = folder;
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    ASSERT_TRUE(form.firstActivationDone());
    ASSERT_TRUE(RealInput::typeInto(form.findChild<QLineEdit *>(QStringLiteral("EditID1")),
                                    QStringLiteral("5230147"))); // a product of no favourite
    auto *favourites = form.findChild<QToolButton *>(QStringLiteral("BtnFilterProductList1"));
    const QColor red = favourites->palette().color(QPalette::ButtonText);
    QTreeView *list = form.findChild<QTreeView *>(QStringLiteral("ProductList"));
    const int shown = form.catalogueView->currentRow();
    ASSERT_GE(shown, 0);
    const QString partNo = form.catalogueView->productList()->row(shown).PARTNO_;
    ASSERT_FALSE(form.catalogueView->productList()->row(shown).Filter_[0]) << qPrintable(partNo);
    // The red ink of the type cell as the screen shows it (no fresh painting of the list).
    const auto redOnScreen = [&] {
        QApplication::processEvents();
        const QRect cell = list->visualRect(form.catalogueView->model()->indexOfRow(shown, 1));
        const QPoint at = list->viewport()->mapToGlobal(cell.topLeft());
        const QImage shown =
            list->screen()->grabWindow(0, at.x(), at.y(), cell.width(), cell.height()).toImage();
        int n = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const QColor c = shown.pixelColor(x, y);
                n += c.red() > 200 && c.green() < 80 && c.blue() < 80 ? 1 : 0;
            }
        return n;
    };
    ASSERT_EQ(redOnScreen(), 0);
    ASSERT_EQ(red, QColor(Qt::red));

    auto *panel = form.findChild<SearchKeyPanel *>(QStringLiteral("SearchKeyPanel"));
    ScriptedPrompts &prompts = scriptedPrompts(form.prompts());
    prompts.clear();
    bool added = false;
    prompts.dialogs.push_back([&added](QDialog &d) {
        auto &f = static_cast<TAdd2AdditionalSearchKeyForm &>(d);
        d.show();
        d.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
        EXPECT_TRUE(RealInput::click(f.LabelFilter[0]));
        EXPECT_TRUE(f.Filter[0]->isChecked());
        added = RealInput::click(f.ButtonAdd);
        EXPECT_TRUE(waitUntil([&d] { return !d.isVisible(); }));
        return d.result();
    });
    ASSERT_TRUE(RealInput::click(panel->BtnAddToAddSearchKey));
    ASSERT_TRUE(added);
    AddOn::LoadOptions o;
    o.folder = folder;
    ASSERT_TRUE(AddOn::load(o).filters[1]->members.contains(partNo));
    QTRY_VERIFY(redOnScreen() > 0);
    EXPECT_EQ(form.catalogueView->currentRow(), shown);
    form.close();
}

// Return (and the keypad's Enter) in the customer-number box shows the product of the chosen
// key, as choosing it does; the window's Return actions (an online search at the start) stay out.
TEST_F(AddOnFilesWindow, ReturnInTheCustomerNumberBoxShowsTheChosenKeysProduct)
{
    const auto recorder = std::make_shared<OpenRecorder>();
    Launcher::instance().setStarter(recorder);
    TMainForm form;
    startWithDemoFolder(form);
    auto *panel = form.findChild<SearchKeyPanel *>(QStringLiteral("SearchKeyPanel"));
    ASSERT_NE(panel, nullptr);
    QLineEdit *edit = form.findChild<QLineEdit *>(QStringLiteral("EditID1"));
    const ProductList &list = *form.catalogueView->productList();
    const struct {
        Qt::Key key;
        int item;
        const char *partNo;
        const char *id1;
        const char *shownBefore;
    } cases[] = {
        {Qt::Key_Return, 1, "733554", "DSNU-10-160-A-A", "935359"},
        {Qt::Key_Enter, 0, "935359", "DSNU-32-230-A", "733554"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.partNo);
        ASSERT_TRUE(RealInput::typeInto(edit, QString::fromLatin1(c.shownBefore)));
        ASSERT_EQ(list.row(form.catalogueView->currentRow()).PARTNO_, c.shownBefore);
        // The box opened and closed again by the user; the item chosen without showing it.
        ASSERT_TRUE(RealInput::click(panel->CustNoCB));
        QTRY_VERIFY(RealInput::openPopup() != nullptr);
        RealInput::key(Qt::Key_Escape);
        QTRY_VERIFY(RealInput::openPopup() == nullptr);
        ASSERT_EQ(QApplication::focusWidget(), panel->CustNoCB);
        panel->CustNoCB->setCurrentIndex(c.item);
        RealInput::key(c.key);
        EXPECT_EQ(list.row(form.catalogueView->currentRow()).PARTNO_, c.partNo);
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.id1));
        EXPECT_EQ(panel->CustNoCB->currentIndex(), c.item);
        EXPECT_TRUE(recorder->opened.empty()) << qPrintable(recorder->opened.front().toString());
        EXPECT_TRUE(scriptedPrompts(form.prompts()).messages().isEmpty());
    }
    form.close();
    Launcher::instance().setStarter(std::make_shared<SystemProcessStarter>());
}

// The demo folder a user points the program at reads the same for everyone, whatever their user
// and domain numbers; the enciphered folder of the tests holds the same values for its own keys.
TEST_F(AddOnFilesWindow, TheDemoFolderReadsTheSameForEveryUser)
{
    const struct {
        QString folder;
        AddOn::Keys keys;
    } starts[] = {
        {QStringLiteral(ORVANTA_ADDON_DATA_DIR "/demo/"), AddOn::Keys{}},
        {demoAddOnFolder(), demoAddOnKeys(true)},
    };
    for (const auto &start : starts) {
        SCOPED_TRACE(start.folder.toStdString());
        TMainForm form;
        ASSERT_TRUE(form.startupError().isEmpty()) << qPrintable(form.startupError());
        AppContext &c = form.context();
        c.FolderLocation = start.folder;
        c.ShortUserIDINT = start.keys.userKey == 0 ? 4711 : start.keys.userKey;
        c.ShortUserDomainInt = start.keys.domainKey == 0 ? 815 : start.keys.domainKey;
        c.Ulvex_Visible = start.keys.staffMode;
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        ASSERT_TRUE(form.firstActivationDone());

        ASSERT_TRUE(RealInput::typeInto(form.findChild<QLineEdit *>(QStringLiteral("EditID1")),
                                        QStringLiteral("935359")));
        QTreeView *view = form.findChild<QTreeView *>(QStringLiteral("ProductList"));
        ASSERT_NE(view, nullptr);
        QTRY_VERIFY(view->currentIndex().isValid());
        const QAbstractItemModel *model = view->model();
        const int row = view->currentIndex().row();
        const QString words[] = {QStringLiteral("Location"),    QStringLiteral("Supplier"),
                                 QStringLiteral("Alternative"), QStringLiteral("Price"),
                                 QStringLiteral("Discount"),    QStringLiteral("Cost")};
        for (int n = 2; n <= 7; ++n)
            EXPECT_EQ(model->index(row, 4 + n).data().toString(),
                      words[n - 2] + QStringLiteral(" of 935359 \u00E4\u00F6"))
                << "information " << n;
        const ProductList &list = *form.catalogueView->productList();
        bool bracket = false;
        for (qsizetype r = 0; r < list.size(); ++r)
            bracket = bracket ||
                      (list.row(r).PARTNO_ == u"900001" && list.row(r).TYPE_ == u"ACME-BRACKET-1");
        EXPECT_TRUE(bracket);
        form.close();
    }
}

// The search-key dialog through the real window, on a copy of the demo folder: a new key is added,
// an existing key edited in place, a filter untick written, and the files read back.
TEST_F(AddOnFilesWindow, SearchKeyDialogAddsAndEditsKeys)
{
    QTemporaryDir data;
    const QString folder = copyDemoAddOnFolder(data.path());
    ASSERT_FALSE(folder.isEmpty());
    TMainForm form;
    form.context().FolderLocation = folder;
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    auto *panel = form.findChild<SearchKeyPanel *>(QStringLiteral("SearchKeyPanel"));
    ASSERT_NE(panel, nullptr);

    ASSERT_TRUE(form.catalogueView->FindAndFocusItemInProductList("733554", false, false));
    panel->CustNoCB->setCurrentIndex(-1); // no key chosen: a new one
    bool filterShown = false;
    ScriptedPrompts &prompts = scriptedPrompts(form.prompts());
    prompts.dialogs.push_back([&](QDialog &d) {
        auto &f = static_cast<TAdd2AdditionalSearchKeyForm &>(d);
        EXPECT_EQ(f.EditKavroPartNo->text(), "733554");
        EXPECT_EQ(f.EditCustPartNo->text(), "");
        filterShown =
            !f.Filter[0]->isHidden() && f.Filter[1]->isHidden(); // only filter 1 allows edits
        EXPECT_TRUE(f.Filter[0]->isChecked());
        QTest::keyClicks(f.EditCustPartNo, "c-300");
        EXPECT_TRUE(f.ButtonAdd->isEnabled());
        f.Filter[0]->click();
        return int(QDialog::Accepted);
    });
    panel->BtnAddToAddSearchKeyClick();
    EXPECT_TRUE(filterShown);

    // Editing the key of the box's first item replaces its line.
    panel->CustNoCB->setCurrentIndex(0);
    Q_EMIT panel->CustNoCB->activated(0);
    prompts.dialogs.push_back([&](QDialog &d) {
        auto &f = static_cast<TAdd2AdditionalSearchKeyForm &>(d);
        EXPECT_EQ(f.EditCustPartNo->text(), "99000202");
        f.EditCustDocURL->setText("https://example.com/new;one");
        return int(QDialog::Accepted);
    });
    prompts.clear();
    panel->BtnAddToAddSearchKeyClick();
    const QStringList errors = prompts.messages();
    EXPECT_TRUE(errors.isEmpty()) << qPrintable(errors.join('\n'));

    AddOn::LoadOptions o;
    o.folder = folder;
    const AddOn::Data back = AddOn::load(o);
    ASSERT_TRUE(back.searchKeys);
    ASSERT_EQ(back.searchKeys->keys.size(), 3u);
    EXPECT_EQ(back.searchKeys->keys[0].DocuLink, "https://example.com/new%3Bone");
    EXPECT_EQ(back.searchKeys->keys[0].PartNo, "935359");
    EXPECT_EQ(back.searchKeys->keys[2].CustPartNo, "C-300");
    EXPECT_EQ(back.searchKeys->keys[2].PartNo, "733554");
    EXPECT_FALSE(back.filters[1]->members.contains("733554"));
    EXPECT_TRUE(back.filters[1]->members.contains("935359"));
    form.close();
}

// The encipher commands through the window: a typed number out of range gets a message; a file
// enciphered for a user reads back with that user's key; a second run is refused.
TEST_F(AddOnFilesWindow, EncipherCommandsWriteFilesThatReadBack)
{
    QTemporaryDir data;
    const QString path = data.filePath("AdditionalInformation1.txt");
    ASSERT_TRUE(QFile::copy(
        QStringLiteral(ORVANTA_ADDON_DATA_DIR "/plain/AdditionalInformation3.txt"), path));
    {
        QFile f(path);
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // A name that is not a number would stop the command (shown in the staff test below).
        QByteArray bytes =
            f.readAll().replace("DCrypted=1\r\n", "").replace("ABC-1=not a number stays\r\n", "");
        f.close();
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    TMainForm form;
    auto *commands = form.findChild<EncipherCommands *>(QStringLiteral("EncipherCommands"));
    ASSERT_NE(commands, nullptr);
    ScriptedPrompts &prompts = scriptedPrompts(form.prompts());
    prompts.clear();
    const auto messages = [&prompts] { return prompts.count(ScriptedPrompts::Kind::Message); };
    // The typed number, then the file for each run that gets that far.
    prompts.texts = {QStringLiteral("12345"), QStringLiteral("1234"), QStringLiteral("1234")};
    prompts.files = {path, path};
    QAction *encode =
        commands->PopupMenuEncrypt->findChild<QAction *>(QStringLiteral("MenuItemEncode"));
    ASSERT_NE(encode, nullptr);
    encode->trigger();
    EXPECT_EQ(messages(), 1);
    EXPECT_FALSE(QFile::exists(path + ".plain"));

    encode->trigger();
    EXPECT_EQ(messages(), 1) << qPrintable(prompts.messages().join('\n'));
    EXPECT_FALSE(QFile::exists(path + ".plain"));
    encode->trigger(); // already enciphered
    EXPECT_EQ(messages(), 2);

    AddOn::LoadOptions o;
    o.folder = data.path() + u'/';
    o.keys.userKey = 1234;
    const AddOn::Data d = AddOn::load(o);
    EXPECT_EQ(d.GetAddInfoForPartNo("935359", 1),
              QStringLiteral("Supplier of 935359 \u00E4\u00F6"));
    EXPECT_EQ(d.GetAddInfoForPartNo("1296324", 1), "Supplier; 1296324");
}

// Staff's "Encrypt TXT", opened from the staff button with the right mouse button, on a private
// customer file in the data folder: the file is enciphered in place and keeps its mode, no clear
// copy or temporary file stays beside it, and the marker stands directly before the data header.
// A name that is not a whole number stops the command with the conversion error, nothing written.
TEST_F(AddOnFilesWindow, StaffEncipheringLeavesNoClearCopy)
{
    QTemporaryDir data;
    const QString folder = data.path() + u'/';
    const QString path = folder + QStringLiteral("AdditionalInformation2.txt");
    auto write = [&](const QByteArray &bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    };
    write("[Settings]\r\nAdditionalInformationDescription=Stock\r\n[Additional_Information]\r\n"
          "935359=Shelf 12 of customer X\r\n");
    TMainForm form;
    form.context().FolderLocation = folder;
    // Staff mode, as the staff domain without parameters would set it (the test has parameters).
    form.context().Ulvex_Visible = true;
    form.productInfo->options.staff = true;
    activateMainWindow(form);
    auto *commands = form.findChild<EncipherCommands *>(QStringLiteral("EncipherCommands"));
    ASSERT_NE(commands, nullptr);
    ScriptedPrompts &prompts = scriptedPrompts(form.prompts());
    prompts.clear();
    auto encipher = [&] {
        prompts.files.push_back(path); // the file dialog
        QWidget *staff = form.findChild<QWidget *>(QStringLiteral("ImageUlvex"));
        ASSERT_NE(staff, nullptr);
        ASSERT_TRUE(RealInput::click(staff, {}, Qt::RightButton));
        QMenu *menu = commands->PopupMenuEncrypt;
        ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000));
        ASSERT_TRUE(RealInput::clickMenuEntry(
            menu, menu->findChild<QAction *>(QStringLiteral("MenuEncodeTXT"))));
    };

    encipher();
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(prompts.messages().isEmpty()) << qPrintable(prompts.messages().join('\n'));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList{QStringLiteral("AdditionalInformation2.txt")});
    EXPECT_FALSE(QFileInfo(path).permissions() &
                 (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));
    auto read = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray enciphered = read();
    EXPECT_FALSE(enciphered.contains("Shelf 12")) << enciphered.constData();
    EXPECT_TRUE(enciphered.contains("FCryptedX=1\r\n[Additional_Information]\r\n935359="))
        << enciphered.constData();

    const QByteArray named = "[Settings]\r\n[Additional_Information]\r\n935359=a\r\nABC-1=b\r\n";
    write(named);
    encipher();
    if (HasFatalFailure())
        return;
    EXPECT_EQ(prompts.messages(),
              QStringList{QStringLiteral("'ABC-1' is not a valid integer value")});
    EXPECT_EQ(read(), named);

    // The line before the data header belongs to another section, so the marker comes with a
    // [Settings] of its own; a second run still finds it and is refused, the file untouched.
    prompts.clear();
    write("[Settings]\r\nAdditionalInformationDescription=Stock\r\n[Notes]\r\nx=1\r\n"
          "[Additional_Information]\r\n935359=Shelf 12\r\n");
    encipher();
    if (HasFatalFailure())
        return;
    const QByteArray once = read();
    EXPECT_TRUE(once.contains("[Settings]\r\nFCryptedX=1\r\n[Additional_Information]"))
        << once.constData();
    encipher();
    if (HasFatalFailure())
        return;
    EXPECT_EQ(prompts.messages(),
              QStringList{QStringLiteral("The file is already enciphered (FCryptedX).")});
    EXPECT_EQ(read(), once);
    form.close();
}

namespace {
QSet<QString> visiblePartNumbers(const ProductList &list)
{
    QSet<QString> out;
    for (qsizetype r = 0; r < list.size(); ++r)
        if (list.isVisible(r))
            out.insert(list.row(r).PARTNO_);
    return out;
}

QModelIndex treeIndexOf(const QAbstractItemModel &model, const QString &caption)
{
    const QModelIndexList found = model.match(model.index(0, 0), Qt::DisplayRole, caption, 1,
                                              Qt::MatchExactly | Qt::MatchRecursive);
    return found.value(0);
}

void clickTreeNode(QTreeView &tree, const QModelIndex &index)
{
    tree.expand(index.parent());
    tree.scrollTo(index);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualRect(index).center());
}

// Adds a line to the "Settings" section of an add-on file of a copied folder.
void addSetting(const QString &folder, const char *file, const QByteArray &line)
{
    QFile f(folder + QString::fromLatin1(file));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray text = f.readAll();
    f.close();
    text.replace(QByteArray("[Settings]"), QByteArray(QByteArray("[Settings]\r\n") + line));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}
} // namespace

// Browsing with the demo data folder: the product-filter buttons carry their files' captions and
// narrow the list to their members; the customer's own tree nodes, the filter nodes and the
// additional-product groups sit in the category tree and show their rows.
TEST_F(AddOnFilesWindow, DemoFolderFiltersAndTreeNodesNarrowTheList)
{
    TMainForm form;
    startWithDemoFolder(form);
    if (HasFatalFailure())
        return;
    const ProductList &list = *form.catalogueView->productList();
    const qsizetype total = list.size();
    auto *count = form.findChild<QLabel *>(QStringLiteral("NoOfItemsInProductList"));
    ASSERT_NE(count, nullptr);

    auto *favourites = form.findChild<QToolButton *>(QStringLiteral("BtnFilterProductList1"));
    auto *stocked = form.findChild<QToolButton *>(QStringLiteral("BtnFilterProductList2"));
    auto *third = form.findChild<QToolButton *>(QStringLiteral("BtnFilterProductList3"));
    ASSERT_TRUE(favourites && stocked && third);
    EXPECT_TRUE(favourites->isVisible());
    EXPECT_EQ(favourites->text(), "Favourites");
    EXPECT_EQ(favourites->toolTip(), "Our favourite products");
    EXPECT_EQ(stocked->text(), "Stocked");
    EXPECT_FALSE(third->isVisible());

    // The buttons narrow the focused category; with none focused, the whole list.
    auto *tree = form.findChild<QTreeView *>(QStringLiteral("ProductTree"));
    ASSERT_NE(tree, nullptr);
    tree->selectionModel()->clearCurrentIndex();
    QTest::mouseClick(favourites, Qt::LeftButton);
    EXPECT_EQ(visiblePartNumbers(list), (QSet<QString>{"935359", "733554"}));
    EXPECT_EQ(count->text(), QStringLiteral("%1/%2").arg(list.visibleCount()).arg(total));
    // Two pressed filters need membership in both: the filters share no product.
    QTest::mouseClick(stocked, Qt::LeftButton);
    EXPECT_EQ(list.visibleCount(), 0);
    QTest::mouseClick(favourites, Qt::LeftButton);
    QTest::mouseClick(stocked, Qt::LeftButton);
    EXPECT_EQ(list.visibleCount(), total);

    // The stock file asks for its filter panel: typing narrows to the rows whose stock matches.
    auto *stockPanel = form.findChild<QWidget *>(QStringLiteral("PanelFilterAddInfo1"));
    ASSERT_NE(stockPanel, nullptr);
    EXPECT_TRUE(stockPanel->isVisible());
    EXPECT_FALSE(form.findChild<QWidget *>(QStringLiteral("PanelFilterAddInfo2"))->isVisible());
    // The switch's hint says what a click does.
    auto *stockSwitch = form.findChild<QToolButton *>(QStringLiteral("FilterAddInfo1"));
    EXPECT_EQ(stockSwitch->toolTip(), QStringLiteral("\u2714 Filter by Stock"));
    ASSERT_TRUE(RealInput::scrollIntoView(stockSwitch));
    ASSERT_TRUE(RealInput::click(stockSwitch));
    EXPECT_EQ(stockSwitch->toolTip(), QStringLiteral("\u2716 Filter by Stock"));
    auto *stockEdit = form.findChild<QLineEdit *>(QStringLiteral("EditFilterAddInfo1"));
    ASSERT_TRUE(stockEdit && stockEdit->isVisible());
    QTest::keyClicks(stockEdit, QStringLiteral("12"));
    EXPECT_TRUE(visiblePartNumbers(list).contains("935359"));
    EXPECT_FALSE(visiblePartNumbers(list).contains("733554")); // stock 7
    for (qsizetype r = 0; r < list.size(); ++r)
        if (list.isVisible(r))
            EXPECT_TRUE(list.row(r).AdditionalInformation[0].contains(u"12"));
    // Off again: the rows of the focused category come back whatever their stock.
    ASSERT_TRUE(RealInput::click(stockSwitch));
    EXPECT_FALSE(stockEdit->isVisible());
    EXPECT_EQ(stockSwitch->toolTip(), QStringLiteral("\u2714 Filter by Stock"));
    bool other = false;
    for (qsizetype r = 0; r < list.size(); ++r)
        other |= list.isVisible(r) && !list.row(r).AdditionalInformation[0].contains(u"12");
    EXPECT_TRUE(other);

    const QAbstractItemModel &nodes = *tree->model();
    struct Case {
        const char *caption;
        QSet<QString> parts;
    };
    ASSERT_TRUE(list.IsValidPartNo(u"935359") && list.IsValidPartNo(u"733554"));
    const Case cases[] = {
        {"ACME catalogue", {"935359", "1296324", "733554"}},
        {"Cylinders", {"935359", "1296324", "733554"}},
        {"Small cylinders", {"1296324", "733554"}},
        {"Our favourite products", {"935359", "733554"}},
        {"Stocked", {"1296324"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caption);
        const QModelIndex index = treeIndexOf(nodes, QString::fromUtf8(c.caption));
        ASSERT_TRUE(index.isValid());
        clickTreeNode(*tree, index);
        QSet<QString> expected; // the demo files also name products this catalogue lacks
        for (const QString &p : c.parts)
            if (list.IsValidPartNo(p))
                expected.insert(p);
        EXPECT_EQ(visiblePartNumbers(list), expected);
    }
    EXPECT_EQ(treeIndexOf(nodes, "Cylinders").parent(), treeIndexOf(nodes, "ACME catalogue"));
    EXPECT_EQ(treeIndexOf(nodes, "Small cylinders").parent(), treeIndexOf(nodes, "Cylinders"));

    // The additional-products group holds the add-on rows, the key node the customer's products.
    const QModelIndex group = treeIndexOf(nodes, "ACME parts");
    ASSERT_TRUE(group.isValid());
    clickTreeNode(*tree, group);
    ASSERT_GT(list.visibleCount(), 0);
    for (qsizetype r = 0; r < list.size(); ++r)
        if (list.isVisible(r))
            EXPECT_EQ(list.row(r).BTN_, "A");
    // Rows carry the colours of their group and of the customer's keys (the mark in column 0).
    const QAbstractItemModel &rows = *form.catalogueView->model();
    EXPECT_EQ(rows.index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(0xE0, 0xE0, 0xFF));
    const QModelIndex keys = treeIndexOf(nodes, "ACME No.");
    ASSERT_TRUE(keys.isValid());
    clickTreeNode(*tree, keys);
    EXPECT_TRUE(visiblePartNumbers(list).contains("935359"));
    int keyRows = 0;
    for (int r = 0; r < rows.rowCount(); ++r) {
        const TListData &row =
            list.row(rows.index(r, 0).data(ProductListModel::RowIndexRole).toInt());
        if (row.IsAccCategory)
            continue;
        ++keyRows; // every row of the key node has a key: the key file's colour
        EXPECT_EQ(rows.index(r, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
    }
    EXPECT_GT(keyRows, 0);
}

// Two information files with filter switches: a click on either brings every shown switch in
// line, and the focus goes to the field of the last open filter, where the user's typing lands;
// closing that one takes the focus back to the field still open.
TEST_F(AddOnFilesWindow, AddInfoSwitchesLeaveTheFocusInTheLastOpenField)
{
    QTemporaryDir data;
    const QString folder = copyDemoAddOnFolder(data.path());
    ASSERT_FALSE(folder.isEmpty());
    addSetting(folder, "AdditionalInformation2.txt", "ShowFilter=1");
    ASSERT_FALSE(HasFatalFailure());
    TMainForm form;
    ASSERT_TRUE(form.startupError().isEmpty()) << qPrintable(form.startupError());
    useDemoAddOnFolder(form);
    form.context().FolderLocation = folder;
    form.resize(1400, 900);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    ASSERT_TRUE(form.firstActivationDone());
    const ProductList &list = *form.catalogueView->productList();
    // No category chosen: the filters narrow the whole list.
    form.findChild<QTreeView *>(QStringLiteral("ProductTree"))
        ->selectionModel()
        ->clearCurrentIndex();
    const auto child = [&form](const char *name, int n) {
        return form.findChild<QWidget *>(QString::fromLatin1(name) + QString::number(n));
    };
    QWidget *stockPanel = child("PanelFilterAddInfo", 1);
    QWidget *placePanel = child("PanelFilterAddInfo", 2);
    QWidget *stockSwitch = child("FilterAddInfo", 1);
    QWidget *placeSwitch = child("FilterAddInfo", 2);
    QWidget *stockEdit = child("EditFilterAddInfo", 1);
    QWidget *placeEdit = child("EditFilterAddInfo", 2);
    ASSERT_TRUE(stockPanel && placePanel && stockSwitch && placeSwitch && stockEdit && placeEdit);
    ASSERT_TRUE(stockPanel->isVisible() && placePanel->isVisible());
    const auto widths = [&] { return std::pair{stockPanel->width(), placePanel->width()}; };
    EXPECT_EQ(widths(), std::pair(22, 22));

    ASSERT_TRUE(RealInput::scrollIntoView(placeSwitch));
    ASSERT_TRUE(RealInput::click(placeSwitch));
    EXPECT_EQ(QApplication::focusWidget(), placeEdit) << qPrintable(RealInput::focusName());
    // The stock filter opened after it: the location's field keeps the focus.
    ASSERT_TRUE(RealInput::scrollIntoView(stockSwitch));
    ASSERT_TRUE(RealInput::click(stockSwitch));
    EXPECT_EQ(widths(), std::pair(82, 82));
    EXPECT_EQ(QApplication::focusWidget(), placeEdit) << qPrintable(RealInput::focusName());
    RealInput::type(QStringLiteral("935359"));
    EXPECT_EQ(static_cast<QLineEdit *>(placeEdit)->text(), u"935359");
    EXPECT_TRUE(static_cast<QLineEdit *>(stockEdit)->text().isEmpty());
    EXPECT_EQ(visiblePartNumbers(list), QSet<QString>{QStringLiteral("935359")});

    // The location filter closed: the focus is in the stock field, where typing narrows by stock.
    ASSERT_TRUE(RealInput::scrollIntoView(placeSwitch));
    ASSERT_TRUE(RealInput::click(placeSwitch));
    EXPECT_EQ(widths(), std::pair(82, 22));
    EXPECT_FALSE(placeEdit->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), stockEdit) << qPrintable(RealInput::focusName());
    RealInput::type(QStringLiteral("12"));
    EXPECT_EQ(static_cast<QLineEdit *>(stockEdit)->text(), u"12");
    EXPECT_TRUE(visiblePartNumbers(list).contains(QStringLiteral("935359")));
    EXPECT_FALSE(visiblePartNumbers(list).contains(QStringLiteral("733554"))); // stock 7
    form.close();
}

// The demo folder's products file is enciphered, so its rows of kind "A" stay out of what the
// window hands on: adding a selection with one of them to a parts list adds the catalogue row only.
TEST_F(AddOnFilesWindow, EncipheredProductsFileKeepsItsRowsOutOfHandOvers)
{
    TMainForm form;
    startWithDemoFolder(form);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(form.catalogueView->release().IsAddProductsCrypted());

    // The additional product is not in the start product's category.
    ASSERT_TRUE(chooseAllProducts(form));
    form.catalogueView->clearSelection();
    const ProductList &list = *form.catalogueView->productList();
    for (int r = 0; r < list.size(); ++r)
        if (list.row(r).PARTNO_ == u"900001" || list.row(r).PARTNO_ == u"5230147")
            form.catalogueView->Focus_and_Select_Node(r);
    ASSERT_EQ(form.catalogueView->selectedRows().size(), 2u);
    form.partsList()->AddSelectedToPartsList(1);
    const auto rows = form.context().PartsList->lists.model(1)->rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][PartsListColumn::PartNo], QStringLiteral("5230147"));
    form.close();
}

namespace {
// A copy of the demo folder whose search-key file also has a key for a stroke of DSBG-32-...-PPVA.
QString demoCopyWithStrokeKey(const QTemporaryDir &data)
{
    const QString folder = data.path() + u'/';
    const QString demo = demoAddOnFolder();
    for (const QString &n : QDir(demo).entryList(QDir::Files))
        QFile::copy(demo + n, folder + n);
    QFile keys(folder + QStringLiteral("AdditionalSearchkey.txt"));
    QFile::setPermissions(keys.fileName(), QFile::ReadOwner | QFile::WriteOwner);
    if (keys.open(QIODevice::Append))
        keys.write("\r\nC-100=5013431;DSBG-32-100-PPVA\r\n");
    return folder;
}
} // namespace

// The customer keys of a stroke product: a new key takes the shown type code with its stroke,
// the dialog's labels carry their captions, and choosing a key of another stroke shows that
// stroke in the single-product view.
TEST_F(AddOnFilesWindow, StrokeProductKeysKeepTheirStroke)
{
    QTemporaryDir data;
    const QString folder = demoCopyWithStrokeKey(data);
    TMainForm form;
    useDemoAddOnFolder(form);
    form.context().FolderLocation = folder;
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    auto *panel = form.findChild<SearchKeyPanel *>(QStringLiteral("SearchKeyPanel"));
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->CustNoCB->count(), 3);
    auto *typeCode = form.findChild<QLabel *>(QStringLiteral("LabelTypeCode"));
    ASSERT_NE(typeCode, nullptr);

    // DSBG-32-150-PPVA copied from elsewhere, then a new key for it.
    ASSERT_TRUE(form.catalogueView->FindAndFocusItemInProductList(
        QStringLiteral("DSBG-32-150-PPVA"), true, false));
    form.catalogueView->ShowProductInformation(false);
    ASSERT_EQ(typeCode->text(), QStringLiteral("DSBG-32-150-PPVA"));
    panel->CustNoCB->setCurrentIndex(-1);
    const QAbstractItemModel *columns = form.productListPanel().ProductList()->model();
    ScriptedPrompts &prompts = scriptedPrompts(form.prompts());
    prompts.dialogs.push_back([&](QDialog &d) {
        auto &f = static_cast<TAdd2AdditionalSearchKeyForm &>(d);
        EXPECT_EQ(f.EditCustID1->text(), QStringLiteral("DSBG-32-150-PPVA"));
        EXPECT_EQ(f.EditKavroPartNo->text(), QStringLiteral("5013431"));
        EXPECT_EQ(f.LabelKavroPartNo->text(),
                  u"Kavro " + columns->headerData(2, Qt::Horizontal).toString());
        EXPECT_TRUE(f.LabelCustID1->text().startsWith(
            columns->headerData(1, Qt::Horizontal).toString() + u" +"));
        for (QLabel *l :
             {f.LabelCustID2, f.LabelLinkToDocumentation, f.LabelPhoto, f.LabelSymbol,
              f.LabelPleaseNote, f.LabelExample[0], f.LabelExample[1], f.LabelExample[2]})
            EXPECT_FALSE(l->text().trimmed().isEmpty()) << qPrintable(l->objectName());
        EXPECT_TRUE(f.LabelExample[2]->text().endsWith(u" 3:"));
        const QString addCaption = f.ButtonAdd->text();
        EXPECT_TRUE(f.windowTitle().startsWith(addCaption));
        QTest::keyClicks(f.EditCustPartNo, "c-200");
        return int(QDialog::Accepted);
    });
    panel->BtnAddToAddSearchKeyClick();
    AddOn::LoadOptions o;
    o.folder = folder;
    o.keys = demoAddOnKeys();
    const AddOn::Data back = AddOn::load(o);
    ASSERT_TRUE(back.searchKeys);
    ASSERT_EQ(back.searchKeys->keys.size(), 4u);
    EXPECT_EQ(back.searchKeys->keys[3].CustPartNo, QStringLiteral("C-200"));
    EXPECT_EQ(back.searchKeys->keys[3].ID1, QStringLiteral("DSBG-32-150-PPVA"));

    // Editing a key confirms with OK.
    panel->CustNoCB->setCurrentIndex(2);
    prompts.dialogs.push_back([](QDialog &d) {
        auto &f = static_cast<TAdd2AdditionalSearchKeyForm &>(d);
        EXPECT_NE(f.ButtonAdd->text(), QStringLiteral("Add"));
        EXPECT_TRUE(f.windowTitle().startsWith(f.ButtonAdd->text()));
        return int(QDialog::Rejected);
    });
    panel->BtnAddToAddSearchKeyClick();

    // The key of stroke 100, chosen while several rows are selected.
    QTreeView *view = form.productListPanel().ProductList();
    view->selectionModel()->select(
        QItemSelection(view->model()->index(0, 0), view->model()->index(2, 1)),
        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    form.catalogueView->ProductListClick();
    ASSERT_TRUE(form.findChild<QWidget *>(QStringLiteral("PanelMultiSelect"))->isVisible());
    ASSERT_EQ(panel->CustNoCB->itemText(2), QStringLiteral("C-100 | DSBG-32-100-PPVA"));
    panel->CustNoCB->setCurrentIndex(2);
    Q_EMIT panel->CustNoCB->activated(2);
    EXPECT_TRUE(form.ui->ToolBarMain->isVisible());
    EXPECT_EQ(form.searchBar().EditID1()->text(), QStringLiteral("DSBG-32-100-PPVA"));
    EXPECT_EQ(form.searchBar().Edit_X()->text(), QStringLiteral("100"));
    EXPECT_EQ(typeCode->text(), QStringLiteral("DSBG-32-100-PPVA"));
    EXPECT_FALSE(form.windowTitle().contains(u"150")) << qPrintable(form.windowTitle());
    form.close();
}

// The encipher commands also open from the dealer's label and by Ctrl with the right button on
// the dealer's picture.
TEST_F(AddOnFilesWindow, EncipherMenuOpensFromTheDealersLabelAndPicture)
{
    TMainForm form;
    startWithDemoFolder(form);
    if (HasFatalFailure())
        return;
    auto *menu = form.findChild<QMenu *>(QStringLiteral("PopupMenuEncrypt"));
    auto *label = form.findChild<QLabel *>(QStringLiteral("Label_Dealer"));
    auto *picture = form.findChild<QLabel *>(QStringLiteral("ImageDealer"));
    ASSERT_TRUE(menu && label && picture);
    Q_EMIT label->customContextMenuRequested(QPoint(1, 1));
    EXPECT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000));
    menu->close();
    QTest::mouseClick(picture, Qt::RightButton, Qt::ControlModifier, picture->rect().center());
    EXPECT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000));
    menu->close();
    form.close();
}

// A fast-type key row shows the customer's part number; a filter file whose name differs from
// "ProductFilter" in case defines no filter.
TEST_F(AddOnFilesWindow, KeyRowsShowTheCustomersNumberAndFilterNamesKeepTheirCase)
{
    QTemporaryDir data;
    const QString folder = demoCopyWithStrokeKey(data);
    ASSERT_TRUE(QFile::rename(folder + QStringLiteral("ProductFilter2.txt"),
                              folder + QStringLiteral("productfilter2.txt")));
    TMainForm form;
    useDemoAddOnFolder(form);
    form.context().FolderLocation = folder;
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_TRUE(
        form.findChild<QToolButton *>(QStringLiteral("BtnFilterProductList1"))->isVisible());
    EXPECT_FALSE(
        form.findChild<QToolButton *>(QStringLiteral("BtnFilterProductList2"))->isVisible());

    ASSERT_TRUE(chooseAllProducts(form)); // the start opens on the last product's category
    const ProductListModel &rows = *form.catalogueView->model();
    const ProductList &list = *form.catalogueView->productList();
    bool shown = false;
    for (int r = 0; r < rows.rowCount(); ++r) {
        const TListData &row =
            list.row(rows.index(r, 0).data(ProductListModel::RowIndexRole).toInt());
        if (row.BTN_ != u"T" || row.TYPE_ != u"DSBG-32-100-PPVA")
            continue;
        EXPECT_EQ(rows.index(r, 2).data().toString(), QStringLiteral("C-100"));
        shown = true;
    }
    EXPECT_TRUE(shown);
    form.close();
}

// An additional-information file with a value that cannot be read (an expiry date not written
// day-month-year, a colour that is none) is not loaded: its column stays hidden and the user is
// told which file it was; the other files load as before.
TEST_F(AddOnFilesWindow, AnInformationFileWithAnUnreadableValueIsNotLoadedAndNamed)
{
    QTemporaryDir data;
    const QString folder = copyDemoAddOnFolder(data.path());
    ASSERT_FALSE(folder.isEmpty());
    addSetting(folder, "AdditionalInformation2.txt", "ExpirationDate=2099-12-31");
    addSetting(folder, "AdditionalInformation3.txt", "Color=light blue");
    addSetting(folder, "AdditionalInformation5.txt", "ExpirationDate=31-12-2099");
    ASSERT_FALSE(HasFatalFailure());

    TMainForm form;
    startWithDataFolder(form, folder);
    ASSERT_TRUE(form.firstActivationDone());

    QStringList shown;
    for (const ScriptedPrompts::Asked &n : scriptedPrompts(form.prompts()).notices()) {
        shown << n.text;
        EXPECT_EQ(n.modality, Qt::WindowModal) << "answered before the window is used again";
    }
    shown.sort();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Point Overflow in AdditionalInformation2.TXT"),
                                  QStringLiteral("Point Overflow in AdditionalInformation3.TXT")}));

    QTreeView *view = form.productListPanel().ProductList();
    EXPECT_FALSE(view->isColumnHidden(5)); // file 1
    EXPECT_TRUE(view->isColumnHidden(6));  // file 2
    EXPECT_TRUE(view->isColumnHidden(7));  // file 3
    EXPECT_FALSE(view->isColumnHidden(8)); // file 4
    EXPECT_FALSE(view->isColumnHidden(9)); // file 5, its date well written
    form.close();
}

// A customer part number copied in another program: the key's codes stay in the input fields as
// the key gives them, the key's ID1 is searched where it has one, and the box shows the key.
TEST_F(AddOnFilesWindow, ACopiedCustomerPartNumberKeepsTheKeysCodes)
{
    QTemporaryDir data;
    const QString folder = copyDemoAddOnFolder(data.path());
    ASSERT_FALSE(folder.isEmpty());
    {
        QFile keys(folder + QStringLiteral("AdditionalSearchkey.txt"));
        ASSERT_TRUE(keys.open(QIODevice::Append));
        // Only a part number; and a part number whose ID1 names another product.
        keys.write("\r\nK-77=935359\r\nK-78=935359;DSNU-10-160-A-A\r\n");
    }
    TMainForm form;
    startWithDataFolder(form, folder);
    auto *panel = form.findChild<SearchKeyPanel *>(QStringLiteral("SearchKeyPanel"));
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->shown());
    auto *partNo = form.findChild<QLabel *>(QStringLiteral("LabelPartNo"));
    ASSERT_NE(partNo, nullptr);

    const struct {
        const char *copied;
        const char *box, *id1, *id2, *shown;
    } cases[] = {
        {"K-77", "K-77", "935359", "", "935359"},
        {"K-78", "K-78 | DSNU-10-160-A-A", "DSNU-10-160-A-A", "", "733554"},
        {"A-100", "A-100 | DSNU-10-160-A-A | X2", "DSNU-10-160-A-A", "X2", "733554"},
    };
    for (const auto &c : cases) {
        RealInput::copyInAnotherProgram(QString::fromLatin1(c.copied));
        EXPECT_EQ(panel->CustNoCB->currentText(), QString::fromLatin1(c.box)) << c.copied;
        EXPECT_EQ(form.searchBar().EditID1()->text(), QString::fromLatin1(c.id1)) << c.copied;
        EXPECT_EQ(form.searchBar().EditID2()->text(), QString::fromLatin1(c.id2)) << c.copied;
        EXPECT_EQ(partNo->text(), QString::fromLatin1(c.shown)) << c.copied;
    }
    form.close();
}

// An additional product's accessories may name customer part numbers besides part numbers:
// expanding its row shows the products of those keys, with the quantity the list gives.
TEST_F(AddOnFilesWindow, AccessoriesOfAnAdditionalProductNameCustomerKeys)
{
    QTemporaryDir data;
    const QString folder = copyDemoAddOnFolder(data.path());
    ASSERT_FALSE(folder.isEmpty());
    {
        // In the clear, in place of the demo's enciphered one.
        QFile products(folder + QStringLiteral("AdditionalProducts.txt"));
        ASSERT_TRUE(products.open(QIODevice::WriteOnly | QIODevice::Truncate));
        const QByteArray text = "[Settings]\r\nDescription=ACME parts\r\n[Additional_Products]\r\n"
                                "900001;ACME-BRACKET-1;Mounting bracket;;1;;;99000202|2,733554\r\n";
        ASSERT_EQ(products.write(text), text.size());
    }
    TMainForm form;
    startWithDataFolder(form, folder);
    auto *edit = form.findChild<QLineEdit *>(QStringLiteral("EditID1"));
    ASSERT_NE(edit, nullptr);
    const ProductList &list = *form.catalogueView->productList();
    ASSERT_TRUE(RealInput::typeInto(edit, QStringLiteral("900001")));
    ASSERT_TRUE(waitUntil([&] {
        const int row = form.catalogueView->currentRow();
        return row >= 0 && list.row(row).PARTNO_ == u"900001";
    }));
    QTreeView *tree = form.productListPanel().ProductList();
    auto *model = form.catalogueView->model();
    const QModelIndex row = model->indexOfRow(form.catalogueView->currentRow(), 0);
    ASSERT_TRUE(RealInput::clickItem(tree, row.siblingAtColumn(1)));
    ASSERT_TRUE(model->hasChildren(row));
    RealInput::key(Qt::Key_Right);
    ASSERT_TRUE(waitUntil([&] { return tree->isExpanded(row) && model->rowCount(row) == 2; }))
        << tree->isExpanded(row) << " " << model->rowCount(row) << " "
        << qPrintable(RealInput::focusName());
    const TListData *first = model->rowData(model->index(0, 0, row));
    const TListData *second = model->rowData(model->index(1, 0, row));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->PARTNO_, QStringLiteral("935359"));
    EXPECT_EQ(first->PACKINGUNIT_, QStringLiteral("2"));
    EXPECT_EQ(second->PARTNO_, QStringLiteral("733554"));
    form.close();
}

namespace {
// "AdditionalSettings.txt" is read beside the program: a copy of this test program runs the named
// disabled test in a folder of its own holding the file (and what else `prepare` puts there);
// `environment` tells the child what to expect.
void runBesideAdministratorsFile(const QByteArray &settings, const QString &test,
                                 const std::function<void(const QString &dir)> &prepare,
                                 const QProcessEnvironment &environment)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString program = dir.filePath(QStringLiteral("test_app"));
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationFilePath(), program));
    QFile file(dir.filePath(QStringLiteral("AdditionalSettings.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(settings);
    file.close();
    if (prepare)
        prepare(dir.path() + u'/');
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(program, {QStringLiteral("--gtest_also_run_disabled_tests"),
                          QStringLiteral("--gtest_filter=AddOnFilesWindow.") + test});
    ASSERT_TRUE(child.waitForFinished(120'000));
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitCode(), 0) << output.constData();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.constData();
}

// Pictures for the first `count` quick-start buttons beside the program, so that they show.
void drawQuickStartPictures(const QString &dir, int count)
{
    QImage glyph(16, 16, QImage::Format_RGB32);
    glyph.fill(Qt::magenta);
    for (int n = 1; n <= count; ++n)
        glyph.save(dir + QStringLiteral("QuickStart%1.bmp").arg(n), "BMP");
}

QString childSetting(const char *name)
{
    return qEnvironmentVariable(name);
}

// The main window of the child, as the program starts it.
std::unique_ptr<TMainForm> startChild()
{
    auto form = std::make_unique<TMainForm>();
    EXPECT_TRUE(form->startupError().isEmpty()) << qPrintable(form->startupError());
    activateMainWindow(*form);
    return form;
}

QString startNotice(TMainForm &form)
{
    for (const ScriptedPrompts::Asked &n : scriptedPrompts(form.prompts()).notices())
        if (n.name == u"SettingsNotice")
            return n.text;
    return {};
}
} // namespace

// Run by the test below beside an administrator's file.
TEST_F(AddOnFilesWindow, DISABLED_DataFolderOfTheAdministratorsFile)
{
    auto form = startChild();
    const QString caption = childSetting("EXPECT_CAPTION_END");
    EXPECT_TRUE(form->windowTitle().endsWith(caption)) << qPrintable(form->windowTitle());
    const QString notice = startNotice(*form);
    const QString missing = childSetting("EXPECT_MISSING_FOLDER");
    if (missing.isEmpty())
        EXPECT_FALSE(notice.contains(u"data folder")) << qPrintable(notice);
    else
        EXPECT_TRUE(notice.contains(missing)) << qPrintable(notice);

    // The information file of the data folder, CR-only and UTF-8, shows as column 5.
    auto *view = form->findChild<QTreeView *>(QStringLiteral("ProductList"));
    ASSERT_TRUE(view);
    const QString header = childSetting("EXPECT_COLUMN");
    EXPECT_EQ(view->isColumnHidden(5), header.isEmpty());
    if (header.isEmpty()) {
        form->close();
        return;
    }
    EXPECT_EQ(view->model()->headerData(5, Qt::Horizontal).toString(), header);
    ASSERT_TRUE(RealInput::typeInto(form->findChild<QLineEdit *>(QStringLiteral("EditID1")),
                                    QStringLiteral("935359")));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return form->findChild<QLabel *>(QStringLiteral("LabelPartNo"))->text() == u"935359";
    }));
    EXPECT_EQ(view->model()->index(view->currentIndex().row(), 5).data().toString(),
              QStringLiteral("F\u00FCnf St\u00FCck"));
    form->close();
}

// An administrator's file written on Linux in UTF-8 without a byte-order mark, its lines ended by
// CR alone: the data folder named with umlauts is found and its files read, the caption ends with
// the description; a data folder that does not exist is named in the start notice and the caption
// ends with the local description.
TEST_F(AddOnFilesWindow, AUtf8AdministratorsFileKeepsItsDataFolder)
{
    for (const bool folderExists : {true, false}) {
        SCOPED_TRACE(folderExists ? "existing folder" : "missing folder");
        QTemporaryDir shared;
        const QString folder = shared.filePath(QStringLiteral("D\u00E4t\u00E4"));
        if (folderExists) {
            ASSERT_TRUE(QDir().mkpath(folder));
            QFile info(folder + QStringLiteral("/AdditionalInformation1.txt"));
            ASSERT_TRUE(info.open(QIODevice::WriteOnly));
            info.write(QStringLiteral("[Settings]\rAdditionalInformationDescription=Lagerbest"
                                      "\u00E4nde\r[Additional_Information]\r935359=F\u00FCnf "
                                      "St\u00FCck\r")
                           .toUtf8());
        }
        const QByteArray settings = QStringLiteral("[Settings]\rFolderLocation=%1/\r"
                                                   "Description=Gesch\u00E4ftsdaten\r"
                                                   "DescriptionLocalUsage=Lokal\r")
                                        .arg(folder)
                                        .toUtf8();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("EXPECT_CAPTION_END"),
                   folderExists ? QStringLiteral(" Gesch\u00E4ftsdaten")
                                : QStringLiteral(" Lokal"));
        env.insert(QStringLiteral("EXPECT_MISSING_FOLDER"), folderExists ? QString() : folder);
        env.insert(QStringLiteral("EXPECT_COLUMN"),
                   folderExists ? QStringLiteral("Lagerbest\u00E4nde") : QString());
        runBesideAdministratorsFile(
            settings, QStringLiteral("DISABLED_DataFolderOfTheAdministratorsFile"), {}, env);
    }
}

// Run by the test below beside an administrator's file with two quick-start buttons.
TEST_F(AddOnFilesWindow, DISABLED_QuickStartRefusesAValueThatWouldBeAnOption)
{
    auto form = startChild();
    const QString args = childSetting("ARGS_FILE");
    auto *edit = form->findChild<QLineEdit *>(QStringLiteral("EditID1"));
    ASSERT_TRUE(RealInput::typeInto(edit, QStringLiteral("-rf")));
    const QString typed = edit->text();
    ASSERT_TRUE(typed.startsWith(u'-')) << qPrintable(typed);
    ScriptedPrompts &prompts = scriptedPrompts(form->prompts());
    const qsizetype before = prompts.messages().size();
    // Button 1 puts the typed text at the start of an argument: refused, named, nothing started.
    ASSERT_TRUE(RealInput::click(form->findChild<QWidget *>(QStringLiteral("SpeedButtonAdd1"))));
    ASSERT_EQ(prompts.messages().size(), before + 1);
    EXPECT_TRUE(prompts.messages().last().startsWith(u"Quick-start button 1 ("))
        << qPrintable(prompts.messages().last());
    // Button 2 has the administrator's "--part=" before it: started.
    ASSERT_TRUE(RealInput::click(form->findChild<QWidget *>(QStringLiteral("SpeedButtonAdd2"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(args); }));
    QFile f(args);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), u"--part=" + typed + u'\n'); // only button 2 ran
    EXPECT_EQ(prompts.messages().size(), before + 1);
    form->close();
}

TEST_F(AddOnFilesWindow, QuickStartRefusesAValueThatWouldBeAnOption)
{
    QTemporaryDir work;
    const QString tool = work.filePath(QStringLiteral("tool"));
    const QString args = work.filePath(QStringLiteral("args"));
    {
        QFile f(tool);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" >> '%1'\n").arg(args).toUtf8());
    }
    QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray settings = QStringLiteral("[Settings]\r\nQuickStart1=%1 \"%edit1%\"\r\n"
                                               "CloseOnStart1=0\r\nQuickStart2=%1 "
                                               "\"--part=%edit1%\"\r\nCloseOnStart2=0\r\n")
                                    .arg(tool)
                                    .toUtf8();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ARGS_FILE"), args);
    runBesideAdministratorsFile(
        settings, QStringLiteral("DISABLED_QuickStartRefusesAValueThatWouldBeAnOption"),
        [](const QString &dir) { drawQuickStartPictures(dir, 2); }, env);
}

// Run by the test below beside an administrator's file with three quick-start buttons.
TEST_F(AddOnFilesWindow, DISABLED_QuickStartOpensAFolderButNoScript)
{
    const auto recorder = std::make_shared<OpenRecorder>();
    Launcher::instance().setStarter(recorder);
    auto form = startChild();
    ScriptedPrompts &prompts = scriptedPrompts(form->prompts());
    const QString programFolder = QCoreApplication::applicationDirPath();
    const struct {
        int button;
        QString opened; // empty: refused with `why`
        const char *why;
    } cases[] = {
        {1, programFolder, ""},
        {2, {}, "does not exist"},
        {3, {}, "only documents and pictures"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button);
        recorder->opened.clear();
        prompts.clear();
        ASSERT_TRUE(RealInput::click(
            form->findChild<QWidget *>(QStringLiteral("SpeedButtonAdd%1").arg(c.button))));
        const QStringList said = prompts.messages();
        if (!c.opened.isEmpty()) {
            EXPECT_EQ(recorder->opened, std::vector<QUrl>{QUrl::fromLocalFile(c.opened)});
            EXPECT_TRUE(said.isEmpty()) << qPrintable(said.join(u'\n'));
            continue;
        }
        EXPECT_TRUE(recorder->opened.empty());
        ASSERT_EQ(said.size(), 1);
        EXPECT_TRUE(said[0].contains(QString::fromLatin1(c.why))) << qPrintable(said[0]);
    }
    form->close();
    Launcher::instance().setStarter(std::make_shared<SystemProcessStarter>());
}

// A quick-start button that names a folder shows it in the file manager; a path that is not
// there says so, and a script that may not be run as a program is not opened either.
TEST_F(AddOnFilesWindow, QuickStartOpensAFolderButNoScript)
{
    const QByteArray settings = "[Settings]\r\nQuickStart1=%exedir%\r\nCloseOnStart1=0\r\n"
                                "QuickStart2=%exedir%/gone/tool.bin\r\nCloseOnStart2=0\r\n"
                                "QuickStart3=%exedir%/setup.sh\r\nCloseOnStart3=0\r\n";
    runBesideAdministratorsFile(
        settings, QStringLiteral("DISABLED_QuickStartOpensAFolderButNoScript"),
        [](const QString &dir) {
            drawQuickStartPictures(dir, 3);
            QFile script(dir + QStringLiteral("setup.sh"));
            ASSERT_TRUE(script.open(QIODevice::WriteOnly));
            script.write("#!/bin/sh\nexit 0\n");
        },
        QProcessEnvironment::systemEnvironment());
}

// A key without ID code and link, chosen in the box by the user: its product shows and the ID
// code field takes the key's empty code; editing that key offers the link test at once. The
// domain command's file dialog bears the user command's caption.
TEST_F(AddOnFilesWindow, KeyWithoutCodeOrLinkAndTheDomainCommandsFileDialog)
{
    QTemporaryDir data;
    const QString folder = demoCopyWithStrokeKey(data);
    {
        QFile keys(folder + QStringLiteral("AdditionalSearchkey.txt"));
        ASSERT_TRUE(keys.open(QIODevice::Append));
        keys.write("B-7=733554\r\n");
    }
    TMainForm form;
    startWithDataFolder(form, folder);
    auto *panel = form.findChild<SearchKeyPanel *>(QStringLiteral("SearchKeyPanel"));
    ASSERT_NE(panel, nullptr);
    QComboBox *box = panel->CustNoCB;
    const int b7 = box->findText(QStringLiteral("B-7"));
    ASSERT_GE(b7, 0);
    ASSERT_TRUE(RealInput::click(box));
    ASSERT_TRUE(QTest::qWaitFor([box] { return box->view()->isVisible(); }));
    ASSERT_TRUE(RealInput::clickItem(box->view(), box->model()->index(b7, 0)));
    auto *shown = form.findChild<QLabel *>(QStringLiteral("LabelPartNo"));
    ASSERT_TRUE(QTest::qWaitFor([shown] { return shown->text() == u"733554"; }))
        << qPrintable(shown->text());
    EXPECT_EQ(form.findChild<QLineEdit *>(QStringLiteral("EditID1"))->text(), QString());

    ScriptedPrompts &prompts = scriptedPrompts(form.prompts());
    bool testEnabled = false;
    prompts.dialogs.push_back([&](QDialog &d) {
        auto &f = static_cast<TAdd2AdditionalSearchKeyForm &>(d);
        EXPECT_EQ(f.EditCustPartNo->text(), u"B-7");
        testEnabled = f.ButtonTestURL->isEnabled();
        return int(QDialog::Rejected);
    });
    ASSERT_TRUE(RealInput::click(panel->BtnAddToAddSearchKey));
    EXPECT_TRUE(testEnabled);

    // The domain command, from the dealer's picture: the number typed, the file dialog cancelled.
    auto *menu = form.findChild<QMenu *>(QStringLiteral("PopupMenuEncrypt"));
    auto *picture = form.findChild<QLabel *>(QStringLiteral("ImageDealer"));
    ASSERT_TRUE(menu && picture);
    prompts.clear();
    prompts.texts = {QStringLiteral("1234")};
    QTest::mouseClick(picture, Qt::RightButton, Qt::ControlModifier, picture->rect().center());
    ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }));
    ASSERT_TRUE(RealInput::clickMenuEntry(
        menu, menu->findChild<QAction *>(QStringLiteral("EncryptTXTforUserDomain"))));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return prompts.count(ScriptedPrompts::Kind::OpenFile) == 1; }));
    for (const ScriptedPrompts::Asked &a : prompts.asked)
        if (a.kind == ScriptedPrompts::Kind::OpenFile)
            EXPECT_EQ(a.title, u"Encrypt TXT for single User ID");
    form.close();
}

// The notices of a start (an expired file, an information file that cannot be read, a FIFO among
// the add-on files) open one after the other on the desktop's boxes: one box at a time, the next
// when the user has closed the one before with its OK button.
TEST_F(AddOnFilesWindow, StartNoticesOpenOneAfterTheOther)
{
    QTemporaryDir data;
    const QString folder = copyDemoAddOnFolder(data.path());
    ASSERT_FALSE(folder.isEmpty());
    {
        QFile eight(folder + QStringLiteral("AdditionalInformation8.txt"));
        ASSERT_TRUE(eight.open(QIODevice::WriteOnly));
        eight.write("[Settings]\r\nExpirationDate=01-01-2000\r\nColor=no colour\r\n");
    }
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder + QStringLiteral("ProductFilter9.txt")).constData(),
                       0600),
              0);
    TMainForm::usePrompts([] { return std::make_unique<DesktopPrompts>(); });
    struct Restore {
        ~Restore()
        {
            TMainForm::usePrompts([] { return std::make_unique<ScriptedPrompts>(); });
        }
    } restore;
    TMainForm form;
    startWithDataFolder(form, folder);
    const auto shownBoxes = [] {
        QList<QMessageBox *> out;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible())
                out << box;
        return out;
    };
    QStringList seen;
    for (const char *expected : {"Not regular files, skipped: ProductFilter9.txt", "is expired",
                                 "Point Overflow in AdditionalInformation8.TXT"}) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !shownBoxes().isEmpty(); })) << expected;
        const QList<QMessageBox *> boxes = shownBoxes();
        ASSERT_EQ(boxes.size(), 1) << expected;
        seen << boxes[0]->text();
        EXPECT_TRUE(boxes[0]->text().contains(QLatin1String(expected)))
            << qPrintable(boxes[0]->text());
        ASSERT_TRUE(RealInput::click(boxes[0]->button(QMessageBox::Ok)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !shownBoxes().contains(boxes[0]); }));
    }
    EXPECT_TRUE(shownBoxes().isEmpty()) << qPrintable(seen.join(u'\n'));
    form.close();
}

namespace {

// A copy of the demo folder whose key file ends in `count` more keys, each line made by `keyLine`,
// and then the key 88812345 of 935359 with its ID code; empty when it could not be written.
QString demoFolderWithManyKeys(const QString &root, int count,
                               const std::function<QByteArray(int)> &keyLine)
{
    const QString folder = copyDemoAddOnFolder(root);
    QFile keys(folder + QStringLiteral("AdditionalSearchkey.txt"));
    if (folder.isEmpty() || !keys.open(QIODevice::Append))
        return {};
    QByteArray lines;
    for (int i = 0; i < count; ++i)
        lines += "\r\n" + keyLine(i);
    lines += "\r\n88812345=935359;DSNU-32-230-A\r\n";
    return keys.write(lines) == lines.size() ? folder : QString();
}

// The rows of a model as they are, counting what is asked of them.
class AskedRows : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex &index, int role) const override
    {
        ++asked;
        return QIdentityProxyModel::data(index, role);
    }
    mutable int asked = 0;
};

} // namespace

// The key box of a product with many keys opens at once when clicked, and a key chosen in it
// shows its product with its ID code. (Before, the list measured every item before it opened.)
TEST_F(AddOnFilesWindow, KeyBoxOfAProductWithManyKeysOpensAndTakesAChoice)
{
    QTemporaryDir data;
    const QString folder = demoFolderWithManyKeys(data.path(), 300'000, [](int i) -> QByteArray {
        return "K" + QByteArray::number(i) + "=935359;";
    });
    ASSERT_FALSE(folder.isEmpty());
    TMainForm form;
    startWithDataFolder(form, folder);
    ASSERT_TRUE(form.firstActivationDone());
    auto *edit = form.findChild<QLineEdit *>(QStringLiteral("EditID1"));
    auto *box = form.findChild<QComboBox *>(QStringLiteral("CustNoCB"));
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(box, nullptr);
    const ProductList &list = *form.catalogueView->productList();
    ASSERT_TRUE(RealInput::typeInto(edit, QStringLiteral("935359")));
    ASSERT_TRUE(waitUntil([&] {
        const int row = form.catalogueView->currentRow();
        return row >= 0 && list.row(row).PARTNO_ == u"935359";
    }));
    // What the opening list asks of the keys is counted: it may ask for the rows it shows, not
    // for every row (the wait that grows with the file and froze the window at each click).
    QAbstractItemModel *keys = box->model();
    keys->setParent(&form); // the box frees a model it owns when given another
    auto *asked = new AskedRows(box);
    asked->setSourceModel(keys);
    const int current = box->currentIndex();
    box->setModel(asked);
    box->setCurrentIndex(current);
    asked->asked = 0;
    ASSERT_TRUE(RealInput::scrollIntoView(box));
    ASSERT_TRUE(RealInput::click(box));
    ASSERT_TRUE(waitUntil([&] { return box->view()->isVisible(); }));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box->view()->window()));
    QCoreApplication::processEvents();
    EXPECT_LT(asked->asked, 5'000);
    const int chosen = box->findText(QStringLiteral("88812345 | DSNU-32-230-A"));
    ASSERT_GE(chosen, 0);
    ASSERT_TRUE(RealInput::clickItem(box->view(), box->model()->index(chosen, 0)));
    EXPECT_TRUE(waitUntil([&] {
        const int row = form.catalogueView->currentRow();
        return !box->view()->isVisible() && box->currentIndex() == chosen &&
               edit->text() == u"DSNU-32-230-A" && row >= 0 && list.row(row).PARTNO_ == u"935359";
    })) << qPrintable(edit->text());
    // Opened again, the list drops below the box; Down and Return take the next key.
    ASSERT_TRUE(RealInput::click(box));
    ASSERT_TRUE(waitUntil([&] { return box->view()->isVisible(); }));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box->view()->window()));
    EXPECT_GE(box->view()->window()->geometry().top(),
              box->mapToGlobal(QPoint(0, box->height())).y() - 1);
    const int next = chosen + 1 < box->count() ? chosen + 1 : chosen - 1;
    RealInput::key(next > chosen ? Qt::Key_Down : Qt::Key_Up);
    RealInput::key(Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] {
        const int row = form.catalogueView->currentRow();
        return !box->view()->isVisible() && box->currentIndex() == next && row >= 0 &&
               list.row(row).PARTNO_ == u"935359";
    })) << box->currentIndex()
        << " " << qPrintable(box->currentText());
    form.close();
}

// A search-key file of many keys, here for parts the catalogue does not hold, lets the window
// start and a key typed into the input find its product. (How the start grows with the file is
// measured in bench_addon.)
TEST_F(AddOnFilesWindow, AHugeSearchKeyFileStartsAndFindsItsKeys)
{
    QTemporaryDir data;
    const QString folder = demoFolderWithManyKeys(data.path(), 100'000, [](int i) -> QByteArray {
        return "K" + QByteArray::number(i) + '=' + QByteArray::number(80'000'000 + i) + ';';
    });
    ASSERT_FALSE(folder.isEmpty());
    TMainForm form;
    startWithDataFolder(form, folder);
    ASSERT_TRUE(form.firstActivationDone());
    QLineEdit *edit = form.findChild<QLineEdit *>(QStringLiteral("EditID1"));
    ASSERT_NE(edit, nullptr);
    const ProductList &list = *form.catalogueView->productList();
    const auto shown = [&](const char *partNo) {
        return waitUntil([&] {
            const int row = form.catalogueView->currentRow();
            return row >= 0 && list.row(row).PARTNO_ == QLatin1String(partNo);
        });
    };
    ASSERT_TRUE(RealInput::typeInto(edit, QStringLiteral("733554")));
    ASSERT_TRUE(shown("733554"));
    ASSERT_TRUE(RealInput::typeInto(edit, QStringLiteral("88812345")));
    EXPECT_TRUE(shown("935359"));
    form.close();
}
