/*
 * Checks that QuickStartController turns configured entries into tool buttons in a status bar and
 * what a click on them does. Entries whose picture file loads get a visible button, while
 * unconfigured numbers and unreadable pictures leave hidden ones. A click fills the command's
 * placeholders from ShownValues and hands the result to the Launcher. A web address goes to the
 * desktop opener; anything else is started as a detached program with separate arguments. Here
 * closeRequested fires after the second click, whose entry has the third field set, and not after
 * the first.
 */
#include "shell/ui/QuickStartController.h"

#include "foundation/Launcher.h"
#include "shell/Options.h"
#include "support/ScriptedPrompts.h"

#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {
// Records each request instead of starting anything, and reports success so the launcher treats
// every start as having worked.
struct Starts : ProcessStarter {
    std::vector<std::pair<QString, QStringList>> programs;
    std::vector<QUrl> urls;
    bool startDetached(const QString &program, const QStringList &arguments) override
    {
        programs.emplace_back(program, arguments);
        return true;
    }
    bool openWithDesktop(const QUrl &url) override
    {
        urls.push_back(url);
        return true;
    }
};
} // namespace

// A product shown in the window.
struct Shown : ShownValues {
    // The expectations below tie these to placeholders: the first fills %partno%, the second
    // %type% and the third %edit1%.
    QuickStartCommand::Values quickStartValues() const override
    {
        return {QStringLiteral("5230147"),
                QStringLiteral("QLMB-KT"),
                QStringLiteral("a b;c"),
                {},
                QStringLiteral("/opt/x")};
    }
};

TEST(QuickStartController, ButtonsStartTheFilledCommandInTheBottomBar)
{
    QTemporaryDir dir;
    // Only QuickStart2.bmp and QuickStart7.bmp are written, so entry 9 points at a file that never
    // exists.
    QImage glyph(16, 16, QImage::Format_RGB32);
    glyph.fill(Qt::blue);
    for (int n : {2, 7})
        ASSERT_TRUE(glyph.save(dir.filePath(QStringLiteral("QuickStart%1.bmp").arg(n)), "BMP"));
    AdditionalSettings settings;
    settings.buttons = {
        {2, QStringLiteral("https://intranet.example/p?n=%partno%"), false,
         dir.filePath(QStringLiteral("QuickStart2.bmp"))},
        {7, QStringLiteral("/bin/echo \"%edit1%\" %type%"), true,
         dir.filePath(QStringLiteral("QuickStart7.bmp"))},
        {9, QStringLiteral("/bin/true"), true, dir.filePath(QStringLiteral("missing.bmp"))},
    };
    auto starts = std::make_shared<Starts>();
    Launcher launcher(starts, BrowserLocator({dir.path()}));
    QStatusBar bar;
    const Options options; // the desktop's browser
    const Shown shown;
    ScriptedPrompts prompts;
    QuickStartController qs(&bar, launcher, shown, options, prompts);
    qs.apply(settings);
    // Showing the bar is needed because isVisible is false for any child of a hidden parent.
    bar.show();
    // The button is also reachable by its object name, built from the prefix and the entry number.
    EXPECT_TRUE(bar.findChild<QToolButton *>(QStringLiteral("SpeedButtonAdd2"))->isVisible());
    EXPECT_EQ(qs.button(7)->toolTip(), settings.buttons[1].command);
    EXPECT_FALSE(qs.button(9)->isVisible()); // its picture cannot be read
    // button(1) returns an object even though no entry 1 is configured; it stays hidden.
    EXPECT_FALSE(qs.button(1)->isVisible());

    QSignalSpy close(&qs, &QuickStartController::closeRequested);
    qs.button(2)->click();
    ASSERT_EQ(starts->urls.size(), 1u);
    EXPECT_EQ(starts->urls[0].toString(), u"https://intranet.example/p?n=5230147");
    EXPECT_EQ(close.count(), 0);
    // The command is quoted "%edit1%" then %type%, so "a b;c" stays one argument despite its space
    // and semicolon, and the type follows as a second one.
    qs.button(7)->click();
    ASSERT_EQ(starts->programs.size(), 1u);
    EXPECT_EQ(starts->programs[0].second,
              (QStringList{QStringLiteral("a b;c"), QStringLiteral("QLMB-KT")}));
    EXPECT_EQ(close.count(), 1);
}
