#include "PrivateFolders.h"
#include "ScriptedPrompts.h"
#include "app/MainForm.h"

#include <QApplication>
#include <QStandardPaths>

#include <gtest/gtest.h>

// Read by the sanitizers' run-time when the programs are built with them: the first finding
// stops the test program, with the stack that led to it.
extern "C" const char *__asan_default_options()
{
    return "halt_on_error=1";
}
extern "C" const char *__ubsan_default_options()
{
    return "halt_on_error=1:print_stacktrace=1";
}
#ifdef ORVANTA_LSAN_SUPPRESSIONS
// Leaks the system's libraries make on their own are not counted (the file names them).
extern "C" const char *__lsan_default_options()
{
    return "suppressions='" ORVANTA_LSAN_SUPPRESSIONS "'";
}
#endif

// Shared main of every test program: private folders in place of the user's (they outlive the
// application object), a QApplication (offscreen) so that widget, clipboard and network tests can
// run, and QStandardPaths in test mode.
int main(int argc, char **argv)
{
    const PrivateFolders folders;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    // No test ever waits on a box a user would answer: every window asks scripted prompts.
    TMainForm::usePrompts([] { return std::make_unique<ScriptedPrompts>(); });
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
