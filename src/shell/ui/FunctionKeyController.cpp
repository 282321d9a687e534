/*
 * Builds the drop-down under ToolButton7 with one sub-menu per function key, fills each key's
 * choices only when that key's menu is first opened, and runs a key's chosen code through the
 * action registry. The constructor makes the empty key entries. BuildFunctionKeyMenus reads the
 * assignments and the menu structure, then empties every key menu so that the next opening refills
 * it from the new structure. A key's QActionGroup pointer doubles as its "already filled" flag:
 * clearing it forces a refill. Choices change only in memory until SaveFunctionKeyStatus writes
 * them to the store.
 */
#include "FunctionKeyController.h"

#include "shell/SettingsStore.h"

#include <QActionGroup>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QIconEngine>
#include <QMenu>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QToolButton>

#include <algorithm>
#include <utility>

using namespace FunctionKeys;

namespace {

// A key cap with the key's name, drawn at the size asked for, so that it is sharp at any screen
// scale, and in the colours of the current palette, so that it reads in light and dark themes.
class KeyCapIconEngine : public QIconEngine {
public:
    explicit KeyCapIconEngine(QString name) : m_name(std::move(name)) {}

    // Draws the whole cap in the ink colour, then the face inset by one pen on top and sides and
    // two pens below, so the dark edge shows thicker at the bottom.
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        const QPalette palette = QGuiApplication::palette();
        const QPalette::ColorGroup group =
            mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Active;
        const QColor face = palette.color(group, QPalette::Button);
        const QColor ink = palette.color(group, QPalette::ButtonText);
        const qreal h = rect.height();
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setRenderHint(QPainter::TextAntialiasing);
        // The cap's edge, a little heavier below, as a key stands on the board.
        const qreal pen = std::max(1.0, h / 16);
        // For a 32-pixel icon, pen is 2 and radius 4.8; the cap is inset by 1 on every side so the
        // outer stroke is not clipped.
        const QRectF cap = QRectF(rect).adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2);
        const qreal radius = h * 0.15;
        painter->setPen(Qt::NoPen);
        painter->setBrush(ink);
        painter->drawRoundedRect(cap, radius, radius);
        painter->setBrush(face);
        painter->drawRoundedRect(cap.adjusted(pen, pen, -pen, -2 * pen), radius, radius);
        // The name as large as the cap takes it.
        QFont font = QGuiApplication::font();
        font.setBold(true);
        const qreal room = cap.width() - 4 * pen;
        // Shrinks in half-pixel steps from 55% of the height until the bold name fits the cap
        // width less four pens. For h = 32 the loop starts at 17.6 (tried as 17 px).
        qreal size = h * 0.55;
        for (; size > 4; size -= 0.5) {
            font.setPixelSize(int(size));
            if (QFontMetricsF(font).horizontalAdvance(m_name) <= room)
                break;
        }
        // If nothing fits, the loop leaves size at 3.6 (17.6, 17.1, …, 4.1, 3.6), which truncates
        // to 3; the clamp raises it to 4 px.
        font.setPixelSize(std::max(4, int(size)));
        painter->setFont(font);
        painter->setPen(ink);
        // Shortening the text box by one pen at the bottom moves the name up, toward the middle of
        // the face above the heavier lower edge.
        painter->drawText(cap.adjusted(0, 0, 0, -pen), Qt::AlignCenter, m_name);
        painter->restore();
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        // Painting into a transparent pixmap of exactly the requested size keeps the cap sharp,
        // with no scaling by QIcon.
        QPixmap pm(size);
        pm.fill(Qt::transparent);
        QPainter painter(&pm);
        paint(&painter, QRect(QPoint(), size), mode, state);
        return pm;
    }

    // Reporting every requested size as available makes QIcon ask this engine for each size
    // instead of scaling one pixmap.
    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override { return size; }
    // A copy carries the same name, so a detached copy of the icon draws the same cap.
    QIconEngine *clone() const override { return new KeyCapIconEngine(m_name); }
    QString key() const override { return QStringLiteral("KeyCapIconEngine"); }

private:
    QString m_name;
};

} // namespace

FunctionKeyController::FunctionKeyController(Parts parts, const FunctionKeyMenuSource &source,
                                             QObject *parent)
    : QObject(parent), m_parts(std::move(parts)), m_source(source)
{
    // The menu is made even when the tool button is null; only the attachment to the button is
    // skipped.
    PopupMenuActionOnF = new QMenu(m_parts.ToolButton7);
    PopupMenuActionOnF->setObjectName(QStringLiteral("PopupMenuActionOnF"));
    if (m_parts.ToolButton7) {
        m_parts.ToolButton7->setMenu(PopupMenuActionOnF);
        m_parts.ToolButton7->setPopupMode(QToolButton::InstantPopup);
    }
    // The key entries exist from the start, so that the interface texts find them; their
    // choices come with BuildFunctionKeyMenus.
    for (int key = 1; key <= KeyCount; ++key) {
        // Separators before F5 and F9 split the keys into groups of four.
        if (key == 5 || key == 9)
            PopupMenuActionOnF->addSeparator();
        QMenu *menu = PopupMenuActionOnF->addMenu(QString());
        menu->setObjectName(QStringLiteral("F%1").arg(key));
        // The cap shows the key's object name, for example "F5"; the entry's data holds the key
        // number.
        menu->setIcon(QIcon(new KeyCapIconEngine(menu->objectName())));
        menu->menuAction()->setObjectName(menu->objectName());
        menu->menuAction()->setData(key);
        m_keys[size_t(key - 1)] = menu;
        // The hundreds of entries are made when a key's menu is first opened.
        connect(menu, &QMenu::aboutToShow, this, [this, key] { fillKeyMenu(key); });
    }
}

FunctionKeyController::~FunctionKeyController() = default;

void FunctionKeyController::BuildFunctionKeyMenus()
{
    const MenuContext context = m_source.menuContext();
    m_assignments.read(*m_parts.store, context);
    // Captions are taken once here through the source; a later language switch changes titles only
    // via SetFMenuCaptions.
    m_menu = buildKeyMenu(context, [this](CaptionPart::Kind kind, const QString &name) {
        return m_source.caption(kind, name);
    });
    for (int key = 1; key <= KeyCount; ++key) {
        QMenu *menu = m_keys[size_t(key - 1)];
        // clear() leaves the sub-menus made by addMenu as children, so they are collected first
        // and then deleted, since deleting them while walking children() would change that list.
        menu->clear();
        QList<QMenu *> subMenus;
        for (QObject *child : menu->children())
            if (auto *sub = qobject_cast<QMenu *>(child))
                subMenus << sub;
        qDeleteAll(subMenus);
        // Deleting the group and nulling its slot marks the key as unfilled, so its next opening
        // rebuilds the entries from the new m_menu.
        delete m_groups[size_t(key - 1)];
        m_groups[size_t(key - 1)] = nullptr;
    }
    SetFMenuCaptions();
}

void FunctionKeyController::fillKeyMenu(int key)
{
    // A non-null group means this key's entries already exist.
    if (m_groups[size_t(key - 1)])
        return;
    QMenu *menu = m_keys[size_t(key - 1)];
    auto *group = new QActionGroup(menu);
    // One exclusive group spans all sub-menus of the key, so checking any entry unchecks the key's
    // previous choice wherever it sits.
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    m_groups[size_t(key - 1)] = group;
    const int chosen = m_assignments.code(key);
    for (const MenuGroup &g : m_menu) {
        QMenu *sub = menu->addMenu(g.caption);
        // The sub-menu's own action carries the group's tag; its entries carry their action codes.
        sub->menuAction()->setData(g.tag);
        for (const MenuEntry &e : g.entries) {
            if (e.separator) {
                sub->addSeparator();
                continue;
            }
            QAction *a = sub->addAction(e.caption);
            // Names such as "F3_7" for key 3 and code 7 let the window and tests find an entry.
            a->setObjectName(QStringLiteral("F%1_%2").arg(key).arg(e.code));
            a->setData(e.code);
            a->setCheckable(true);
            a->setChecked(e.code == chosen);
            group->addAction(a);
            connect(a, &QAction::triggered, this,
                    [this, key, code = e.code] { choose(key, code); });
        }
    }
}

QAction *FunctionKeyController::entry(int key, int code)
{
    // Returns null for keys outside 1..KeyCount; otherwise fills the key first, so an entry can be
    // asked for before its menu was ever shown.
    if (key < 1 || key > KeyCount || !m_keys[size_t(key - 1)])
        return nullptr;
    fillKeyMenu(key);
    // Returns the first entry of the key with that code, or null if no group offers it.
    for (QAction *a : m_groups[size_t(key - 1)]->actions())
        if (a->data().toInt() == code)
            return a;
    return nullptr;
}

void FunctionKeyController::choose(int key, int code)
{
    // Only the in-memory assignment changes; the store is written by SaveFunctionKeyStatus.
    m_assignments.set(key, code);
    // Clicking the chosen entry again keeps it chosen.
    if (QAction *a = entry(key, code))
        a->setChecked(true);
    // The key's title follows the new choice at once.
    SetFMenuCaptions();
}

void FunctionKeyController::SetFMenuCaptions()
{
    const QString text = m_source.unassignedKeyText();
    for (int key = 1; key <= KeyCount; ++key)
        if (QMenu *menu = m_keys[size_t(key - 1)])
            menu->setTitle(m_assignments.keyCaption(key, m_menu, text));
}

void FunctionKeyController::ActionOnFunctionKey(int key)
{
    const int code = m_assignments.code(key);
    // A key set to NoAction does nothing; any other code goes to the registry, which holds each
    // subsystem's handler.
    if (code != NoAction)
        m_parts.registry->run(code);
}

void FunctionKeyController::SaveFunctionKeyStatus()
{
    m_assignments.write(*m_parts.store);
}
