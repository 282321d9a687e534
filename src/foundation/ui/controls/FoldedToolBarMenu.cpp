#include "foundation/ui/controls/FoldedToolBarMenu.h"

#include <QEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>

namespace {

constexpr char kEntryName[] = "FoldedEntry";

void fill(QMenu &menu, QToolBar &bar)
{
    for (QAction *a : menu.actions())
        menu.removeAction(a); // the entries live with their buttons
    for (QAction *a : bar.actions()) {
        auto *button = qobject_cast<QToolButton *>(bar.widgetForAction(a));
        if (!a->isVisible() || a->isSeparator() || !button || !button->isHidden())
            continue; // shown in the bar, or not offered at all
        QAction *entry = foldedEntryOf(*button);
        if (entry != button->defaultAction()) {
            entry->setText(button->text());
            entry->setIcon(button->icon());
            entry->setToolTip(button->toolTip());
            entry->setEnabled(button->isEnabled());
            // A button that only opens its menu opens it here as a sub-menu; a split button keeps
            // its main command, and its menu follows it as one of its own.
            const bool menuOnly = button->popupMode() == QToolButton::InstantPopup;
            entry->setMenu(menuOnly ? button->menu() : nullptr);
        }
        menu.addAction(entry);
        if (QMenu *own = button->menu(); own && entry->menu() != own) {
            QAction *more = menu.addMenu(own);
            more->setText(button->text() + QStringLiteral(" \u25B8"));
            more->setIcon(button->icon());
            more->setEnabled(button->isEnabled());
        }
    }
}

} // namespace

QAction *foldedEntryOf(QToolButton &button)
{
    if (QAction *command = button.defaultAction())
        return command;
    if (auto *entry =
            button.findChild<QAction *>(QLatin1String(kEntryName), Qt::FindDirectChildrenOnly))
        return entry;
    auto *entry = new QAction(&button);
    entry->setObjectName(QLatin1String(kEntryName));
    QObject::connect(entry, &QAction::triggered, &button, &QToolButton::click);
    return entry;
}

void offerFoldedEntries(QToolBar &bar)
{
    auto *more = bar.findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button"));
    if (!more)
        return;
    // Qt's own unfolding or menu (which leaves out the bar's own buttons) is set up anew each
    // time the bar moves between windows, so the clicks are taken before they reach "»". The
    // menu opens as the button is let go, which leaves it open under a still pointer.
    struct Clicks : QObject {
        Clicks(QToolButton *more, QToolBar &bar) : QObject(more), m_more(*more), m_bar(bar)
        {
            m_menu = new QMenu(more);
            m_menu->setObjectName(QStringLiteral("FoldedEntries"));
            more->installEventFilter(this);
        }
        bool eventFilter(QObject *, QEvent *event) override
        {
            switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
                return true;
            case QEvent::MouseButtonRelease: {
                const auto *release = static_cast<QMouseEvent *>(event);
                if (release->button() == Qt::LeftButton &&
                    m_more.rect().contains(release->position().toPoint()))
                    open();
                return true;
            }
            default:
                return false;
            }
        }
        void open()
        {
            fill(*m_menu, m_bar);
            // Below "»", or above it where the screen ends: never over it.
            const QSize size = m_menu->sizeHint();
            QPoint at = m_more.mapToGlobal(QPoint(0, m_more.height()));
            if (const QScreen *screen = m_more.screen();
                screen && at.y() + size.height() > screen->availableGeometry().bottom())
                at = m_more.mapToGlobal(QPoint(0, -size.height()));
            m_menu->popup(at);
        }
        QToolButton &m_more;
        QToolBar &m_bar;
        QMenu *m_menu = nullptr;
    };
    new Clicks(more, bar);
}
