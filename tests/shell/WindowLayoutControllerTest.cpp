/*
 * Drives the window layout controller through its zoom buttons, settings round trip and two static
 * option handlers. The zoom tests trace each step against the bounds and count every zoomChanged
 * emission. The option tests check which windows and tool buttons follow a flag or style change.
 */
#include "shell/ui/WindowLayoutController.h"

#include "shell/SettingsStore.h"

#include <QAction>
#include <QLabel>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

TEST(WindowLayoutController, ZoomButtonsStepAndClamp)
{
    QWidget bar;
    WindowLayoutController layout(&bar);
    // The spy grows only when the zoom really moves, so clicks past a bound add nothing to it.
    QSignalSpy zoomed(&layout, &WindowLayoutController::zoomChanged);
    EXPECT_EQ(layout.zoom(), 12);
    layout.ButtonZoomPlus->click();
    layout.ButtonZoomPlus->click();
    EXPECT_EQ(layout.zoom(), 14);
    EXPECT_EQ(layout.LabelZoom->text(), u"116%");
    // From 14, twenty steps down reach the lower bound 6 after eight changes; the other twelve
    // clicks emit nothing.
    for (int i = 0; i < 20; ++i)
        layout.ButtonZoomMinus->click();
    EXPECT_EQ(layout.zoom(), 6);
    EXPECT_EQ(layout.LabelZoom->text(), u"50%");
    // From 6 the upper bound 18 comes after twelve changes, which gives the 2 + 8 + 12 emissions
    // checked below.
    for (int i = 0; i < 20; ++i)
        layout.ButtonZoomPlus->click();
    EXPECT_EQ(layout.zoom(), 18);
    EXPECT_EQ(zoomed.size(), 2 + 8 + 12);
    EXPECT_EQ(zoomed.last().at(0).toInt(), 18);

    QTemporaryDir tmp;
    SettingsStore store(tmp.filePath(QStringLiteral("s.conf")));
    layout.writeSettings(store);
    EXPECT_EQ(store.ReadInteger(QStringLiteral("ZoomFactor"), 0), 18);
    store.WriteInteger(QStringLiteral("ZoomFactor"), 99); // hand-edited: clamped
    layout.readSettings(store);
    EXPECT_EQ(layout.zoom(), 18);
    EXPECT_EQ(zoomed.size(), 23); // applied once more, for the lists' first sizes
    // 8 lies inside the range, so it is taken as stored.
    store.WriteInteger(QStringLiteral("ZoomFactor"), 8);
    layout.readSettings(store);
    EXPECT_EQ(layout.zoom(), 8);
}

TEST(WindowLayoutController, StayOnTopAndButtonsWithText)
{
    QWidget main;
    QWidget partsList;
    main.show();
    // Changing window flags hides a shown widget; the main one was visible before and comes back,
    // while the never-shown parts list stays hidden.
    WindowLayoutController::CheckBoxStayOnTopClick(true, {&main, &partsList});
    EXPECT_TRUE(main.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(partsList.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(main.isVisible()); // shown again after the flag change
    EXPECT_FALSE(partsList.isVisible());
    // The list may hold a null pointer; the call still clears the flag on the real windows.
    WindowLayoutController::CheckBoxStayOnTopClick(false, {&main, &partsList, nullptr});
    EXPECT_FALSE(main.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(partsList.windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    QToolBar bar;
    QAction *copy =
        bar.addAction(QIcon::fromTheme(QStringLiteral("edit-copy")), QStringLiteral("Copy"));
    // A button added as a widget rather than made by the bar for an action, so its style is
    // checked on its own.
    auto *own = new QToolButton(&bar);
    own->setIcon(QIcon(QPixmap(16, 16)));
    bar.addWidget(own);
    // Plain actions standing for the menu items that mirror the option; they are checked and
    // unchecked with it.
    QAction item1, item2;
    WindowLayoutController::CheckBoxButtonsWithTextClick(true, {&bar}, {&item1, &item2});
    EXPECT_EQ(bar.toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_EQ(own->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_TRUE(item1.isChecked() && item2.isChecked());
    WindowLayoutController::CheckBoxButtonsWithTextClick(false, {&bar}, {&item1, &item2});
    EXPECT_EQ(bar.toolButtonStyle(), Qt::ToolButtonIconOnly);
    EXPECT_EQ(own->toolButtonStyle(), Qt::ToolButtonIconOnly);
    EXPECT_FALSE(item1.isChecked() || item2.isChecked());
    EXPECT_EQ(copy->text(), u"Copy"); // the caption itself stays for the hint and the menu
}
