#include "DetailMainWindow.h"

#include "productinfo/ui/CopyPreviewController.h"
#include "productinfo/ui/PicturePanels.h"
#include "productinfo/ui/TopFeaturesController.h"

#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QSignalSpy>

namespace {

TEST(CopyPreview, CaptionsShowAmpersandsAndStayShort)
{
    QMenu menu;
    EXPECT_EQ(CopyPreviewController::menuCaption("Copy: 'A & B\t12'", menu),
              QStringLiteral("Copy: 'A && B  12'"));
    const QString longText = QString(3000, u'x');
    const QString shown = CopyPreviewController::menuCaption(longText, menu);
    EXPECT_LT(shown.size(), 400);
    EXPECT_TRUE(shown.contains(QChar(0x2026)));
}

class MainWindowCopyPreview : public DetailMainWindow {
protected:
    QMenu *open(const char *name)
    {
        auto *menu = main->findChild<QMenu *>(QString::fromLatin1(name));
        if (menu)
            Q_EMIT menu->aboutToShow();
        return menu;
    }
    static QAction *item(QMenu *menu, const char *name)
    {
        return menu->findChild<QAction *>(QString::fromLatin1(name));
    }
    QString hint()
    {
        return main->findChild<QAbstractButton *>(QStringLiteral("BtnCopyAll"))->toolTip();
    }
    // What a triggered item put on the clipboard, as a caption shows it.
    static QString copied()
    {
        QString t = QGuiApplication::clipboard()->text();
        while (t.endsWith(u'\n') || t.endsWith(u'\r'))
            t.chop(1);
        return t.replace(u'\t', QStringLiteral("  "));
    }
};

TEST_F(MainWindowCopyPreview, EachItemShowsWhatItCopies)
{
    const TListData row = shown();
    for (const char *menuName : {"PopupMenuCopyPartNo", "PopupMenuCopyTypeCode",
                                 "PopupMenuCopyDescription"}) {
        QMenu *menu = open(menuName);
        ASSERT_NE(menu, nullptr) << menuName;
        int checked = 0;
        for (QAction *a : menu->actions()) {
            if (a->objectName().isEmpty() || !a->isVisible())
                continue;
            a->trigger();
            EXPECT_EQ(a->text(), QString(hint() + u": '" + copied() + u'\'').replace(u'&', "&&"))
                << qPrintable(a->objectName());
            ++checked;
        }
        EXPECT_GE(checked, 2) << menuName;
    }
    EXPECT_EQ(item(open("PopupMenuCopyPartNo"), "CopyPartNoToClipboard")->text(),
              hint() + u": '" + row.PARTNO_ + u'\'');
    // A product without the cross-reference list has no "Show ... Product" items.
    EXPECT_FALSE(item(open("PopupMenuCopyDescription"), "CopyDIZ2")->isVisible());
}

TEST_F(MainWindowCopyPreview, QuickDataSheetItemsFollowItsRows)
{
    QMenu *menu = open("PopupMenuCopyQuickDataSheet");
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(item(menu, "CopyQuickDataSheet1")->isVisible()); // nothing filled yet

    const TListData row = shown();
    standIn.data().topFeatures.insert(row.PARTNO_, {{"Size", "32"}, {"Port", "G1/8 & more"}});
    QSignalSpy filled(TopFeaturesController::of(*main),
                      &TopFeaturesController::quickDataSheetFilled);
    PicturePanels::find(main.get())->refillQuickDataSheet(row);
    ASSERT_TRUE(filled.wait(5000));
    menu = open("PopupMenuCopyQuickDataSheet");
    EXPECT_EQ(item(menu, "CopyQuickDataSheet2")->text(),
              hint() + u" 2: 'Port : G1/8 && more'");
    EXPECT_FALSE(item(menu, "CopyQuickDataSheet3")->isVisible());
    EXPECT_TRUE(item(menu, "CopyQuickDataSheetAll")->isVisible());
    EXPECT_EQ(item(menu, "CopyQuickDataSheetAll")->text(), hint() + u" 1..2");
    item(menu, "CopyQuickDataSheet2")->trigger();
    EXPECT_EQ(copied(), QStringLiteral("Port : G1/8 & more"));
}

} // namespace
