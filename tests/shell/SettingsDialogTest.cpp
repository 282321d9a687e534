/*
 * Checks the TSettings dialog three ways: which group boxes fitTo leaves visible for each mode,
 * how its checkboxes and range buttons change other widgets once it is shown, and how showValues
 * and applyValues carry values between the widgets and an Options object plus StoredCredentials
 * backed by an in-memory credential store.
 */
#include "foundation/CredentialStore.h"
#include "shell/Options.h"
#include "shell/StoredCredentials.h"
#include "shell/ui/ShellWindows.h"
#include "ui_Settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

TEST(SettingsDialog, StaffPartsAndShopLinkFollowTheMode)
{
    TSettings dlg;
    struct Case {
        bool staff, zep, basketHidden, shopLink;
    };
    // In these cases the shop-link box appears exactly when staff and zep agree, while both staff
    // widgets follow staff alone.
    for (const Case &c : {Case{true, true, false, true}, Case{false, true, false, false},
                          Case{false, false, false, true}, Case{true, false, true, false}}) {
        dlg.fitTo(c.staff, c.zep, c.basketHidden);
        // isVisible is true only for a shown window, so each case shows the dialog and hides it
        // again before the next fitTo.
        dlg.show();
        EXPECT_EQ(dlg.ui->GroupBoxSAPConnection->isVisible(), c.staff);
        EXPECT_EQ(dlg.ui->UseSAPConnection->isVisible(), c.staff);
        EXPECT_EQ(dlg.ui->GroupBox_ShopLink->isVisible(), c.shopLink);
        dlg.hide();
    }
}

TEST(SettingsDialog, ShowAndCloseHandling)
{
    TSettings dlg;
    dlg.fitTo(true, false, false);
    dlg.ui->UseSAPConnection->setChecked(false);
    dlg.show();
    EXPECT_FALSE(dlg.ui->EditSAPLanguage->isVisible());
    EXPECT_FALSE(dlg.LanguageCB_Settings->isEnabled());
    // Clicking turns the connection on, which brings up the wait-until-return field.
    dlg.ui->UseSAPConnection->click();
    EXPECT_TRUE(dlg.ui->EditWaitUntilReturn->isVisible());
    // The language combo stays disabled until the overwrite box is checked.
    dlg.OverwriteLanguage->setChecked(true);
    EXPECT_TRUE(dlg.LanguageCB_Settings->isEnabled());
    // Pressing the range already checked still shows the restart hint.
    ASSERT_TRUE(dlg.ui->EU->isChecked());
    EXPECT_FALSE(dlg.ui->LabelHint->isVisible());
    QTest::mousePress(dlg.ui->EU, Qt::LeftButton);
    EXPECT_TRUE(dlg.ui->LabelHint->isVisible());
    // In this staff-mode setup the limited-range button stays hidden.
    EXPECT_FALSE(dlg.ui->RBLimited->isVisible());
}

TEST(SettingsDialog, ValuesGoThroughTheOptions)
{
    MemoryCredentialStore keyring;
    StoredCredentials credentials(keyring, {}, false);
    credentials.olsUser = QStringLiteral("shopper");
    Options options({.staffMode = true});
    options.setLimitedList(true);
    options.setPartsListPlacement(QStringLiteral("PL_RIGHT"));
    TSettings dlg;
    for (int i = 0; i < 65; ++i)
        dlg.LanguageCB_Settings->addItem(QString::number(i));
    // showValues fills the widgets from the options and credentials, and the password field stays
    // masked.
    dlg.showValues(options, credentials);
    EXPECT_TRUE(dlg.ui->RBLimited->isChecked());
    EXPECT_TRUE(dlg.ui->PL_RIGHT->isChecked());
    EXPECT_TRUE(dlg.ui->CheckBoxOutdatedProducts->isChecked()); // the staff-mode default
    EXPECT_EQ(dlg.ui->EditUser->text(), u"shopper");
    EXPECT_EQ(dlg.ui->EditPass->echoMode(), QLineEdit::Password);

    // Applied unchanged: the limited list keeps the user's range.
    dlg.applyValues(options, credentials);
    EXPECT_EQ(options.range(), Options::Range::Limited);

    dlg.ui->US->setChecked(true);
    // Index 2 of the browser combo reads back as Browser::Chrome.
    dlg.ui->CBBrowser->setCurrentIndex(2);
    dlg.ui->SpinEditMaxHistoryItems->setValue(25);
    // Choosing RB_QDR turns the UseOLS flag off, and clearing the user field empties olsUser.
    dlg.ui->RB_QDR->setChecked(true);
    dlg.ui->PL_NONE->setChecked(true);
    dlg.ui->EditUser->clear();
    dlg.applyValues(options, credentials);
    EXPECT_EQ(options.range(), Options::Range::US);
    EXPECT_EQ(options.browser(), Browser::Chrome);
    EXPECT_EQ(options.integer(u"MaxHistoryItems"), 25);
    EXPECT_FALSE(options.flag(u"UseOLS"));
    EXPECT_EQ(options.partsListPlacement(), u"PL_NONE");
    EXPECT_TRUE(credentials.olsUser.isEmpty());

    // The first call shows the keyring hint, and a second identical call hides it again.
    dlg.setKeyringUnavailable(true);
    EXPECT_FALSE(dlg.ui->LabelKeyringHint->isHidden());
    dlg.setKeyringUnavailable(true); // said once
    EXPECT_TRUE(dlg.ui->LabelKeyringHint->isHidden());
}
