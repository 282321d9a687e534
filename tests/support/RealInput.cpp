#include "RealInput.h"

#include "Patience.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QProxyStyle>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>
#include <QStyleOptionSlider>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

namespace RealInput {

namespace {

// The window the last click went to: keys go there while no window is active (offscreen windows
// are not always activated).
QPointer<QWidget> g_lastWindow;

QPoint pointIn(const QWidget *control, QPoint pos)
{
    return pos.isNull() ? control->rect().center() : pos;
}

bool isInside(const QWidget *w, const QWidget *ancestor)
{
    for (; w; w = w->parentWidget())
        if (w == ancestor)
            return true;
    return false;
}

// A parent that lets the user scroll its content into view clips legitimately; a list's header
// scrolls with its list.
bool scrollsItsContent(const QWidget *parent)
{
    const auto *area = qobject_cast<const QAbstractScrollArea *>(parent->parentWidget());
    if (!area || area->viewport() != parent)
        return false;
    if (const auto *header = qobject_cast<const QHeaderView *>(area))
        if (const auto *list = qobject_cast<const QAbstractScrollArea *>(header->parentWidget()))
            area = list;
    return area->horizontalScrollBar()->isVisible() || area->verticalScrollBar()->isVisible();
}

QWidget *prepareWindow(QWidget *control)
{
    // Unlike a window manager, a click here does not activate its window: each test activates
    // its windows itself, when it means to (a main window's first activation runs the start's
    // work). Keys go to the window clicked last while no shown window is active.
    QWidget *top = control->window();
    if (top->windowType() != Qt::Popup)
        g_lastWindow = top;
    return top;
}

QWindow *handleOf(QWidget *top)
{
    return top->windowHandle();
}

::testing::AssertionResult reachableOrFail(const QWidget *control, QPoint pos)
{
    const QString why = whyNotReachable(control, pos);
    if (why.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << qPrintable(describe(control)) << ": " << qPrintable(why);
}

QWidget *keyWindow()
{
    if (QWidget *popup = QApplication::activePopupWidget())
        return popup;
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    // A menu just closed may stay the active window for a while when no window manager hands
    // the activation back: keys go to the window clicked last then.
    if (QWidget *active = QApplication::activeWindow(); active && active->isVisible())
        return active;
    return g_lastWindow;
}

} // namespace

QString describe(const QWidget *w)
{
    if (!w)
        return QStringLiteral("(nothing)");
    QString text = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty())
        return text + u" \"" + w->objectName() + u'"';
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (!p->objectName().isEmpty())
            return text + u" in \"" + p->objectName() + u'"';
    return text;
}

QString focusName()
{
    QWidget *top = keyWindow();
    return describe(top ? top->focusWidget() : QApplication::focusWidget());
}

QString whyTextNotWhole(const QLabel *label)
{
    if (!label || !label->isVisible())
        return QStringLiteral("not shown");
    const QRect box = label->contentsRect();
    const QFontMetrics fm(label->font());
    // Every break a label honours, the customer's U+2028 among them.
    static const QRegularExpression breaks(
        QStringLiteral(R"(\r\n|[\n\r\v\f\x{85}\x{2028}\x{2029}])"));
    const QStringList lines = label->text().split(breaks);
    QSize need(0, int(lines.size()) * fm.height());
    for (const QString &line : lines)
        need.setWidth(std::max(need.width(), fm.horizontalAdvance(line)));
    if (label->wordWrap()) {
        need.setWidth(std::min(need.width(), box.width()));
        need.setHeight(label->heightForWidth(label->width()) - (label->height() - box.height()));
    }
    if (need.width() > box.width() || need.height() > box.height())
        return QStringLiteral("%1 needs %2x%3 for \"%4\", has %5x%6")
            .arg(describe(label))
            .arg(need.width())
            .arg(need.height())
            .arg(label->text())
            .arg(box.width())
            .arg(box.height());
    const QRect text = QStyle::alignedRect(label->layoutDirection(), label->alignment(), need, box);
    const int lineCount =
        label->wordWrap() ? std::max(1, need.height() / fm.height()) : int(lines.size());
    for (int n = 0; n < lineCount; ++n) {
        const int y = text.top() + n * fm.height() + fm.height() / 2;
        for (const int x : {text.left() + 1, text.right() - 1})
            if (QString why = whyNotReachable(label, QPoint(x, y)); !why.isEmpty())
                return QStringLiteral("\"%1\": %2").arg(label->text(), why);
    }
    return {};
}

QString whyNotReachable(const QWidget *control, QPoint pos)
{
    if (!control)
        return QStringLiteral("no such control");
    if (!control->isVisible())
        return QStringLiteral("not shown");
    if (control->width() <= 0 || control->height() <= 0)
        return QStringLiteral("of no size");
    const QPoint local = pointIn(control, pos);
    const QWidget *top = control->window();
    // Every parent up to the window must draw the point: else the user sees nothing there.
    for (const QWidget *w = control; w != top; w = w->parentWidget()) {
        const QWidget *parent = w->parentWidget();
        if (!parent->rect().contains(control->mapTo(parent, local)))
            return QStringLiteral("the point is cut off by %1").arg(describe(parent));
    }
    const QPoint inTop = control->mapTo(top, local);
    const QWidget *under = top->childAt(inTop);
    if (!under)
        under = top;
    if (!isInside(under, control))
        return QStringLiteral("covered by %1").arg(describe(under));
    return {};
}

::testing::AssertionResult click(QWidget *control, QPoint pos, Qt::MouseButton button,
                                 Qt::KeyboardModifiers modifiers)
{
    if (auto r = reachableOrFail(control, pos); !r)
        return r;
    QWidget *top = prepareWindow(control);
    // A user holds Ctrl or Shift down before the click and lets go after it; the widget with the
    // focus sees both keys, as it does on the desktop.
    const std::pair<Qt::KeyboardModifier, Qt::Key> held[] = {
        {Qt::ShiftModifier, Qt::Key_Shift}, {Qt::ControlModifier, Qt::Key_Control}};
    for (const auto &[modifier, key] : held)
        if (modifiers & modifier) {
            QTest::keyPress(handleOf(top), key);
            QApplication::processEvents();
        }
    QTest::mouseClick(handleOf(top), button, modifiers, control->mapTo(top, pointIn(control, pos)));
    QApplication::processEvents();
    for (const auto &[modifier, key] : held)
        if (modifiers & modifier) {
            QTest::keyRelease(handleOf(top), key);
            QApplication::processEvents();
        }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult doubleClick(QWidget *control, QPoint pos)
{
    if (auto r = reachableOrFail(control, pos); !r)
        return r;
    QWidget *top = prepareWindow(control);
    const QPoint at = control->mapTo(top, pointIn(control, pos));
    // A user's double click is a press, a release and a second press that Qt reads as double.
    QTest::mouseClick(handleOf(top), Qt::LeftButton, {}, at);
    QTest::mouseDClick(handleOf(top), Qt::LeftButton, {}, at);
    QApplication::processEvents();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult press(QWidget *control, QPoint pos)
{
    if (auto r = reachableOrFail(control, pos); !r)
        return r;
    QWidget *top = prepareWindow(control);
    QTest::mousePress(handleOf(top), Qt::LeftButton, {},
                      control->mapTo(top, pointIn(control, pos)));
    QApplication::processEvents();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult release(QWidget *control, QPoint pos)
{
    QWidget *top = control->window();
    QTest::mouseRelease(handleOf(top), Qt::LeftButton, {},
                        control->mapTo(top, pointIn(control, pos)));
    QApplication::processEvents();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult moveTo(QWidget *control, QPoint pos)
{
    QWidget *top = control->window();
    QTest::mouseMove(handleOf(top), control->mapTo(top, pointIn(control, pos)));
    QApplication::processEvents();
    return ::testing::AssertionSuccess();
}

namespace {

// Where on a scroll bar the user clicks to move it by a line (arrow) or a page (the track beside
// the handle) towards larger values (more) or smaller ones.
QPoint scrollBarPoint(const QScrollBar *bar, bool more, bool page)
{
    QStyleOptionSlider opt;
    opt.initFrom(bar);
    opt.orientation = bar->orientation();
    if (bar->orientation() == Qt::Horizontal)
        opt.state |= QStyle::State_Horizontal;
    opt.minimum = bar->minimum();
    opt.maximum = bar->maximum();
    opt.sliderPosition = bar->sliderPosition();
    opt.sliderValue = bar->value();
    opt.singleStep = bar->singleStep();
    opt.pageStep = bar->pageStep();
    opt.upsideDown = bar->invertedAppearance();
    opt.subControls = QStyle::SC_All;
    const auto part = page ? (more ? QStyle::SC_ScrollBarAddPage : QStyle::SC_ScrollBarSubPage)
                           : (more ? QStyle::SC_ScrollBarAddLine : QStyle::SC_ScrollBarSubLine);
    const QRect r = bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, part, bar);
    return r.isEmpty() ? QPoint() : r.center();
}

// Clicks on the area's scroll bar of that orientation until the control's extent [from, to]
// lies within [lo, hi] of the viewport; a page at a time while a page does not overshoot.
::testing::AssertionResult scrollBarClicksUntilShown(QAbstractScrollArea *area,
                                                     Qt::Orientation orientation,
                                                     const std::function<QRect()> &at,
                                                     const QRect &shown)
{
    QScrollBar *bar =
        orientation == Qt::Horizontal ? area->horizontalScrollBar() : area->verticalScrollBar();
    const auto extent = [orientation](const QRect &r) {
        return orientation == Qt::Horizontal ? std::pair(r.left(), r.right())
                                             : std::pair(r.top(), r.bottom());
    };
    const auto [lo, hi] = extent(shown);
    for (int clicks = 0; clicks < 500; ++clicks) {
        const auto [from, to] = extent(at());
        int towards = 0; // -1: the content must move towards larger coordinates
        int distance = 0;
        if (from < lo) {
            towards = -1;
            distance = lo - from;
        } else if (to > hi) {
            towards = 1;
            distance = std::min(to - hi, from - lo);
        }
        if (towards == 0 || distance == 0)
            return ::testing::AssertionSuccess();
        if (!bar->isVisible())
            return ::testing::AssertionFailure()
                   << "no scroll bar of " << qPrintable(describe(area)) << " brings it in";
        // Right to left, larger values show what lies further left.
        bool more = towards > 0;
        if (orientation == Qt::Horizontal && area->isRightToLeft())
            more = !more;
        QPoint point = scrollBarPoint(bar, more, distance >= bar->pageStep());
        if (point.isNull())
            point = scrollBarPoint(bar, more, true);
        const int before = bar->value();
        if (auto r = click(bar, point); !r)
            return r;
        if (bar->value() == before)
            return ::testing::AssertionFailure() << "a click on the scroll bar of "
                                                 << qPrintable(describe(area)) << " moved nothing";
    }
    return ::testing::AssertionFailure() << "the scroll bar never brought it in";
}

} // namespace

::testing::AssertionResult scrollIntoView(QWidget *control)
{
    for (QWidget *w = control; w && !w->isWindow(); w = w->parentWidget()) {
        QWidget *parent = w->parentWidget();
        if (!parent || !scrollsItsContent(parent))
            continue;
        auto *area = qobject_cast<QAbstractScrollArea *>(parent->parentWidget());
        if (auto *header = qobject_cast<QHeaderView *>(area))
            if (auto *list = qobject_cast<QAbstractScrollArea *>(header->parentWidget()))
                area = list;
        const auto at = [control, parent] {
            return QRect(control->mapTo(parent, QPoint(0, 0)), control->size());
        };
        for (const Qt::Orientation o : {Qt::Horizontal, Qt::Vertical})
            if (auto r = scrollBarClicksUntilShown(area, o, at, parent->rect()); !r)
                return r << " (" << qPrintable(describe(control)) << ")";
    }
    return reachableOrFail(control, {});
}

::testing::AssertionResult clickItem(QAbstractItemView *view, const QModelIndex &index,
                                     Qt::KeyboardModifiers modifiers)
{
    if (!index.isValid())
        return ::testing::AssertionFailure() << "no such item in " << qPrintable(describe(view));
    view->scrollTo(index);
    QApplication::processEvents();
    const QRect cell = view->visualRect(index);
    if (cell.isEmpty())
        return ::testing::AssertionFailure()
               << "the item is not drawn in " << qPrintable(describe(view));
    return click(view->viewport(), cell.center(), Qt::LeftButton, modifiers);
}

::testing::AssertionResult doubleClickItem(QAbstractItemView *view, const QModelIndex &index)
{
    if (!index.isValid())
        return ::testing::AssertionFailure() << "no such item in " << qPrintable(describe(view));
    view->scrollTo(index);
    QApplication::processEvents();
    return doubleClick(view->viewport(), view->visualRect(index).center());
}

DrawnMenuEntry drawnEntry(QMenu *menu, QAction *entry)
{
    // The menu paints through a style that notes each entry it is asked to draw.
    class Recorder : public QProxyStyle {
    public:
        using QProxyStyle::QProxyStyle;
        void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                         const QWidget *widget) const override
        {
            if (element == CE_MenuItem)
                if (const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option))
                    drawn.push_back({item->text, item->icon, item->rect});
            QProxyStyle::drawControl(element, option, painter, widget);
        }
        mutable QList<DrawnMenuEntry> drawn;
    };
    if (!menu || !entry || !menu->isVisible())
        return {};
    QStyle *base = QStyleFactory::create(QApplication::style()->name());
    Recorder recorder(base ? base : QStyleFactory::create(QStringLiteral("Fusion")));
    const bool ownStyle = menu->testAttribute(Qt::WA_SetStyle);
    QStyle *before = menu->style();
    menu->setStyle(&recorder);
    menu->grab();
    const QRect at = menu->actionGeometry(entry);
    menu->setStyle(ownStyle ? before : nullptr);
    for (const DrawnMenuEntry &d : std::as_const(recorder.drawn))
        if (d.rect == at)
            return d;
    return {};
}

::testing::AssertionResult clickMenuEntry(QMenu *menu, QAction *entry)
{
    if (!menu || !menu->isVisible())
        return ::testing::AssertionFailure() << "the menu is not open";
    if (!entry || !entry->isVisible() || !menu->actions().contains(entry))
        return ::testing::AssertionFailure()
               << "the entry is not shown in " << qPrintable(describe(menu));
    const QRect at = menu->actionGeometry(entry);
    if (at.isEmpty())
        return ::testing::AssertionFailure() << "the entry has no place in the menu";
    // The offscreen platform activates a menu some time after it shows; an activation that came
    // after the menu had closed again would take the focus from what its entry opened (a cell
    // editor, say), which no desktop does. The click waits for it, as the hand waits for the
    // menu to appear.
    if (QGuiApplication::platformName() == u"offscreen")
        QTest::qWaitFor([menu] { return QApplication::activeWindow() == menu; }, 2000);
    return click(menu, at.center());
}

namespace {

void closePopups()
{
    while (QWidget *popup = openPopup())
        popup->close();
}

} // namespace

::testing::AssertionResult chooseInMenu(QWidget *control, const QList<QAction *> &path, QPoint pos,
                                        Qt::MouseButton button)
{
    if (path.isEmpty() || path.contains(nullptr))
        return ::testing::AssertionFailure() << "no entry to choose";
    qsizetype step = 0;
    bool finished = false;
    QList<QPointer<QMenu>> opened;
    ::testing::AssertionResult result = ::testing::AssertionSuccess();
    const auto finish = [&](::testing::AssertionResult r) {
        result = std::move(r);
        finished = true;
        if (!result)
            closePopups();
    };
    // Polled rather than awaited: a menu with a loop of its own holds up the click until it closes.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *menu = qobject_cast<QMenu *>(openPopup());
        if (finished || !menu)
            return;
        QAction *entry = path[step];
        if (!menu->actions().contains(entry)) {
            // A sub-menu just chosen may still be opening over its parent.
            if (step > 0 && menu->actions().contains(path[step - 1]))
                return;
            finish(::testing::AssertionFailure()
                   << qPrintable(describe(menu)) << " opened, without "
                   << qPrintable(entry->objectName()));
            return;
        }
        ::testing::AssertionResult clicked = clickMenuEntry(menu, entry);
        opened << menu;
        if (!clicked || ++step == path.size())
            finish(std::move(clicked));
    });
    poll.start();
    const auto *split = qobject_cast<QToolButton *>(control);
    if (pos.isNull() && split && split->popupMode() == QToolButton::MenuButtonPopup)
        pos = QPoint(split->width() - 4, split->height() / 2);
    if (::testing::AssertionResult clicked = click(control, pos, button); !clicked)
        return clicked;
    if (!waitUntil([&finished] { return finished; })) {
        closePopups();
        return ::testing::AssertionFailure()
               << "no menu opened on " << qPrintable(describe(control));
    }
    // The hand moves on once the menus have gone: a click while one still shows would only close
    // it (on a loaded machine they close a little after the entry was chosen).
    if (result && !waitUntil([&opened] {
            return std::none_of(opened.begin(), opened.end(),
                                [](const QPointer<QMenu> &m) { return m && m->isVisible(); });
        }))
        return ::testing::AssertionFailure() << "a menu stayed open after its entry was chosen";
    return result;
}

namespace {

// The entries that lead from `menu` to `command`, sub-menus first; empty where it holds none.
QList<QAction *> pathTo(const QMenu *menu, const QAction *command)
{
    for (QAction *a : menu->actions()) {
        if (!a->isVisible())
            continue;
        if (a == command)
            return {a};
        if (a->menu())
            if (QList<QAction *> rest = pathTo(a->menu(), command); !rest.isEmpty())
                return QList<QAction *>{a} + rest;
    }
    return {};
}

} // namespace

::testing::AssertionResult chooseCommand(QWidget *top, QAction *command)
{
    if (!top || !command)
        return ::testing::AssertionFailure() << "no command to choose";
    const QList<QToolButton *> buttons = top->findChildren<QToolButton *>();
    QStringList hidden; // the buttons that offer it but are not shown, and why
    for (QToolButton *b : buttons)
        if (b->defaultAction() == command) {
            if (b->isVisible())
                return click(b);
            hidden << describe(b) + u": " + whyNotReachable(b);
        }
    for (QToolButton *b : buttons)
        if (b->menu())
            if (const QList<QAction *> path = pathTo(b->menu(), command); !path.isEmpty()) {
                if (b->isVisible())
                    return chooseInMenu(b, path);
                hidden << describe(b) + u": " + whyNotReachable(b);
            }
    return ::testing::AssertionFailure()
           << qPrintable(command->objectName()) << " is offered by no shown button of "
           << qPrintable(describe(top)) << " " << qPrintable(hidden.join(u"; "));
}

QWidget *openPopup()
{
    return QApplication::activePopupWidget();
}

::testing::AssertionResult pickInBox(QComboBox *box, int row)
{
    if (auto r = click(box); !r)
        return r;
    QWidget *popup = nullptr;
    if (!waitUntil([&] { return (popup = openPopup()) != nullptr; }))
        return ::testing::AssertionFailure() << "the box's list did not open";
    auto *entries = popup->findChild<QAbstractItemView *>();
    if (!entries)
        return ::testing::AssertionFailure() << "no list in the popup";
    return clickItem(entries, entries->model()->index(row, 0));
}

void type(const QString &text)
{
    for (const QChar ch : text) {
        QWidget *top = keyWindow();
        if (!top)
            return;
        if (ch.unicode() < 0x80 && ch.isPrint()) {
            QTest::keyClick(top->windowHandle(), ch.toLatin1());
        } else {
            QTest::sendKeyEvent(QTest::Press, top->windowHandle(), Qt::Key_unknown, QString(ch),
                                {});
            QTest::sendKeyEvent(QTest::Release, top->windowHandle(), Qt::Key_unknown, QString(ch),
                                {});
        }
        QApplication::processEvents();
    }
}

void key(Qt::Key k, Qt::KeyboardModifiers modifiers)
{
    if (QWidget *top = keyWindow()) {
        QTest::keyClick(top->windowHandle(), k, modifiers);
        QApplication::processEvents();
    }
}

void copyInAnotherProgram(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
    QApplication::processEvents();
}

::testing::AssertionResult typeInto(QWidget *field, const QString &text)
{
    if (auto r = click(field); !r)
        return r;
    // On a loaded machine the focus may arrive with an activation or a closing menu's events,
    // after the click itself: wait for it before the keys go out.
    const auto focusInField = [field] {
        QWidget *top = keyWindow();
        return isInside(top ? top->focusWidget() : nullptr, field);
    };
    if (!waitUntil(focusInField))
        return ::testing::AssertionFailure()
               << "a click on " << qPrintable(describe(field)) << " left the focus in "
               << qPrintable(focusName()) << " of " << qPrintable(describe(keyWindow()));
    key(Qt::Key_A, Qt::ControlModifier);
    type(text);
    return ::testing::AssertionSuccess();
}

namespace {

bool isControl(const QWidget *w)
{
    return qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QLineEdit *>(w) ||
           qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractSpinBox *>(w) ||
           qobject_cast<const QAbstractSlider *>(w) || qobject_cast<const QAbstractItemView *>(w) ||
           qobject_cast<const QTabBar *>(w) || w->inherits("TLnkLabel");
}

// Parts a compound control draws and lays out itself (a combo box's field, a view's header and
// scroll bars, a tab bar's scroll arrows): the compound control answers for them.
bool isPartOfAnotherControl(const QWidget *w)
{
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
        if (qobject_cast<const QComboBox *>(p) || qobject_cast<const QAbstractSpinBox *>(p) ||
            qobject_cast<const QTabBar *>(p))
            return true;
        if (qobject_cast<const QScrollBar *>(w) && qobject_cast<const QAbstractScrollArea *>(p))
            return true;
        if (qobject_cast<const QHeaderView *>(w) && qobject_cast<const QAbstractItemView *>(p))
            return true;
    }
    return w->objectName().startsWith(u"qt_");
}

// A link opens from its text: a link label stretched far beyond it opens from blank space
// around it, and turns red wherever the pointer passes there.
QString linkAreaFault(const QWidget *w)
{
    const auto *link = qobject_cast<const QLabel *>(w);
    if (!link || !w->inherits("TLnkLabel") || link->text().isEmpty())
        return {};
    const QSize text = link->sizeHint();
    constexpr int kSlack = 24;
    if (w->width() > text.width() + kSlack || w->height() > text.height() + kSlack)
        return QStringLiteral("opens from %1x%2 around a text of %3x%4")
            .arg(w->width())
            .arg(w->height())
            .arg(text.width())
            .arg(text.height());
    return {};
}

QString captionFault(const QString &caption, bool hasPicture, const QString &name)
{
    const QString shown = QString(caption).remove(u'&').trimmed();
    if (shown.isEmpty() && !hasPicture)
        return QStringLiteral("has neither caption nor picture");
    if (!name.isEmpty() && shown == name)
        return QStringLiteral("shows its object name as caption");
    return {};
}

// The entries of a menu as the user sees them: the menu is opened (its handlers fill captions,
// pictures and visibility then) and each shown entry needs a caption or a picture; an entry that
// shows a widget (a picture drawn when the menu opens) needs that widget shown with something in
// it, and an entry that opens a submenu needs a caption as much as one that runs a command.
QStringList menuFaults(QMenu *menu)
{
    const bool wasOpen = menu->isVisible();
    if (!wasOpen) {
        menu->popup(QPoint(0, 0));
        QApplication::processEvents();
    }
    QStringList faults;
    for (QAction *a : menu->actions()) {
        if (!a->isVisible() || a->isSeparator())
            continue;
        QString why;
        if (const auto *shows = qobject_cast<const QWidgetAction *>(a)) {
            const QWidget *shown = shows->defaultWidget();
            const auto *label = qobject_cast<const QLabel *>(shown);
            if (!shown || !shown->isVisible() || menu->actionGeometry(a).isEmpty())
                why = QStringLiteral("shows nothing when its menu opens");
            else if (label && label->text().trimmed().isEmpty() && label->pixmap().isNull())
                why = QStringLiteral("has neither caption nor picture when its menu opens");
        } else {
            why = captionFault(a->text(), !a->icon().isNull(), a->objectName());
        }
        if (!why.isEmpty())
            faults << QStringLiteral("menu entry \"%1\" of %2: %3")
                          .arg(a->objectName(), describe(menu), why);
    }
    if (!wasOpen) {
        menu->hide();
        QApplication::processEvents();
    }
    return faults;
}

// Column titles a user cannot read because a control standing on the header covers them. The
// title's ink is what the header paints in its text colour, painted here in a colour of its own
// and without the controls on it; a title with no ink at all is not read either.
QStringList headerTitleFaults(QHeaderView *header)
{
    QWidget *onHeader = header->viewport();
    QList<const QWidget *> standing;
    for (const QWidget *c : onHeader->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (c->isVisible())
            standing << c;
    if (standing.isEmpty())
        return {};
    const bool ownPalette = header->testAttribute(Qt::WA_SetPalette);
    const QPalette was = header->palette();
    QPalette inked = was;
    inked.setColor(QPalette::ButtonText, QColor(255, 0, 255));
    header->setPalette(inked);
    QImage page(onHeader->size(), QImage::Format_ARGB32);
    page.fill(Qt::white);
    onHeader->render(&page, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    header->setPalette(ownPalette ? was : QPalette());
    const auto isInk = [&page](int x, int y) {
        const QColor c = page.pixelColor(x, y);
        return c.red() > 150 && c.blue() > 150 && c.green() < 120;
    };

    QStringList faults;
    for (int i = 0; i < header->count(); ++i) {
        const QString title = header->model()->headerData(i, header->orientation()).toString();
        const int start = header->sectionViewportPosition(i);
        const int from = std::max(0, start);
        const int to = std::min(page.width(), start + header->sectionSize(i));
        if (header->isSectionHidden(i) || title.trimmed().isEmpty() || to <= from)
            continue;
        int left = to;
        int right = -1;
        for (int x = from; x < to; ++x)
            for (int y = 0; y < page.height(); ++y)
                if (isInk(x, y)) {
                    left = std::min(left, x);
                    right = x;
                    break;
                }
        const QString what = QStringLiteral("column title \"%1\" of %2")
                                 .arg(title, describe(header->parentWidget()));
        // The room the controls standing in the column leave its title. A column too narrow
        // for even a shortened title the user widens by its edge; in any other, not one letter
        // may stand under a control.
        int room = to - from;
        for (const QWidget *c : std::as_const(standing))
            room -= std::max(0, std::min(to, c->geometry().right() + 1) -
                                    std::max(from, c->geometry().left()));
        if (right < 0) {
            // A section partly scrolled out may show only its blank part.
            if (from == start && to == start + header->sectionSize(i) &&
                room >= header->fontMetrics().horizontalAdvance(title.left(1) + u'\u2026') + 12)
                faults << what + QStringLiteral(": not drawn");
            continue;
        }
        const QRect ink(left, 0, right - left + 1, page.height());
        for (const QWidget *c : std::as_const(standing))
            if (c->geometry().intersects(ink))
                faults << what + QStringLiteral(": under ") + describe(c);
    }
    return faults;
}

} // namespace

QStringList unreachableControls(const QWidget *top)
{
    QStringList faults;
    const auto widgets = top->findChildren<QWidget *>();
    for (const QWidget *w : widgets) {
        if (!w->isVisible() || w->isWindow() || w->window() != top || !isControl(w) ||
            isPartOfAnotherControl(w))
            continue;
        if (w->width() <= 0 || w->height() <= 0) {
            faults << describe(w) + QStringLiteral(": of no size");
            continue;
        }
        for (const QWidget *c = w; c != top; c = c->parentWidget()) {
            const QWidget *parent = c->parentWidget();
            const QRect inParent(w->mapTo(parent, QPoint(0, 0)), w->size());
            if (scrollsItsContent(parent))
                break; // the user scrolls the rest into view
            if (!parent->rect().contains(inParent)) {
                faults << describe(w) + QStringLiteral(": cut off by ") + describe(parent);
                break;
            }
        }
        if (const QString why = whyNotReachable(w); why.startsWith(u"covered"))
            faults << describe(w) + QStringLiteral(": ") + why;
        if (const auto *b = qobject_cast<const QAbstractButton *>(w))
            if (const QString why = captionFault(b->text(), !b->icon().isNull(), b->objectName());
                !why.isEmpty())
                faults << describe(w) + QStringLiteral(": ") + why;
        if (const QString why = linkAreaFault(w); !why.isEmpty())
            faults << describe(w) + QStringLiteral(": ") + why;
    }
    // The titles of the lists' columns, under the controls standing on their headers.
    for (QHeaderView *header : top->findChildren<QHeaderView *>())
        if (header->isVisible() && header->window() == top)
            faults << headerTitleFaults(header);
    // The menus the window offers, each as it shows when opened.
    for (QMenu *menu : top->findChildren<QMenu *>())
        faults << menuFaults(menu);
    // A main window's own menu, which Qt opens for a right click on its tool bars' row, and the
    // tool bars' handles: either would let a user hide or tear off a bar by accident.
    if (auto *main = qobject_cast<const QMainWindow *>(top)) {
        if (std::unique_ptr<QMenu> own{const_cast<QMainWindow *>(main)->createPopupMenu()})
            faults << menuFaults(own.get());
        for (const QToolBar *bar : main->findChildren<QToolBar *>(Qt::FindDirectChildrenOnly))
            if (bar->isVisible() && (bar->isMovable() || bar->isFloating()))
                faults << describe(bar) + QStringLiteral(": can be dragged off by its handle");
    }
    return faults;
}

} // namespace RealInput
