/*
 * Drives the export and copy-option dialogs with real clicks and key presses through QTest, and
 * checks both the widgets and the option objects the dialogs write into. Each test builds a dialog
 * and gives it captions or a run setup. It then acts as a user would and reads back the result
 * code that exec returns. closeWith queues the closing action on the event loop before exec
 * starts, so the action runs inside the modal loop. The options are read through references held
 * by the dialog, so changes made during one exec are still visible after it returns.
 */
#include "productinfo/ui/copy/ExportForms.h"

#include "productinfo/ui/ProductInfoWindows.h"
#include "ui_ExportForm.h"
#include "ui_ExportFormMulit.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {
// Builds one caption per export column: C0, C1 and so on, with index 9 left empty; the test
// expects that list entry to be disabled.
std::array<QString, ExportOptions::ColumnCount> captions()
{
    std::array<QString, ExportOptions::ColumnCount> c;
    for (int i = 0; i < ExportOptions::ColumnCount; ++i)
        c[std::size_t(i)] = i == 9 ? QString() : QStringLiteral("C%1").arg(i);
    return c;
}

// Clicks `xFromRight` pixels left of the item's right edge, on its vertical centre, so the click
// lands on the entry's text, which the toggling checks below rely on.
void clickItem(QListWidget *list, int row, int xFromRight = 10)
{
    const QRect r = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      QPoint(r.right() - xFromRight, r.center().y()));
}

// Closes the next modal dialog the way the user would.
int closeWith(QDialog &d, std::function<void()> action)
{
    // A zero-time single shot fires only once control is back in the event loop that exec starts,
    // so the action runs while the dialog is modal; with `d` as its context, the shot is dropped
    // if the dialog goes first.
    QTimer::singleShot(0, &d, std::move(action));
    return d.exec();
}
} // namespace

TEST(ExportForm, ListsButtonsAndResults)
{
    TExportForm form;
    ExportOptions &o = form.options();
    o.setColumnCaptions(captions());
    std::array<QString, ExportOptions::LinkKindCount> links;
    for (int k = 0; k < ExportOptions::LinkKindCount; ++k)
        links[std::size_t(k)] = QStringLiteral("Link %1").arg(k);
    form.setLinkCaptions(links);
    form.show();
    Ui::ExportForm &u = form.ui();

    // The column list must hold 20 entries, and nothing is selected yet, so Up starts disabled.
    EXPECT_EQ(u.CBExport->count(), 20);
    EXPECT_FALSE(u.ButtonUp->isEnabled());
    EXPECT_FALSE(u.CBExport->item(9)->flags() & Qt::ItemIsEnabled);
    EXPECT_FALSE(u.AddLinkLanguage1->isEnabled());
    // The language text is matched exactly, including its trailing tab.
    EXPECT_EQ(u.AddLinkLanguage2->currentText(), QStringLiteral(u"FR \u2013 Fran\u00E7ais\t"));
    EXPECT_EQ(u.LB_LangPortal->item(6)->text(), u"fr_fr");

    // A click on the text of a link entry toggles it; on a column entry it only selects.
    clickItem(u.CBExportLinks, 3);
    EXPECT_TRUE(o.links[3]);
    EXPECT_EQ(u.CBExportLinks->item(3)->checkState(), Qt::Checked);
    // Clicking column entry 4 selects it, enables Up and shows it as checked in the options; two
    // Up clicks then move it from row 4 to row 2, so slot 2 holds number 4 and text C4, and the
    // selection follows it.
    clickItem(u.CBExport, 4);
    EXPECT_TRUE(u.ButtonUp->isEnabled());
    EXPECT_TRUE(o.columns()[4].checked);
    QTest::mouseClick(u.ButtonUp, Qt::LeftButton);
    QTest::mouseClick(u.ButtonUp, Qt::LeftButton);
    EXPECT_EQ(o.columns()[2].number, 4);
    EXPECT_EQ(u.CBExport->currentRow(), 2);
    EXPECT_EQ(u.CBExport->item(2)->text(), u"C4");

    // The paired feature boxes, the colour samples, the language rows.
    u.CB_QuickData->click();
    // The two quick-data boxes exclude each other: after both clicks, only the single-cell one is
    // set, in the widget and in the options.
    u.CB_QuickData_SingleCell->click();
    EXPECT_FALSE(o.CB_QuickData);
    EXPECT_FALSE(u.CB_QuickData->isChecked());
    // A click on the colour-sample label sets the colour-codes option, as a click on its box
    // would.
    QTest::mouseClick(u.Label13, Qt::LeftButton);
    EXPECT_TRUE(o.CB_ColourCodes);
    // The first extra-language combo is enabled only after its box is checked; the chosen index 22
    // goes straight into languageIndex[0].
    u.CBAddLinkLanguage1->click();
    EXPECT_TRUE(u.AddLinkLanguage1->isEnabled());
    u.AddLinkLanguage1->setCurrentIndex(22);
    EXPECT_EQ(o.languageIndex[0], 22);

    // Select all, without the handlers of the boxes it sets.
    u.CheckBoxAllChecked->click();
    // Both paired boxes end up set, which their own handlers would not allow, and the caption-less
    // entry 9 is checked too.
    EXPECT_TRUE(o.CB_QuickData && o.CB_QuickData_SingleCell);
    EXPECT_TRUE(u.CB_QuickData->isChecked() && u.CB_QuickData_SingleCell->isChecked());
    EXPECT_EQ(u.CBExport->item(9)->checkState(), Qt::Checked);
    // Link 5 was set by select all, so this click clears it, and with it the select-all box.
    clickItem(u.CBExportLinks, 5);
    EXPECT_FALSE(u.CheckBoxAllChecked->isChecked());

    // Results: the buttons and the close box; changes stay either way.
    EXPECT_EQ(closeWith(form, [&] { u.ButtonWord->click(); }), mrWord);
    EXPECT_EQ(closeWith(form, [&] { u.ButtonOutlook->click(); }), mrOutlook);
    EXPECT_EQ(closeWith(form, [&] { form.close(); }), mrCancel);
    // The language chosen earlier survives the cancelled run.
    EXPECT_EQ(o.languageIndex[0], 22);
}

TEST(ExportFormMulit, ForcedOptionsStayForTheRun)
{
    TExportFormMulit dialog;
    Ui::ExportFormMulit &u = dialog.ui();
    CopyOptions stored;
    stored.CB_QuickData = true;
    stored.CB_Type = false;
    // The stored choices ask for quick data and no type.
    dialog.setOptions(stored);

    TExportFormMulit::RunSetup many;
    many.selectedRows = 101;
    many.addInfoShown[0] = true;
    many.addInfoCaptions[0] = QStringLiteral("Price");
    // With 101 rows selected, quick data is forced off and greyed for this run, while options()
    // keeps the stored true; only the first extra-info box is shown, titled with its caption.
    dialog.prepare(many);
    EXPECT_FALSE(u.CB_QuickData->isEnabled());
    EXPECT_FALSE(u.CB_QuickData->isChecked());
    EXPECT_FALSE(dialog.runOptions().CB_QuickData);
    EXPECT_TRUE(dialog.options().CB_QuickData); // the user's choice is kept
    EXPECT_FALSE(u.CB_AddInfo2Mulit->isVisibleTo(&dialog));
    EXPECT_EQ(u.CB_AddInfo1Mulit->text(), u"Price");

    TExportFormMulit::RunSetup single;
    single.selectedRows = 1;
    single.singleProduct = true;
    // A single product forces the type box on and greys it, and hides the star box; runOptions
    // reports the forced value, options the stored false.
    dialog.prepare(single);
    EXPECT_TRUE(u.CB_Type->isChecked());
    EXPECT_FALSE(u.CB_Type->isEnabled());
    EXPECT_FALSE(u.CB_Star->isVisibleTo(&dialog));
    EXPECT_TRUE(dialog.runOptions().CB_Type);
    EXPECT_FALSE(dialog.options().CB_Type);

    // Esc is the cancel result; the colour samples toggle their box.
    EXPECT_EQ(closeWith(dialog, [&] { QTest::keyClick(&dialog, Qt::Key_Escape); }), mrCancel);
    // A default setup is prepared before the next exec, and then the colour label is clicked.
    dialog.prepare(TExportFormMulit::RunSetup{});
    QTest::mouseClick(u.LabelRed, Qt::LeftButton);
    EXPECT_TRUE(dialog.options().CB_ColourCodes);
    EXPECT_EQ(closeWith(dialog, [&] { u.ButtonOK->click(); }), mrOk);
}

// The copy options and drill-template dialogs make their controls and pictures when first opened,
// not with the main window; opened for a first run, they show them all, with the stored choices
// and the run's captions and forced boxes.
TEST(ExportFormMulit, OpenedFirstItShowsItsControlsAndTheStoredChoices)
{
    TExportFormMulit copyOptions;
    CopyOptions stored;
    stored.CB_QuickData = true;
    stored.CB_Doku = false;
    stored.CB_Type = false;
    copyOptions.setOptions(stored);
    TExportFormMulit::RunSetup single;
    single.selectedRows = 1;
    single.singleProduct = true;
    single.copyCaption = QStringLiteral("Kopieren");
    single.typeCaption = QStringLiteral("Typ");
    copyOptions.prepare(single);
    // The checks run inside exec, so the dialog is on screen; isVisible, unlike isVisibleTo, needs
    // that.
    EXPECT_EQ(closeWith(copyOptions,
                        [&] {
                            Ui::ExportFormMulit &u = copyOptions.ui();
                            EXPECT_EQ(copyOptions.windowTitle(), u"Kopieren");
                            EXPECT_TRUE(u.ButtonOK->isVisible());
                            EXPECT_EQ(u.ButtonOK->text(), u"Kopieren");
                            EXPECT_TRUE(u.CB_QuickData->isVisible());
                            EXPECT_TRUE(u.CB_QuickData->isChecked());
                            EXPECT_FALSE(u.CB_Doku->isChecked());
                            // The single product's type is forced: checked, greyed.
                            EXPECT_EQ(u.CB_Type->text(), u"Typ");
                            EXPECT_TRUE(u.CB_Type->isChecked());
                            EXPECT_FALSE(u.CB_Type->isEnabled());
                            EXPECT_FALSE(u.CB_Star->isVisible());
                            // The dialog opens at no less than 420 by 420 pixels.
                            EXPECT_GE(copyOptions.width(), 420);
                            EXPECT_GE(copyOptions.height(), 420);
                            QTest::keyClick(&copyOptions, Qt::Key_Escape);
                        }),
              mrCancel);
    EXPECT_FALSE(copyOptions.options().CB_Type); // the forced box is not the stored choice

    // Opened without any setup, each picture must be shown with a loaded pixmap, and a click on a
    // picture checks its box.
    TDrillTempForm drillTemplate;
    EXPECT_EQ(closeWith(drillTemplate,
                        [&] {
                            for (QLabel *picture : {drillTemplate.Image1, drillTemplate.Image2}) {
                                EXPECT_TRUE(picture->isVisible());
                                EXPECT_FALSE(picture->pixmap().isNull());
                            }
                            QTest::mouseClick(drillTemplate.Image1, Qt::LeftButton);
                            EXPECT_TRUE(drillTemplate.CBDrillTemplate->isChecked());
                            QTest::mouseClick(drillTemplate.Image2, Qt::LeftButton);
                            EXPECT_TRUE(drillTemplate.CBFullCAD->isChecked());
                            // reject ends exec with QDialog::Rejected instead of one of the mr
                            // values.
                            drillTemplate.reject();
                        }),
              int(QDialog::Rejected));
}
