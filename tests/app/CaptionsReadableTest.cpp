// At the smallest size the main window can be stored at, every caption and column title of the
// main window and the parts-list window can still be read whole.
#include "app/MainForm.h"
#include "app/ProgramWindows.h"
#include "partslist/ui/window/PartListForm.h"
#include "productinfo/ExportOptions.h"
#include "shell/LanguageTable.h"
#include "shell/SettingsStore.h"
#include "ui_MainForm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGlyphRun>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {
// Whole captions that do not fit their control, as "name: text".
QStringList cutCaptions(QWidget *root)
{
    QStringList cut;
    for (QWidget *w : root->findChildren<QWidget *>()) {
        if (!w->isVisible() || w->width() <= 0)
            continue;
        const QFontMetrics fm(w->font());
        if (auto *b = qobject_cast<QAbstractButton *>(w)) {
            if (!b->text().isEmpty() && b->width() < b->minimumSizeHint().width())
                cut << w->objectName() + u": " + b->text();
        } else if (auto *c = qobject_cast<QComboBox *>(w)) {
            // The language box is meant narrow: it shows the language's letters, its opened list
            // the whole names (MainWindowRoad.LanguageBoxIsNarrowAndItsOpenedListShowsWholeNames).
            if (c->objectName() == u"LanguageCB")
                continue;
            if (c->count() && c->width() < c->minimumSizeHint().width())
                cut << w->objectName() + u": " + c->currentText();
        } else if (auto *h = qobject_cast<QHeaderView *>(w)) {
            for (int i = 0; i < h->count(); ++i) {
                if (h->isSectionHidden(i) || h->sectionSize(i) == 0)
                    continue;
                // The product list's mark column is a strip of at most 16 pixels under its star,
                // as designed (BrowseWindow.MarkColumnStaysANarrowStripAndKeepsItsWidth).
                if (i == 0 && w->parentWidget()->objectName() == u"ProductList")
                    continue;
                const QString title = h->model()->headerData(i, h->orientation()).toString();
                const int need = fm.horizontalAdvance(title) + 8;
                if (h->sectionSize(i) < need)
                    cut << w->parentWidget()->objectName() + u" column: " + title;
            }
        }
    }
    return cut;
}
} // namespace

TEST(CaptionsReadable, AtTheSmallestStoredSize)
{
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    {
        SettingsStore store(SettingsStore::defaultPath());
        store.WriteInteger(QStringLiteral("WindowWidth"), 1);
        store.WriteInteger(QStringLiteral("WindowHeight"), 1);
        store.WriteDate(QStringLiteral("LastUpdateChecked"),
                        SettingsDates::fromDate(QDate::currentDate()));
    }
    TMainForm form;
    windows().MainForm = &form;
    windows().PartListForm = new TPartListForm;
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.resize(1, 1);
    QTest::qWait(50);
    EXPECT_EQ(cutCaptions(&form).join(u'\n').toStdString(), "")
        << form.width() << "x" << form.height();
    TPartListForm *list = windows().PartListForm;
    ASSERT_TRUE(list);
    list->show();
    list->resize(1, 1);
    QTest::qWait(50);
    EXPECT_EQ(cutCaptions(list).join(u'\n').toStdString(), "");
    delete list;
    windows().PartListForm = nullptr;
    windows().MainForm = nullptr;
    qunsetenv("XDG_CONFIG_HOME");
}

// The signs and language names the captions carry need fonts beyond the default Latin one
// (scripts/install-deps installs them): without them they draw as empty boxes.
TEST(CaptionsReadable, SignsAndLanguageNamesHaveGlyphs)
{
    QStringList texts = {
        QString::fromUcs4(U"Shipping date  \U0001F4B2DE 100300  "), // delivery date with a customer
        QString::fromUcs4(U"CAD:  DSNU-32 \U0001F504\uFE0F DSNU-50"), // CAD comparison entries
        QStringLiteral("\u2398 Copy"),                                // copy button
        QStringLiteral("\u2716 1234 - A\n\u2714 5678 - B"),           // configuration check
    };
    for (int i = 0; i < ExportOptions::LanguageCount; ++i)
        texts << ExportOptions::languageEntry(i).trimmed();
    texts << LanguageTable::embedded()->names(); // the language box, Thai and Persian included
    QStringList missing;
    for (const QString &text : texts) {
        for (const char32_t c : text.toUcs4()) {
            if (QChar::isSpace(c) || c == 0xFE0F) // the emoji selector draws nothing of its own
                continue;
            // One sign at a time, so a missing one is named; the layout falls back to any
            // installed font as a caption does.
            QTextLayout layout(QString::fromUcs4(&c, 1), QApplication::font());
            layout.beginLayout();
            layout.createLine();
            layout.endLayout();
            bool drawn = false;
            for (const QGlyphRun &run : layout.glyphRuns())
                for (const quint32 glyph : run.glyphIndexes())
                    drawn = drawn || glyph != 0;
            if (!drawn)
                missing
                    << QStringLiteral("U+%1 in \"%2\"")
                           .arg(QString::number(quint32(c), 16).toUpper().rightJustified(4, u'0'),
                                text);
        }
    }
    EXPECT_EQ(missing.join(u'\n').toStdString(), "");
}
