#include <QApplication>
#include <QStandardPaths>

#include <gtest/gtest.h>

// Shared main of every test program: a QApplication (offscreen) so that widget, clipboard and
// network tests can run, and QStandardPaths in test mode so no test touches the user's files.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
