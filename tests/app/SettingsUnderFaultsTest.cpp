// The settings file and the parts lists under faults, through a real start and close of the main
// window with the real settings store in a private home folder: unreadable and unwritable files,
// damaged lines, an undecipherable login, repeated damage, leftovers of an interrupted save and a
// close by SIGTERM.
#include "app/AppContext.h"
#include "app/MainForm.h"
#include "app/ProgramWindows.h"
#include "app/SettingsController.h"
#include "app/SettingsSafety.h"
#include "foundation/CredentialStore.h"
#include "foundation/FileUtils.h"
#include "partslist/PartsListCodec.h"
#include "partslist/PartsListSettings.h"
#include "partslist/PartsListState.h"
#include "partslist/PartsListStore.h"
#include "shell/SettingsStore.h"
#include "shell/StoredCredentials.h"
#include "shell/ui/ShellWindows.h"
#include "support/MainWindowStart.h"
#include "support/Patience.h"
#include "support/RealInput.h"
#include "support/ScriptedPrompts.h"
#include "ui_Settings.h"

#include <QApplication>
#include <QCheckBox>
#include <QDirIterator>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace PartsListColumn;

PartsListRow productRow(const QString &partNo)
{
    PartsListRow r;
    r[Quantity] = QStringLiteral("2");
    r[PartNo] = partNo;
    r[Type] = QStringLiteral("T-") + partNo;
    return r;
}

std::vector<PartsListRow> rowsOf(const QString &stem, int count)
{
    std::vector<PartsListRow> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back(productRow(stem + QString::number(i)));
    return rows;
}

QStringList partNos(const PartsListStore &lists, int listNo)
{
    QStringList out;
    for (const PartsListRow &r : lists.model(listNo)->rows())
        out << r[PartNo];
    return out;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The line of a value in the file, without its end.
QByteArray lineOf(const QByteArray &file, const QByteArray &name)
{
    for (const QByteArray &line : file.split('\n'))
        if (line.startsWith(QByteArray(name + '\t')))
            return line;
    return {};
}

// Permissions bind root only through the file-system user id: the tests that need a file the
// program may not read or write run the start and the close under an ordinary id.
class OrdinaryUser {
public:
    explicit OrdinaryUser(const QString &tree)
    {
        if (::geteuid() != 0)
            return;
        constexpr uid_t nobody = 65534;
        QDirIterator it(tree, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        QStringList paths{tree};
        while (it.hasNext())
            paths << it.next();
        for (const QString &p : paths)
            [[maybe_unused]] const int rc =
                ::lchown(QFile::encodeName(p).constData(), nobody, nobody);
        ::setfsuid(nobody);
        m_switched = int(::setfsuid(uid_t(-1))) == int(nobody);
    }
    ~OrdinaryUser()
    {
        if (::geteuid() == 0)
            ::setfsuid(0);
    }
    bool ok() const { return ::geteuid() != 0 || m_switched; }

private:
    bool m_switched = false;
};

// Answers every modal message box the program opens (the note about long lists, or one that
// should not be there) and keeps its text.
class ModalBoxes : public QObject {
public:
    ModalBoxes()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                texts << box->windowTitle() + u": " + box->text();
                box->done(QMessageBox::Ok);
            }
        });
        m_timer.start(10);
    }
    QStringList texts;

private:
    QTimer m_timer;
};

class SettingsUnderFaults : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
            m_saved.emplace_back(name, qgetenv(name));
        qputenv("HOME", QFile::encodeName(m_home.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("config"))));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("data"))));
        TMainForm::useCredentialStore([] { return std::make_unique<MemoryCredentialStore>(); });
        QDir().mkpath(QFileInfo(conf()).absolutePath());
    }
    void TearDown() override
    {
        TMainForm::useCredentialStore({});
        for (const auto &[name, value] : m_saved)
            value.isNull() ? qunsetenv(name) : qputenv(name, value);
    }
    static QString conf() { return SettingsStore::defaultPath(); }
    QString configDir() const { return QFileInfo(conf()).absolutePath(); }

    // Lists 1 to 3 of two, three and one rows, named, written by the program's own writers.
    static void writeLists()
    {
        SettingsStore store(conf());
        PartsListStore lists;
        lists.setSettings(&store);
        lists.addRows(1, rowsOf(QStringLiteral("1000"), 2));
        lists.addRows(2, rowsOf(QStringLiteral("2000"), 3));
        lists.addRows(3, rowsOf(QStringLiteral("3000"), 1));
        lists.setName(0, QStringLiteral("Machine A"));
        PartsListSettings::save(lists, store);
        store.WriteString(QStringLiteral("GUID"), QStringLiteral("{fixed}"));
    }
    // The lists as a later start reads them from the file.
    static std::unique_ptr<PartsListStore> storedLists()
    {
        SettingsStore store(conf());
        auto lists = std::make_unique<PartsListStore>();
        lists->setSettings(&store);
        PartsListSettings::load(*lists, store, QStringLiteral("Parts List"));
        return lists;
    }

    std::unique_ptr<TMainForm> start()
    {
        auto form = std::make_unique<TMainForm>();
        EXPECT_TRUE(form->startupError().isEmpty()) << qPrintable(form->startupError());
        activateMainWindow(*form);
        return form;
    }
    static PartsListStore &listsOf(TMainForm &form) { return form.context().PartsList->lists; }
    // The box a failed save at close asks: answered with the button of `answer`, its text kept,
    // whether it offered to try again passed to `offered`.
    static void answerFailedSave(TMainForm &form, SettingsSafety::Answer answer, QStringList &asked,
                                 std::function<void(bool canRetry)> offered = {})
    {
        scriptedPrompts(form.prompts()).dialogs.push_back([=, &asked](QDialog &dialog) {
            auto &box = dynamic_cast<QMessageBox &>(dialog);
            EXPECT_EQ(box.objectName(), u"FailedSaveBox");
            asked << box.text();
            QAbstractButton *retry = box.button(QMessageBox::Retry);
            if (offered)
                offered(retry != nullptr);
            for (QAbstractButton *b : box.buttons()) {
                const QMessageBox::ButtonRole role = box.buttonRole(b);
                if ((answer == SettingsSafety::Answer::Retry && b == retry) ||
                    (answer == SettingsSafety::Answer::SaveLists &&
                     role == QMessageBox::ActionRole) ||
                    (answer == SettingsSafety::Answer::CloseWithoutSaving &&
                     role == QMessageBox::DestructiveRole))
                    b->click();
            }
            return box.result();
        });
    }
    // The non-blocking start-up notice, or empty.
    static QString notice(TMainForm &form)
    {
        for (const ScriptedPrompts::Asked &n : scriptedPrompts(form.prompts()).notices())
            if (n.name == u"SettingsNotice") {
                EXPECT_EQ(n.icon, QMessageBox::Warning);
                EXPECT_EQ(n.title, QStringLiteral("Settings"));
                return n.text;
            }
        return {};
    }

    QTemporaryDir m_home;
    std::vector<std::pair<const char *, QByteArray>> m_saved;
};

} // namespace

// A file that exists but cannot be read is never written over: the start says so once, and the
// close offers only to save the session's parts lists to files.
TEST_F(SettingsUnderFaults, UnreadableFileIsToldAndNeverWrittenOver)
{
    writeLists();
    const QByteArray before = readAll(conf());
    QFile::setPermissions(conf(), {});
    const QString rescue = m_home.filePath(QStringLiteral("rescue"));
    QDir().mkpath(rescue);
    OrdinaryUser user(m_home.path());
    ASSERT_TRUE(user.ok());
    ASSERT_TRUE(readAll(conf()).isEmpty()); // the test's premise

    QStringList asked;
    {
        ModalBoxes boxes;
        auto form = start();
        const QString text = notice(*form);
        EXPECT_TRUE(text.contains(conf())) << qPrintable(text);
        EXPECT_TRUE(text.contains(u"Permission denied")) << qPrintable(text);
        listsOf(*form).addRows(4, rowsOf(QStringLiteral("4000"), 2));
        answerFailedSave(*form, SettingsSafety::Answer::SaveLists, asked,
                         [](bool canRetry) { EXPECT_FALSE(canRetry); });
        scriptedPrompts(form->prompts()).folders.push_back(rescue);
        form->close();
        EXPECT_TRUE(boxes.texts.isEmpty()) << qPrintable(boxes.texts.join(u'\n'));
    }
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].contains(conf()));
    QFile::setPermissions(conf(), QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(readAll(conf()), before);
    const QStringList saved = QDir(rescue).entryList({QStringLiteral("*.OV+")});
    ASSERT_EQ(saved.size(), 1);
    const auto back = PartsListCodec::read(readAll(rescue + u'/' + saved[0]));
    ASSERT_TRUE(back.ok);
    EXPECT_EQ(back.rows.size(), 2u);
}

// A FIFO in the settings file's place (no writer ever comes) cannot hold the start: the window
// opens with the defaults, says so, and the close leaves the FIFO as it was.
TEST_F(SettingsUnderFaults, FifoInPlaceOfTheFileStartsWithDefaults)
{
    ASSERT_EQ(::mkfifo(QFile::encodeName(conf()).constData(), 0600), 0);
    {
        ModalBoxes boxes;
        auto form = start();
        EXPECT_TRUE(form->isVisible());
        const QString text = notice(*form);
        EXPECT_TRUE(text.contains(conf())) << qPrintable(text);
        EXPECT_TRUE(text.contains(u"not a regular file")) << qPrintable(text);
        form->close();
        EXPECT_TRUE(boxes.texts.isEmpty()) << qPrintable(boxes.texts.join(u'\n'));
    }
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(conf()).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// A save that cannot reach the file names the file and the system's reason, and offers to try
// again or to save the lists to files; it never ends silently.
TEST_F(SettingsUnderFaults, FailedSaveAsksUntilSomethingIsSaved)
{
    struct Case {
        const char *name;
        SettingsSafety::Answer answer;
    };
    for (const Case &c : {Case{"retry once the folder is writable", SettingsSafety::Answer::Retry},
                          Case{"parts lists to files", SettingsSafety::Answer::SaveLists}}) {
        SCOPED_TRACE(c.name);
        writeLists();
        const QByteArray before = readAll(conf());
        const QString rescue = m_home.filePath(QStringLiteral("rescue-%1").arg(int(c.answer)));
        QDir().mkpath(rescue);
        QStringList asked;
        {
            OrdinaryUser user(m_home.path());
            ASSERT_TRUE(user.ok());
            QFile::setPermissions(configDir(), QFile::ReadOwner | QFile::ExeOwner);
            ModalBoxes boxes;
            auto form = start();
            listsOf(*form).addRows(1, rowsOf(QStringLiteral("5000"), 1));
            answerFailedSave(*form, c.answer, asked, [&](bool canRetry) {
                EXPECT_TRUE(canRetry);
                if (c.answer == SettingsSafety::Answer::Retry)
                    QFile::setPermissions(configDir(),
                                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            });
            scriptedPrompts(form->prompts()).folders.push_back(rescue);
            form->close();
        }
        ASSERT_EQ(asked.size(), 1);
        EXPECT_TRUE(asked[0].contains(conf())) << qPrintable(asked[0]);
        EXPECT_TRUE(asked[0].contains(u"Permission denied")) << qPrintable(asked[0]);
        if (c.answer == SettingsSafety::Answer::Retry) {
            EXPECT_EQ(partNos(*storedLists(), 1), (QStringList{"10000", "10001", "50000"}));
        } else {
            EXPECT_EQ(readAll(conf()), before);
            EXPECT_EQ(QDir(rescue).entryList({QStringLiteral("*.OV+")}),
                      (QStringList{"Machine A.OV+", "Parts List 2.OV+", "Parts List 3.OV+"}));
        }
        QFile::remove(conf());
    }
}

// One damaged or missing line never empties a list present in the file, and a list that could not
// be read keeps its stored form through the close. The start tells the damaged names, not their
// contents, and where the file was kept.
TEST_F(SettingsUnderFaults, DamagedLinesCostNoList)
{
    const QByteArray badStream = QByteArray(12, '\x7f').toBase64();
    struct Case {
        const char *name;
        QByteArray replace;      // the line of this value ...
        QByteArray by;           // ... becomes this (nothing: the line goes)
        QStringList intactLists; // lists that must show and keep their rows
        const char *noticeNames; // what the notice names, or nothing when no line was bad
        bool list2KeepsItsLine = false;
    };
    const Case cases[] = {
        {"damaged form flag",
         "NewStylePartsList",
         "NewStylePartsList\tint\tyes",
         {"1", "2", "3"},
         "NewStylePartsList"},
        {"missing form flag", "NewStylePartsList", "", {"1", "2", "3"}, nullptr},
        {"flag as odd text",
         "NewStylePartsList",
         "NewStylePartsList\ttext\ttrue",
         {"1", "2", "3"},
         nullptr},
        {"damaged stream line",
         "PartsListStream2",
         "PartsListStream2\tbinary\t%%%%",
         {"1", "3"},
         "PartsListStream2",
         true},
        {"stream of another kind",
         "PartsListStream2",
         "PartsListStream2\ttext\tsecret-ish",
         {"1", "3"},
         nullptr,
         true},
        {"stream the lists cannot read",
         "PartsListStream2",
         "PartsListStream2\tbinary\t" + badStream,
         {"1", "3"},
         nullptr,
         true},
        {"nameless garbage between the lists",
         "PartsListStream2",
         "garbage line\n" + QByteArray("PartsListStream2"),
         {"1", "2", "3"},
         ""},
        {"damaged tab index", "TabIndex", "TabIndex\tint\t1x", {"1", "2", "3"}, "TabIndex"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(conf());
        writeLists();
        const auto expected = storedLists();
        QByteArray file = readAll(conf());
        const QByteArray old = lineOf(file, c.replace);
        ASSERT_FALSE(old.isEmpty());
        QByteArray by = c.by;
        if (by.endsWith("PartsListStream2")) // keeps the original line after the garbage
            by = "garbage line\n" + old;
        file.replace(QByteArray(old + '\n'), by.isEmpty() ? QByteArray() : QByteArray(by + '\n'));
        writeAll(conf(), file);
        const QByteArray list2Line = lineOf(file, "PartsListStream2");
        {
            ModalBoxes boxes;
            auto form = start();
            for (const QString &n : c.intactLists)
                EXPECT_EQ(partNos(listsOf(*form), n.toInt()), partNos(*expected, n.toInt()))
                    << "list " << n.toStdString() << " at start";
            const QString text = notice(*form);
            EXPECT_TRUE(boxes.texts.isEmpty()) << qPrintable(boxes.texts.join(u'\n'));
            if (c.list2KeepsItsLine) {
                EXPECT_TRUE(text.contains(u"Parts list 2: ")) << qPrintable(text);
            }
            if (c.noticeNames) {
                EXPECT_TRUE(text.contains(QLatin1String(c.noticeNames))) << qPrintable(text);
                EXPECT_TRUE(text.contains(conf() + QStringLiteral(".damaged-")))
                    << qPrintable(text);
                EXPECT_FALSE(text.contains(u"%%%%") || text.contains(u"1x"));
            }
            form->close();
        }
        const auto after = storedLists();
        for (const QString &n : c.intactLists)
            EXPECT_EQ(partNos(*after, n.toInt()), partNos(*expected, n.toInt()))
                << "list " << n.toStdString() << " after close";
        if (c.list2KeepsItsLine) {
            EXPECT_EQ(lineOf(readAll(conf()), "PartsListStream2"), list2Line);
        }
        EXPECT_EQ(SettingsStore(conf()).ReadString(QStringLiteral("PartsList1"), {}), u"Machine A");
    }
}

// Lists of an older version (one value per cell): a damaged or missing row count still reads
// every row present.
TEST_F(SettingsUnderFaults, OlderListsSurviveAMissingRowCount)
{
    for (const QByteArray &countLine : {QByteArray(), QByteArray("ClpBrd_NoOfLines\tint\tmany")}) {
        SCOPED_TRACE(countLine.isEmpty() ? "missing count" : "damaged count");
        QByteArray file = "GUID\ttext\t{fixed}\n";
        for (int i = 0; i < 3; ++i)
            file += "SubItem" + QByteArray::number(i) + "#0\ttext\t700" + QByteArray::number(i) +
                    "\nSubItem" + QByteArray::number(i) + "#99\ttext\t4\n";
        if (!countLine.isEmpty())
            file += countLine + '\n';
        writeAll(conf(), file);
        {
            ModalBoxes boxes;
            auto form = start();
            EXPECT_EQ(partNos(listsOf(*form), 1), (QStringList{"7000", "7001", "7002"}));
            form->close();
        }
        EXPECT_EQ(partNos(*storedLists(), 1), (QStringList{"7000", "7001", "7002"}));
    }
}

// A login that cannot be deciphered is said once and kept until the user enters a new one.
TEST_F(SettingsUnderFaults, UndecipherableLoginIsKeptUntilANewOne)
{
    writeLists();
    {
        SettingsStore store(conf());
        store.WriteString(QStringLiteral("OLSUSR"), QStringLiteral("bm90IG91ciBjaXBoZXI="));
        store.WriteString(QStringLiteral("OLSPW"), QStringLiteral("c2Vjb25kIHBhcnQ="));
    }
    const QByteArray user = lineOf(readAll(conf()), "OLSUSR");
    const QByteArray password = lineOf(readAll(conf()), "OLSPW");
    {
        ModalBoxes boxes;
        auto form = start();
        EXPECT_TRUE(notice(*form).contains(u"online shop login")) << qPrintable(notice(*form));
        form->close();
    }
    EXPECT_EQ(lineOf(readAll(conf()), "OLSUSR"), user);
    EXPECT_EQ(lineOf(readAll(conf()), "OLSPW"), password);
    {
        ModalBoxes boxes;
        auto form = start();
        form->context().credentials->olsUser = QStringLiteral("new-user");
        form->close();
    }
    EXPECT_TRUE(lineOf(readAll(conf()), "OLSUSR").isEmpty()); // the new login went to the keyring
}

// The start notice names an undecipherable shop login in a sentence that reads right.
TEST_F(SettingsUnderFaults, UndecipherableShopLoginIsNamedInTheNotice)
{
    SettingsStore(conf()).WriteString(QStringLiteral("OLSUSR"), QStringLiteral("garbage!!"));
    ModalBoxes boxes;
    auto form = start();
    EXPECT_EQ(notice(*form),
              QStringLiteral("The stored online shop login could not be read. It is kept as it is "
                             "until you enter a new one in the settings."));
    form->close();
}

// Each damaged start keeps the list's stored bytes under a name of its own.
TEST_F(SettingsUnderFaults, EveryDamagedStartKeepsItsOwnCopyOfTheList)
{
    writeLists();
    const QByteArray bad("\x05\x00\x00\x00garbage", 11);
    {
        SettingsStore store(conf());
        store.WriteBinaryData(QStringLiteral("PartsListStream2"), bad);
    }
    QStringList notices;
    for (int run = 0; run < 2; ++run) {
        ModalBoxes boxes;
        auto form = start();
        notices << notice(*form);
        form->close();
        EXPECT_TRUE(boxes.texts.isEmpty()) << qPrintable(boxes.texts.join(u'\n'));
    }
    const QString dataDir = FileUtils::GetAppDataFolder() + QStringLiteral("Kavro/OrvantaPro/");
    const QStringList kept = QDir(dataDir).entryList({QStringLiteral("PartsListStream2-damaged*")});
    ASSERT_EQ(kept.size(), 2) << qPrintable(kept.join(u' '));
    for (const QString &name : kept) {
        EXPECT_TRUE(name.endsWith(u".OV+"));
        EXPECT_EQ(readAll(dataDir + name), bad);
        EXPECT_TRUE(notices[0].contains(name) || notices[1].contains(name));
    }
}

// Leftovers of an interrupted save are removed at the next start; nothing else is.
TEST_F(SettingsUnderFaults, InterruptedSaveLeftoversGoAtTheNextStart)
{
    writeLists();
    const QString dir = configDir() + u'/';
    const QStringList ours = {QStringLiteral("Orvanta.conf.a1B2c3")};
    const QStringList others = {QStringLiteral("Orvanta.conf.damaged-20260101-120000"),
                                QStringLiteral("Orvanta.conf.a1B2c3d"),
                                QStringLiteral("Other.conf.a1B2c3"),
                                QStringLiteral("Orvanta.conf.a1-2c3")};
    const QDateTime past = QDateTime::currentDateTime().addSecs(-3600);
    for (const QString &name : ours + others) {
        writeAll(dir + name, "partial");
        QFile f(dir + name);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.setFileTime(past, QFileDevice::FileModificationTime);
    }
    {
        ModalBoxes boxes;
        auto form = start();
        form->close();
    }
    for (const QString &name : ours)
        EXPECT_FALSE(QFileInfo::exists(dir + name)) << qPrintable(name);
    for (const QString &name : others)
        EXPECT_TRUE(QFileInfo::exists(dir + name)) << qPrintable(name);
    EXPECT_EQ(partNos(*storedLists(), 2), (QStringList{"20000", "20001", "20002"}));
}

// SIGTERM (logout, shutdown) saves and ends without waiting on any dialog, even with a list long
// enough for the note the user gets at a close of their own.
TEST_F(SettingsUnderFaults, TerminationSignalSavesWithoutADialog)
{
    writeLists();
    {
        SettingsStore store(conf());
        PartsListStore lists;
        lists.setSettings(&store);
        PartsListSettings::load(lists, store, QStringLiteral("Parts List"));
        lists.addRows(5, rowsOf(QStringLiteral("9"), 2600));
        PartsListSettings::save(lists, store);
    }
    ModalBoxes boxes;
    auto form = start();
    listsOf(*form).addRows(1, rowsOf(QStringLiteral("6000"), 1));
    form->closeOnTerminationSignals();
    ::raise(SIGTERM);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->isVisible(); }, 5000));
    EXPECT_TRUE(boxes.texts.isEmpty()) << qPrintable(boxes.texts.join(u'\n'));
    form.reset();
    const auto after = storedLists();
    EXPECT_EQ(after->model(5)->rowCount(), 2600);
    EXPECT_EQ(partNos(*after, 1), (QStringList{"10000", "10001", "60000"}));
}

// A logout while the settings dialog, or a box over it, waits for the user: the settings are
// saved as the dialog shows them, and the window closes cleanly, the dialog's loops ended
// unanswered.
TEST_F(SettingsUnderFaults, TerminationSignalWithAModalWindowOpenSavesAndCloses)
{
    const auto tick = [](QAbstractButton *box) -> ::testing::AssertionResult {
        if (auto clicked = RealInput::click(box, QPoint(6, box->height() / 2)); !clicked)
            return clicked;
        return box->isChecked() ? ::testing::AssertionSuccess()
                                : ::testing::AssertionFailure() << "not checked by the click";
    };
    // What the user changes in the open dialog before the logout, and what the file then holds.
    const struct {
        const char *control;
        std::function<::testing::AssertionResult(Ui::TSettings &)> change;
        std::vector<std::pair<const char *, const char *>> stored;
    } changes[] = {
        {"Buttons with Text",
         [&](Ui::TSettings &u) { return tick(u.CheckBoxButtonsWithText); },
         {{"ButtonsWithText", "1"}}},
        {"matchcode",
         [&](Ui::TSettings &u) { return tick(u.CheckBoxMatchcode); },
         {{"Matchcode", "1"}}},
        {"parts list undocked",
         [&](Ui::TSettings &u) { return tick(u.PL_NONE); },
         {{"PL_NONE", "1"}, {"PL_INTEGRATED", "0"}}},
        {"range world-wide", [&](Ui::TSettings &u) { return tick(u.WW); }, {{"ProductRange", "2"}}},
        {"history items",
         [](Ui::TSettings &u) { return RealInput::typeInto(u.SpinEditMaxHistoryItems, "15"); },
         {{"MaxHistoryItems", "15"}}},
    };
    for (const bool boxOverDialog : {false, true}) {
        SCOPED_TRACE(boxOverDialog ? "a box over the settings dialog" : "the settings dialog");
        QFile::remove(conf());
        writeLists();
        auto form = start();
        listsOf(*form).addRows(1, rowsOf(QStringLiteral("6000"), 1));
        form->closeOnTerminationSignals();
        form->resize(1500, 900); // the settings button shows in a wide window's tool bar
        QToolButton *open = form->settingsController()->BtnSettings;
        ASSERT_TRUE(waitUntil([open] { return open->isVisible(); }));
        QPointer<TSettings> settings = windows().Settings;
        bool signalled = false;
        QTimer::singleShot(0, settings, [&] {
            // The user changes the dialog's controls before the logout: they count.
            EXPECT_TRUE(QTest::qWaitForWindowExposed(settings));
            for (const auto &c : changes)
                EXPECT_TRUE(c.change(*settings->ui)) << c.control;
            if (!boxOverDialog) {
                signalled = ::raise(SIGTERM) == 0;
                return;
            }
            QTimer::singleShot(0, [&] { signalled = ::raise(SIGTERM) == 0; });
            QMessageBox box(QMessageBox::Warning, QStringLiteral("Error"), QStringLiteral("x"),
                            QMessageBox::Ok, settings);
            box.exec();
        });
        ASSERT_TRUE(RealInput::click(open)); // back once the dialog's loop has ended
        EXPECT_TRUE(signalled);
        ASSERT_TRUE(waitUntil([&] { return !form->isVisible(); }));
        EXPECT_TRUE(waitUntil([&] { return !settings || !settings->isVisible(); }));
        form.reset();
        EXPECT_EQ(partNos(*storedLists(), 1), (QStringList{"10000", "10001", "60000"}));
        const SettingsStore stored(conf());
        for (const auto &c : changes)
            for (const auto &[name, value] : c.stored)
                EXPECT_EQ(stored.ReadString(QString::fromLatin1(name), {}),
                          QString::fromLatin1(value))
                    << c.control << ": " << name;
    }
}

// When the save fails at such a close, nobody is there to answer: the parts lists go to files in
// the data folder instead.
TEST_F(SettingsUnderFaults, TerminationWithAFailedSaveWritesTheListsAside)
{
    writeLists();
    const QByteArray before = readAll(conf());
    const QString dataDir = FileUtils::GetAppDataFolder() + QStringLiteral("Kavro/OrvantaPro/");
    OrdinaryUser user(m_home.path());
    ASSERT_TRUE(user.ok());
    QFile::setPermissions(configDir(), QFile::ReadOwner | QFile::ExeOwner);
    {
        ModalBoxes boxes;
        auto form = start();
        QStringList asked;
        answerFailedSave(*form, SettingsSafety::Answer::CloseWithoutSaving, asked);
        form->closeOnTerminationSignals();
        ::raise(SIGTERM);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !form->isVisible(); }, 5000));
        EXPECT_TRUE(asked.isEmpty());
        EXPECT_TRUE(boxes.texts.isEmpty()) << qPrintable(boxes.texts.join(u'\n'));
    }
    EXPECT_EQ(readAll(conf()), before);
    EXPECT_EQ(QDir(dataDir).entryList({QStringLiteral("*.OV+")}),
              (QStringList{"Machine A.OV+", "Parts List 2.OV+", "Parts List 3.OV+"}));
}

// A FIFO as the customer's logo or as the picture pack beside the program: the start finishes,
// and its notice names both as skipped, as it names skipped add-on entries.
TEST_F(SettingsUnderFaults, SpecialFilesBesideTheProgramAreNamed)
{
    QTemporaryDir program;
    const QString folder = program.path() + u'/';
    QStringList expected;
    for (const char *name : {"Logo.jpg", "202107.PIC"}) {
        ASSERT_EQ(::mkfifo(QFile::encodeName(folder + QLatin1String(name)).constData(), 0600), 0);
        expected << folder + QLatin1String(name);
    }
    TMainForm form;
    form.context().ExeDir = folder;
    activateMainWindow(form);
    EXPECT_TRUE(notice(form).contains(QStringLiteral("Not regular files, skipped: ") +
                                      expected.join(QStringLiteral(", "))))
        << qPrintable(notice(form));
    form.close();
}
