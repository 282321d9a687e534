#include "catalogue/ui/SearchInputController.h"

#include "app/AppContext.h"
#include "app/MainForm.h"
#include "shell/SettingsStore.h"
#include "shell/WebServiceSettings.h"
#include "support/WebStandIn.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {
// The main window pointed at the stand-in through the base-address setting: typed input in
// EditID1 runs the search as the user would drive it.
TEST(SearchInputControllerTest, TypedInputInTheMainWindowResolvesOnline)
{
    WebStandIn standIn;
    ASSERT_TRUE(standIn.start());
    TMainForm form;
    ASSERT_TRUE(form.startupError().isEmpty()) << qPrintable(form.startupError());
    SettingsStore &store = *form.context().ApplicationINI;
    store.WriteString(QString::fromLatin1(WebServiceSettings::kServiceBaseAddress),
                      standIn.baseAddress());
    SearchInputController *controller = SearchInputController::of(form);
    ASSERT_NE(controller, nullptr);
    controller->refreshSettings();

    QStringList searched;
    controller->hooks().findAndFocus = [&](const QString &text, bool) {
        searched.append(text);
        return text == u"1000001" ? 0 : -1;
    };
    QLineEdit *edit = form.findChild<QLineEdit *>(QStringLiteral("EditID1"));
    ASSERT_NE(edit, nullptr);

    // A product key typed in lower case: one request, once the key is complete.
    QTest::keyClicks(edit, QStringLiteral("7k3m9pqx2td"));
    EXPECT_EQ(edit->text(), u"1000001");
    ASSERT_EQ(standIn.requests().size(), 1);
    EXPECT_EQ(standIn.requests()[0].path(),
              "/spc/de_de/spare-parts-catalogue-backend/v1/partsLegacyXml");
    EXPECT_EQ(standIn.requests()[0].header("User-Agent"), form.context().UserAgentString.toUtf8());
    EXPECT_EQ(searched.last(), u"1000001");

    // An order id waits for Return, then the next Return searches its part number.
    edit->clear();
    searched.clear();
    QTest::keyClicks(edit, QStringLiteral("c4711"));
    EXPECT_TRUE(form.context().IsOrderIDInput);
    EXPECT_EQ(searched, QStringList{QStringLiteral("C")});
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(edit->text(), u"1000001");
    EXPECT_EQ(standIn.requests().last().query(QStringLiteral("orderId")), u"C4711");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(searched.last(), u"1000001");
    EXPECT_FALSE(form.context().IsOrderIDInput);

    form.context().DontReactOnClipboardOnce = false;
    QTest::keyClick(edit, Qt::Key_Control);
    EXPECT_TRUE(form.context().DontReactOnClipboardOnce);

    store.DeleteValue(QString::fromLatin1(WebServiceSettings::kServiceBaseAddress));
}
} // namespace
