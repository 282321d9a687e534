#include "app/MainForm.h"
#include "shell/SettingsStore.h"
#include "support/MainWindowStart.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

namespace {

// `root` and every file and folder below it with its size, time and contents.
QMap<QString, QByteArray> snapshot(const QString &root)
{
    QMap<QString, QByteArray> seen;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    for (QString path = root; !path.isEmpty(); path = it.hasNext() ? it.next() : QString()) {
        const QFileInfo f(path);
        QByteArray state = QByteArray::number(f.size()) + ' ' +
                           QByteArray::number(f.lastModified().toMSecsSinceEpoch());
        QFile file(f.filePath());
        if (f.isFile() && file.open(QIODevice::ReadOnly))
            state +=
                ' ' + QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
        seen.insert(QDir(root).relativeFilePath(f.filePath()), state);
    }
    return seen;
}

} // namespace

// The window test that the check below runs on its own: the real main window with the real
// settings store, shown and closed, which saves its settings.
TEST(PrivateFolders, MainWindowSavesIntoTheTestsOwnHome)
{
    {
        TMainForm form;
        ASSERT_TRUE(form.startupError().isEmpty()) << qPrintable(form.startupError());
        activateMainWindow(form);
        form.close();
    }
    EXPECT_TRUE(QFileInfo::exists(SettingsStore::defaultPath()));
    // Never below the account's own home, whatever HOME says.
    const passwd *account = ::getpwuid(::getuid());
    ASSERT_TRUE(account && account->pw_dir);
    EXPECT_FALSE(
        SettingsStore::defaultPath().startsWith(QFile::decodeName(account->pw_dir) + u'/'));
}

// A test program started from a user's desktop (home with settings and lists, XDG runtime and
// temporary folders of that user) leaves all of them as they were.
TEST(PrivateFolders, AWindowTestLeavesTheUsersFoldersUntouched)
{
    QTemporaryDir user;
    ASSERT_TRUE(user.isValid());
    const QString home = user.filePath(QStringLiteral("home"));
    const QString runtime = user.filePath(QStringLiteral("run"));
    const QString tmp = user.filePath(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkpath(home + QStringLiteral("/.config/Kavro")));
    ASSERT_TRUE(QDir().mkpath(runtime) && QDir().mkpath(tmp));
    {
        SettingsStore settings(home + QStringLiteral("/.config/Kavro/Orvanta.conf"));
        settings.WriteString(QStringLiteral("LastPartNo"), QStringLiteral("8041542"));
        settings.WriteInteger(QStringLiteral("WindowWidth"), 1111);
        ASSERT_TRUE(settings.save());
    }
    const QMap<QString, QByteArray> homeBefore = snapshot(home), runtimeBefore = snapshot(runtime);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name :
         {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env.insert(QStringLiteral("TMPDIR"), tmp);
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(
        QCoreApplication::applicationFilePath(),
        {QStringLiteral("--gtest_filter=PrivateFolders.MainWindowSavesIntoTheTestsOwnHome")});
    ASSERT_TRUE(child.waitForFinished(-1)); // ctest's time-out bounds it
    const QByteArray output = child.readAll();
    ASSERT_EQ(child.exitStatus(), QProcess::NormalExit) << output.constData();
    ASSERT_EQ(child.exitCode(), 0) << output.constData();
    ASSERT_TRUE(output.contains("[  PASSED  ] 1 test.")) << output.constData();

    // Nothing written, removed or even created and removed again in the home and runtime folders;
    // the test's own folder in the temporary folder is gone again.
    for (const auto &[root, before] : {std::pair{home, homeBefore}, {runtime, runtimeBefore}}) {
        const QMap<QString, QByteArray> after = snapshot(root);
        EXPECT_EQ(after.keys(), before.keys()) << qPrintable(root);
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            EXPECT_EQ(after.value(it.key()), it.value()) << qPrintable(root + u'/' + it.key());
    }
    EXPECT_TRUE(
        QDir(tmp).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
}
