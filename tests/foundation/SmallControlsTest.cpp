/*
 * Drives small widgets and helpers through real Qt events and checks the result: non-blocking
 * message boxes, link labels that open files through a Launcher whose opener only records, popup
 * menus shown as list windows, an in-place cell editor, owner-drawn combo boxes, the local name of
 * the Ctrl key, a flow layout, name-based visibility rules and a name index, a tree view that
 * scrolls rows without moving its columns, and a word-wrapping label's heights. Where there is a
 * plain Qt counterpart, the control under test is compared with it under the same steps. Deferred
 * deletes are flushed by hand wherever a test checks that a window freed itself.
 */
#include "foundation/Launcher.h"
#include "foundation/ShortCutText.h"
#include "foundation/ui/NamedControls.h"
#include "foundation/ui/UserPrompts.h"
#include "foundation/ui/controls/EditableListView.h"
#include "foundation/ui/controls/FlowLayout.h"
#include "foundation/ui/controls/LnkLabel.h"
#include "foundation/ui/controls/OwnerDrawComboBox.h"
#include "foundation/ui/controls/PopupForm.h"
#include "foundation/ui/controls/PopupMenu.h"
#include "foundation/ui/controls/SteadyColumnsTreeView.h"
#include "foundation/ui/controls/WrappedLabel.h"
#include "support/OpenRecorder.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTranslator>

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

// A notice returns at once and leaves a box over the window that the user reads while working on;
// closing the box frees it. Its text is shown as written, never as markup.
TEST(DesktopPrompts, NoticeDoesNotBlockAndGoesWhenClosed)
{
    // Both modalities must return at once and leave the box showing.
    for (Qt::WindowModality modality : {Qt::NonModal, Qt::WindowModal}) {
        QWidget window;
        window.show();
        DesktopPrompts prompts(&window);
        prompts.notice(QMessageBox::Question, QStringLiteral("Confirmation"),
                       QStringLiteral("<b>C:/data/file.txt</b>"), QStringLiteral("SomeNotice"),
                       QMessageBox::Ok | QMessageBox::Cancel, modality);
        // The box is found by the object name passed in, as a child of the window.
        QPointer<QMessageBox> box = window.findChild<QMessageBox *>(QStringLiteral("SomeNotice"));
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isVisible());
        EXPECT_EQ(box->windowModality(), modality);
        EXPECT_EQ(box->icon(), QMessageBox::Question);
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Confirmation"));
        // The markup stays literal because the format is forced to plain text.
        EXPECT_EQ(box->text(), QStringLiteral("<b>C:/data/file.txt</b>"));
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        EXPECT_EQ(box->standardButtons(), QMessageBox::Ok | QMessageBox::Cancel);
        box->close();
        // qWait(0) lets the close be handled; sending the posted DeferredDelete events runs the
        // box's deleteLater, after which the QPointer reads null.
        QTest::qWait(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(box.isNull());
    }
}

TEST(LnkLabel, HoverLookAndClick)
{
    // An empty manual.pdf in a temporary folder gives the link an existing target; OpenRecorder
    // stores the URLs it is asked to open instead of opening them.
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("manual.pdf")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    auto recorder = std::make_shared<OpenRecorder>();
    Launcher launcher(recorder, BrowserLocator({dir.path()}));
    // The exe folder ends in a slash and the link adds another, yet ResolvePath below returns a
    // single-slash path, so resolution must join them cleanly.
    launcher.setExeDir(dir.path() + u'/');

    TLnkLabel label(QStringLiteral("Manual"));
    label.setLauncher(&launcher);
    label.resize(100, 20);
    // At rest the label is blue with a pointing hand; entering turns it red and underlined, and
    // leaving removes the underline.
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_EQ(label.cursor().shape(), Qt::PointingHandCursor);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&label, &enter);
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_TRUE(label.font().underline());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&label, &leave);
    EXPECT_FALSE(label.font().underline());

    int clicks = 0;
    QObject::connect(&label, &TLnkLabel::clicked, [&] { ++clicks; });
    QTest::mouseClick(&label, Qt::LeftButton); // no link: only the handler runs
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(recorder->opened.empty());

    label.setLink(QStringLiteral("%EXEDIR%/manual.pdf"));
    EXPECT_EQ(label.ResolvePath(), dir.filePath(QStringLiteral("manual.pdf")));
    QTest::mouseClick(&label, Qt::LeftButton);
    ASSERT_EQ(recorder->opened.size(), 1u);
    EXPECT_EQ(recorder->opened[0], QUrl::fromLocalFile(dir.filePath(QStringLiteral("manual.pdf"))));
    // A click with a link runs the clicked handler and opens the resolved file as a local-file
    // URL.
    EXPECT_EQ(clicks, 2);

    TLnkLabel *seen = nullptr;
    // An opener set on the label replaces the launcher: Execute hands it the label and nothing
    // more is recorded.
    label.setOpener([&](TLnkLabel *l) { seen = l; });
    label.Execute();
    EXPECT_EQ(seen, &label);
    EXPECT_EQ(recorder->opened.size(), 1u);
}

TEST(PopupMenu, ListWindowSizeAndChoice)
{
    QWidget owner;
    TPopupMenu menu(&owner);
    // In custom mode with a popup count of 30, the 40 entries go into a list window 30 rows high
    // plus 4 pixels.
    menu.setPopupMode(TPopupMenu::pmCustom);
    menu.setPopupCount(30);
    QString chosen;
    for (int i = 0; i < 40; ++i) {
        QAction *a = menu.addAction(QStringLiteral("Entry %1\tsecond").arg(i));
        QObject::connect(a, &QAction::triggered, [&chosen, i] { chosen = QString::number(i); });
    }
    QPointer<TPopupForm> form = menu.Popup(QPoint(10, 10));
    ASSERT_TRUE(form);
    const int scrollBar = form->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // More entries than rows means a scroll bar, so its extent is part of the width; the 10-entry
    // menu below has none and is kWidth + 4 wide.
    EXPECT_EQ(form->width(), TPopupForm::kWidth + scrollBar + 16 + 4);
    EXPECT_EQ(form->height(), 30 * form->rowHeight() + 4);
    EXPECT_EQ(form->listBox()->count(), 40);

    form->listBox()->setCurrentRow(7);
    // Return triggers the current row's action, here entry 7, and the form then deletes itself,
    // which the flushed DeferredDelete confirms.
    QTest::keyClick(form->listBox(), Qt::Key_Return);
    EXPECT_EQ(chosen, QStringLiteral("7"));
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());

    TPopupMenu small(&owner);
    small.setPopupMode(TPopupMenu::pmCustom);
    for (int i = 0; i < 10; ++i)
        small.addAction(QStringLiteral("x"));
    small.setPopupCount(30);
    QPointer<TPopupForm> narrow = small.Popup(QPoint(0, 0));
    EXPECT_EQ(narrow->width(), TPopupForm::kWidth + 4);
    chosen.clear();
    // Escape closes the list without triggering any action.
    QTest::keyClick(narrow->listBox(), Qt::Key_Escape);
    EXPECT_TRUE(chosen.isEmpty());
    EXPECT_FALSE(narrow && narrow->isVisible());
}

// Fifty rows of three columns, "r", "Pr" and "Tr"; the view has to be the active window for the
// keyboard and editor tests to reach it.
class ListViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int r = 0; r < 50; ++r)
            model.appendRow({new QStandardItem(QStringLiteral("%1").arg(r)),
                             new QStandardItem(QStringLiteral("P%1").arg(r)),
                             new QStandardItem(QStringLiteral("T%1").arg(r))});
        view.setModel(&model);
        view.resize(400, 200);
        view.show();
        QApplication::setActiveWindow(&view);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    }
    QPoint cellCentre(int row, int column)
    {
        return view.visualRect(model.index(row, column)).center();
    }

    QStandardItemModel model;
    TListView view;
};

TEST_F(ListViewTest, ReturnWritesEscDiscards)
{
    QString editedCaption;
    view.OnEdited = [&](const QModelIndex &, QString &caption) {
        editedCaption = caption;
        caption = QStringLiteral("edited");
    };
    // A middle click on a cell opens the editor holding that cell's text.
    QTest::mouseClick(view.viewport(), Qt::MiddleButton, {}, cellCentre(1, 2));
    ASSERT_TRUE(view.IsEditorVisible());
    EXPECT_EQ(view.editor()->text(), QStringLiteral("T1"));
    view.editor()->setText(QStringLiteral("T1-new"));
    // Return writes the edit into the cell and then calls OnEdited with the row's first-column
    // caption ("1"), which the handler may rewrite, here to "edited".
    QTest::keyClick(view.editor(), Qt::Key_Return);
    EXPECT_FALSE(view.IsEditorVisible());
    EXPECT_EQ(model.item(1, 2)->text(), QStringLiteral("T1-new"));
    EXPECT_EQ(editedCaption, QStringLiteral("1"));
    EXPECT_EQ(model.item(1, 0)->text(), QStringLiteral("edited"));

    view.EditCaptionAt(cellCentre(2, 1));
    view.editor()->setText(QStringLiteral("gone"));
    // Escape closes the editor and leaves the cell unchanged.
    QTest::keyClick(view.editor(), Qt::Key_Escape);
    EXPECT_FALSE(view.IsEditorVisible());
    EXPECT_EQ(model.item(2, 1)->text(), QStringLiteral("P2"));

    // OnEditing returning false vetoes the editor for that cell; a point to the right of the last
    // column opens nothing either.
    view.OnEditing = [](const QModelIndex &cell) { return cell.column() != 1; };
    view.EditCaptionAt(cellCentre(3, 1));
    EXPECT_FALSE(view.IsEditorVisible());
    view.EditCaptionAt(QPoint(view.horizontalHeader()->length() + 5, 5)); // beside the cells
    EXPECT_FALSE(view.IsEditorVisible());
}

TEST_F(ListViewTest, ScrollingClosesWithoutWritingAndForgetsThePosition)
{
    // A left click sets the cell and pressing Ctrl opens the editor there.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, cellCentre(0, 1));
    QTest::keyClick(&view, Qt::Key_Control, Qt::ControlModifier);
    ASSERT_TRUE(view.IsEditorVisible());
    view.editor()->setText(QStringLiteral("lost"));
    // Scrolling closes the editor without writing and resets the remembered position to (-1, -1),
    // so the next Ctrl press opens nothing.
    view.verticalScrollBar()->setValue(5);
    EXPECT_FALSE(view.IsEditorVisible());
    EXPECT_EQ(model.item(0, 1)->text(), QStringLiteral("P0"));
    EXPECT_EQ(view.cursorPos(), QPoint(-1, -1));
    QTest::keyClick(&view, Qt::Key_Control, Qt::ControlModifier);
    EXPECT_FALSE(view.IsEditorVisible());
}

TEST(OwnerDrawComboBox, HandlerDrawsFixedHeightEntries)
{
    TComboBox box;
    box.addItems({QStringLiteral("a"), QStringLiteral("b")});
    EXPECT_FALSE(box.isOwnerDrawn());
    int drawn = 0;
    // Setting a draw handler is what makes the box owner-drawn, and its entries then get a fixed
    // height of 22.
    box.setOnDrawItem(
        [&](QPainter *, const QStyleOptionViewItem &, const QModelIndex &) { ++drawn; });
    EXPECT_TRUE(box.isOwnerDrawn());
    QStyleOptionViewItem option;
    EXPECT_EQ(box.view()->itemDelegate()->sizeHint(option, box.model()->index(0, 0)).height(), 22);
    box.show();
    box.showPopup();
    // Grabbing the popup's view forces it to paint, which has to run the handler.
    box.view()->grab();
    EXPECT_GT(drawn, 0);
    box.hidePopup();
}

TEST(ShortCutText, LocalNameOfCtrl)
{
    const QKeySequence copy(Qt::CTRL | Qt::Key_C);
    // The locale picks the Ctrl name: "Strg" for de_DE, "Ctrl" for en_GB; a sequence without Ctrl
    // comes out the same either way.
    EXPECT_EQ(
        ShortCutText::ShortCutToText(copy, ShortCutText::ctrlKeyName(QStringLiteral("de_DE"))),
        QStringLiteral("Strg+C"));
    EXPECT_EQ(
        ShortCutText::ShortCutToText(copy, ShortCutText::ctrlKeyName(QStringLiteral("en_GB"))),
        QStringLiteral("Ctrl+C"));
    EXPECT_EQ(ShortCutText::ShortCutToText(QKeySequence(Qt::Key_Delete), QStringLiteral("Strg")),
              QStringLiteral("Del"));

    // Menus take the name from the installed translation.
    QTranslator *t = ShortCutText::installCtrlName(qApp, QStringLiteral("Strg"));
    EXPECT_EQ(copy.toString(QKeySequence::NativeText), QStringLiteral("Strg+C"));
    QCoreApplication::removeTranslator(t);
    delete t;
    EXPECT_EQ(copy.toString(QKeySequence::NativeText), QStringLiteral("Ctrl+C"));
}

// The keyboard layout names the key, whatever the locale or the interface language.
TEST(ShortCutText, CtrlNameFollowsTheKeyboardLayout)
{
    const QKeySequence copy(Qt::CTRL | Qt::Key_C);
    const struct {
        const char *layout, *shown;
    } cases[] = {{"de", "Strg+C"},
                 {"at", "Strg+C"},
                 {"de(nodeadkeys)", "Strg+C"},
                 {"ch", "Strg+C"},
                 {"ch(de_nodeadkeys)", "Strg+C"},
                 {"ch(fr)", "Ctrl+C"},
                 {"ch(fr_nodeadkeys)", "Ctrl+C"},
                 {"de_CH", "Strg+C"},
                 {"fr_CH", "Ctrl+C"},
                 {"us", "Ctrl+C"},
                 {"fr", "Ctrl+C"}};
    for (const auto &c : cases) {
        // The returned translator may be null, so it is removed and deleted only when present;
        // French Swiss layouts keep "Ctrl" while German Swiss ones give "Strg".
        QTranslator *t = ShortCutText::installLocalCtrlName(qApp, QString::fromLatin1(c.layout));
        EXPECT_EQ(copy.toString(QKeySequence::NativeText), QString::fromLatin1(c.shown))
            << c.layout;
        if (t) {
            QCoreApplication::removeTranslator(t);
            delete t;
        }
    }
}

} // namespace

// A row of buttons flows in the reading direction and wraps; a group with nothing shown in it
// leaves no gap.
TEST(FlowLayout, RowsFollowTheReadingDirection)
{
    struct Case {
        Qt::LayoutDirection direction;
        std::vector<QPoint> topLefts;
    };
    const Case cases[] = {
        {Qt::LeftToRight, {{0, 0}, {62, 0}, {0, 22}}},
        {Qt::RightToLeft, {{70, 0}, {8, 0}, {70, 22}}},
    };
    for (const Case &c : cases) {
        QWidget row;
        row.setLayoutDirection(c.direction);
        // With 60×20 widgets, the positions show 2 pixels between them: in 130 pixels two fit (60
        // + 2 + 60 = 122) and the third wraps to y = 20 + 2 = 22.
        auto *flow = new FlowLayout(&row, 2, 2);
        std::vector<QWidget *> buttons;
        for (int i = 0; i < 3; ++i) {
            auto *b = new QWidget(&row);
            b->setFixedSize(60, 20);
            flow->addWidget(b);
            buttons.push_back(b);
            // If the group with its only child hidden took space, the second button would not sit
            // at 62 or 8.
            if (i == 0) {
                // An empty group between the first two buttons.
                auto *group = new QWidget(&row);
                auto *inner = new QHBoxLayout(group);
                inner->setContentsMargins(0, 0, 0, 0);
                auto *hidden = new QWidget(group);
                hidden->setFixedSize(60, 20);
                inner->addWidget(hidden);
                hidden->hide();
                flow->addWidget(group);
            }
        }
        row.resize(130, 60);
        row.show();
        QApplication::processEvents();
        for (std::size_t i = 0; i < buttons.size(); ++i)
            EXPECT_EQ(buttons[i]->pos(), c.topLefts[i]) << c.direction << ' ' << i;
        // Two rows of 20 with 2 pixels between them need 42 pixels at width 130.
        EXPECT_EQ(flow->heightForWidth(130), 42);
    }
}

// Rules given together reach every control of their name, nested or not, widgets and menu
// entries alike, and name the ones that reach nothing, as rules given one by one do.
TEST(NamedControlsTest, RulesGivenTogetherActAsRulesGivenOneByOne)
{
    QWidget root;
    root.setObjectName(QStringLiteral("Root"));
    auto *inner = new QWidget(&root);
    auto *a1 = new QLabel(&root);
    auto *a2 = new QLabel(inner);
    auto *c = new QLabel(inner);
    auto *b = new QAction(inner);
    a1->setObjectName(QStringLiteral("A"));
    a2->setObjectName(QStringLiteral("A"));
    c->setObjectName(QStringLiteral("C"));
    b->setObjectName(QStringLiteral("B"));
    // Both A labels start hidden, and the root is never shown, so visibility is checked with
    // isVisibleTo.
    a1->hide();
    a2->hide();
    // The list of rules that matched nothing is shared state, so it is cleared before and after
    // the test.
    NamedControls::clearMissing();
    // A reaches both labels at any depth and B hides an action; C is set twice, and "Gone" matches
    // nothing and is reported with the root's name in front.
    NamedControls::setVisible(&root, {{QStringLiteral("A"), true},
                                      {QStringLiteral("B"), false},
                                      {QStringLiteral("C"), false},
                                      {QStringLiteral("Gone"), true},
                                      {QStringLiteral("C"), true}});
    EXPECT_TRUE(a1->isVisibleTo(&root));
    EXPECT_TRUE(a2->isVisibleTo(&root));
    EXPECT_FALSE(b->isVisible());
    EXPECT_TRUE(c->isVisibleTo(&root)); // the later rule for the same name wins
    EXPECT_EQ(NamedControls::missing(), QStringList{QStringLiteral("Root.Gone")});
    NamedControls::clearMissing();
}

// The index of a window's names answers each name with the control the search finds: the root's
// own children first, then each child's descendants in turn, the dialogs the window owns left out.
TEST(NamedControlsTest, IndexFindsWhatTheSearchFindsOutsideTheWindowsDialogs)
{
    QObject root;
    const auto make = [](QObject *parent, const char *name) {
        auto *o = new QObject(parent);
        o->setObjectName(QString::fromLatin1(name));
        return o;
    };
    QObject *p1 = make(&root, "P1");
    QObject *q1 = make(p1, "Q1");
    make(q1, "Y"); // deep under the first child: found before ...
    QObject *p2 = make(&root, "P2");
    make(p2, "Y");    // ... the second child's own
    make(p1, "X");    // under a child: found after ...
    make(&root, "X"); // ... the root's own, made later
    make(p2, "");
    // The index must give for each name what NamedControls::find gives; for the empty name it
    // gives null, even though an unnamed object exists.
    const NamedControls::NameIndex index(&root);
    for (const char *name : {"P1", "Q1", "P2", "X", "Y", "Gone", ""}) {
        const QString n = QString::fromLatin1(name);
        EXPECT_EQ(index.find(n), n.isEmpty() ? nullptr : NamedControls::find(&root, n)) << name;
    }
    // X is the root's own child, made after the one under P1; Y comes from P1's subtree, before
    // P2's own.
    EXPECT_EQ(index.find(QStringLiteral("X"))->parent(), &root);
    EXPECT_EQ(index.find(QStringLiteral("Y"))->parent(), q1);

    // A dialog the window owns is a window of its own: a control of the same name in it does not
    // stand in for the window's own, however deep that one lies, and its controls are found
    // through the dialog.
    QWidget window;
    auto *dialog = new QDialog(&window);
    auto *boxInDialog = new QCheckBox(dialog);
    boxInDialog->setObjectName(QStringLiteral("CB_PartNo"));
    // A dialog owned further down, by one of the window's widgets, is left out as well.
    auto *deepDialog = new QDialog(new QWidget(new QWidget(&window)));
    (new QCheckBox(deepDialog))->setObjectName(QStringLiteral("CB_Type"));
    // A menu is not a dialog, so its actions count as the window's own, even under a tool button
    // several levels down.
    auto *menu = new QMenu(new QToolButton(new QWidget(&window)));
    QAction *entry = menu->addAction(QStringLiteral("Part no."));
    entry->setObjectName(QStringLiteral("CB_PartNo"));
    auto *onlyInDialog = new QLabel(dialog);
    onlyInDialog->setObjectName(QStringLiteral("LabelStar"));
    QAction *typeEntry = menu->addAction(QStringLiteral("Type"));
    typeEntry->setObjectName(QStringLiteral("CB_Type"));
    const NamedControls::NameIndex windowIndex(&window);
    // The dialogs' check boxes share these names but do not stand in for the menu entries.
    EXPECT_EQ(NamedControls::find(&window, QStringLiteral("CB_PartNo")), entry);
    EXPECT_EQ(windowIndex.find(QStringLiteral("CB_PartNo")), entry);
    EXPECT_EQ(NamedControls::find(&window, QStringLiteral("CB_Type")), typeEntry);
    EXPECT_EQ(windowIndex.find(QStringLiteral("CB_Type")), typeEntry);
    // LabelStar exists only inside the dialog: searching the window finds nothing, searching the
    // dialog finds it.
    EXPECT_EQ(NamedControls::find(&window, QStringLiteral("LabelStar")), nullptr);
    EXPECT_EQ(windowIndex.find(QStringLiteral("LabelStar")), nullptr);
    EXPECT_EQ(NamedControls::find(dialog, QStringLiteral("LabelStar")), onlyInDialog);
}

// Bringing a row into view moves the rows as a tree view does and leaves the columns where the
// user scrolled them, without moving them at all in between.
TEST(SteadyColumnsTreeView, RowsComeIntoViewAndTheColumnsStay)
{
    QStandardItemModel model(300, 3);
    for (int r = 0; r < 300; ++r)
        for (int c = 0; c < 3; ++c)
            model.setItem(r, c,
                          new QStandardItem(QStringLiteral("row %1 column %2").arg(r).arg(c)));
    // Row 150 gets a child; after 40 rows are inserted at the top it is row 190, where the test
    // looks for it.
    model.item(150, 0)->appendRow(new QStandardItem(QStringLiteral("accessory")));
    const auto prepare = [&model](QTreeView &view) {
        view.setUniformRowHeights(true);
        view.setModel(&model);
        view.header()->setStretchLastSection(false);
        // Three 300-pixel columns in a 250-pixel view make the sideways bar matter; both views
        // start it at 170.
        for (int c = 0; c < 3; ++c)
            view.setColumnWidth(c, 300);
        view.resize(250, 200);
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
        view.horizontalScrollBar()->setValue(170);
    };
    // The plain QTreeView is the reference for every vertical position.
    TSteadyColumnsTreeView view;
    QTreeView plain;
    prepare(view);
    prepare(plain);
    ASSERT_EQ(view.verticalScrollMode(), QAbstractItemView::ScrollPerItem);
    // The spy counts every sideways move, so temporary moves show too, not only the end value.
    QSignalSpy sideways(view.horizontalScrollBar(), &QScrollBar::valueChanged);
    using H = QAbstractItemView::ScrollHint;
    const struct {
        int row;
        H hint;
    } cases[] = {
        {200, H::PositionAtCenter}, {201, H::PositionAtCenter}, {3, H::EnsureVisible},
        {299, H::EnsureVisible},    {297, H::EnsureVisible},    {290, H::PositionAtTop},
        {120, H::PositionAtBottom}, {1, H::PositionAtCenter},   {299, H::PositionAtCenter}};
    // Rooms of every height over two rows, as the row's place in the room depends on it.
    for (int height = 200; height < 240; ++height) {
        view.resize(250, height);
        plain.resize(250, height);
        for (const auto &c : cases) {
            view.scrollTo(model.index(c.row, 1), c.hint);
            plain.scrollTo(model.index(c.row, 1), c.hint);
            EXPECT_EQ(view.verticalScrollBar()->value(), plain.verticalScrollBar()->value())
                << c.row << " " << int(c.hint) << " " << height;
            EXPECT_EQ(view.horizontalScrollBar()->value(), 170) << c.row;
        }
    }
    // No case with an already laid-out row may move the columns, even briefly.
    EXPECT_EQ(sideways.count(), 0);
    // Rows just added above, not laid out yet, as after a search that changed the list.
    model.insertRows(0, 40);
    for (const int row : {230, 60}) {
        view.scrollTo(model.index(row, 1), H::PositionAtCenter);
        plain.scrollTo(model.index(row, 1), H::PositionAtCenter);
        EXPECT_EQ(view.verticalScrollBar()->value(), plain.verticalScrollBar()->value()) << row;
    }
    // A row under a closed parent: the parent opens, the columns stay.
    const QModelIndex accessory = model.index(0, 0, model.index(190, 0));
    // The closed parent is expanded and the rows end where the plain view puts them; the columns
    // end at 170.
    view.scrollTo(accessory, H::PositionAtCenter);
    plain.scrollTo(accessory, H::PositionAtCenter);
    EXPECT_TRUE(view.isExpanded(model.index(190, 0)));
    EXPECT_EQ(view.verticalScrollBar()->value(), plain.verticalScrollBar()->value());
    EXPECT_EQ(view.horizontalScrollBar()->value(), 170);
    // Open now, the accessory takes the quick way to the place the tree view gives it.
    view.scrollTo(model.index(5, 1), H::PositionAtTop);
    plain.scrollTo(model.index(5, 1), H::PositionAtTop);
    view.scrollTo(accessory, H::PositionAtBottom);
    plain.scrollTo(accessory, H::PositionAtBottom);
    EXPECT_EQ(view.verticalScrollBar()->value(), plain.verticalScrollBar()->value());
    EXPECT_EQ(sideways.count(), 2); // the closed parent's way only: moved and put back
}

// The wrapped label answers every height a plain label would, also after its text, font,
// margins or alignment changed between two questions at the same width.
TEST(WrappedLabel, HeightsAsAPlainLabelsThroughEveryChange)
{
    QWidget window;
    // Both labels are selectable and wrap words, so they differ only in the class under test.
    TWrappedLabel kept(&window);
    QLabel plain(&window);
    plain.setWordWrap(true);
    for (QLabel *l : {static_cast<QLabel *>(&kept), &plain})
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    const QString longText = QStringLiteral("Standard cylinder with piston rod, double-acting, "
                                            "cushioning adjustable at both ends, position sensing");
    const std::vector<std::pair<const char *, std::function<void(QLabel &)>>> steps = {
        {"text", [&](QLabel &l) { l.setText(longText); }},
        {"other text", [](QLabel &l) { l.setText(QStringLiteral("Short")); }},
        {"text again", [&](QLabel &l) { l.setText(longText); }},
        {"font",
         [](QLabel &l) {
             QFont f = l.font();
             f.setPointSize(f.pointSize() + 6);
             l.setFont(f);
         }},
        {"margin", [](QLabel &l) { l.setMargin(9); }},
        {"contents margins", [](QLabel &l) { l.setContentsMargins(20, 0, 30, 0); }},
        {"indent", [](QLabel &l) { l.setIndent(25); }},
        {"frame",
         [](QLabel &l) { l.setFrameStyle(QFrame::Box | QFrame::Plain), l.setLineWidth(4); }},
        {"rich text", [&](QLabel &l) { l.setText(u"<b>"_qs + longText + u"</b>"_qs); }},
        {"the same as plain text", [](QLabel &l) { l.setTextFormat(Qt::PlainText); }},
        {"not selectable", [](QLabel &l) { l.setTextInteractionFlags(Qt::NoTextInteraction); }},
        {"right aligned", [](QLabel &l) { l.setAlignment(Qt::AlignRight); }},
        {"not wrapped", [](QLabel &l) { l.setWordWrap(false); }},
        {"wrapped again", [](QLabel &l) { l.setWordWrap(true); }},
    };
    // Each change goes to both labels before the heights are compared at every width, so any
    // height kept from before the change shows up as a mismatch.
    for (const auto &[what, change] : steps) {
        change(kept);
        change(plain);
        // More widths than the label keeps, then the first ones again.
        for (int width : {60, 120, 250, 60, 400, 120, 70, 80, 90, 100, 110, 130, 60, 120})
            EXPECT_EQ(kept.heightForWidth(width), plain.heightForWidth(width))
                << what << " at " << width;
    }
}
