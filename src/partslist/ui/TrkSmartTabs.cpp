/*
 * Paints a strip of overlapping trapezoid tabs and turns pointer input into tab changes,
 * scrolling, hints and a popup menu. All layout state (captions, active tab, pinned prefix, scroll
 * offset and maximum) lives in m_geo, and every path that lays out first copies the widget's width
 * and height into it and then calls calcTabMetrics. Painting draws inactive tabs from right to
 * left, then the bottom line, then the active tab on top. In scroll mode the pinned tabs stay
 * fixed, two arrows frame a clipped, translated strip, and holding an arrow steps it through
 * m_scrollTimer. Renaming goes through the replaceable askName callback and ends in
 * OnTabNameChange.
 */
#include "TrkSmartTabs.h"

#include <QActionGroup>
#include <QHelpEvent>
#include <QInputDialog>
#include <QLinearGradient>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <QWheelEvent>

namespace {
// Values of the int state passed to fill and drawTab, matching "0 inactive, 1 active, 2 hot".
enum State { Inactive = 0, Active = 1, Hot = 2 };
// Gap on each side of a caption inside its tab; the fade covers the last kFadeWidth pixels of the
// text area, a hint stays 5000 ms, and a held arrow steps every 25 ms, 40 steps a second.
constexpr int kTextInset = 14;
constexpr int kFadeWidth = 17;
constexpr int kHintMs = 5000;
constexpr int kScrollTickMs = 25;
} // namespace

TrkSmartTabs::TrkSmartTabs(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SmartTabs"));
    // Moves without a button pressed must reach mouseMoveEvent so the hot tab can follow the
    // pointer.
    setMouseTracking(true);
    // paintEvent fills the whole rectangle itself, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedHeight(30);
    m_geo.height = 30;
    // The geometry measures captions through this callback, so it always uses the widget's current
    // font.
    m_geo.textWidth = [this](const QString &s) { return fontMetrics().horizontalAdvance(s); };
    m_scrollTimer.setParent(this);
    m_scrollTimer.setObjectName(QStringLiteral("ScrollTimer"));
    m_scrollTimer.setInterval(kScrollTickMs);
    connect(&m_scrollTimer, &QTimer::timeout, this, [this] {
        m_geo.scrollBy(m_scrollLeft ? -1 : 0);
        update();
    });
    // Default name prompt: a modal text dialog whose cancel yields nullopt, which makes renameTab
    // keep the old name.
    askName = [this](const QString &caption, const QString &prompt,
                     const QString &text) -> std::optional<QString> {
        bool ok = false;
        const QString s =
            QInputDialog::getText(this, caption, prompt, QLineEdit::Normal, text, &ok);
        return ok ? std::optional<QString>(s) : std::nullopt;
    };
}

void TrkSmartTabs::setColors(const Colors &c)
{
    m_colors = c;
    update();
}

// The size is copied into the geometry before calcTabMetrics because the metrics depend on it.
void TrkSmartTabs::relayout()
{
    m_geo.width = width();
    m_geo.height = height();
    m_geo.calcTabMetrics();
    update();
}

// The geometry's return decides whether to announce; relayout runs before the signal so listeners
// already see the new layout.
void TrkSmartTabs::setActiveTab(int value)
{
    const bool announce = m_geo.setActive(value);
    relayout();
    if (announce)
        Q_EMIT OnTabChange();
}

// Layout runs before the clamp; an active index past the end moves to the last tab (active 5 with
// 3 tabs becomes 2). An empty list leaves active as it is, and OnTabChange fires even when nothing
// changed.
void TrkSmartTabs::setTabs(const QStringList &tabs)
{
    m_geo.tabs = tabs;
    relayout();
    if (m_geo.active >= tabs.size() && !tabs.isEmpty())
        m_geo.setActive(int(tabs.size()) - 1);
    Q_EMIT OnTabChange();
}

// Out-of-range indexes are ignored; nothing is laid out or repainted here.
void TrkSmartTabs::setTabCaption(int index, const QString &caption)
{
    if (index >= 0 && index < m_geo.tabs.size())
        m_geo.tabs[index] = caption;
}

QColor TrkSmartTabs::backgroundColor() const
{
    return m_colors.background.isValid() ? m_colors.background : palette().color(QPalette::Button);
}

// Picks the colour for the state and takes its alpha from the matching level, e.g. with the
// default colours a hot tab fills white at alpha 192.
QColor TrkSmartTabs::fill(int state) const
{
    QColor c = state == Active ? m_colors.tabActive
               : state == Hot  ? m_colors.tabHot
                               : m_colors.tabInActive;
    c.setAlpha(state == Active ? m_colors.levelActive
               : state == Hot  ? m_colors.levelHot
                               : m_colors.levelInActive);
    return c;
}

// Draws one tab: its fill and border, then clears the band its left neighbour will cover, then its
// caption clipped to the inset text area, with an optional fade at the right end.
void TrkSmartTabs::drawTab(QPainter &p, const TabPaint &t, int state, const TabPaint *leftNeighbour,
                           bool fade)
{
    const int top = TabStripGeometry::kOffsetTop;
    const int bottom = m_geo.bottom();
    const int right = t.left + t.width;
    const QPolygon poly = m_geo.tabPolygon(t.left, right);
    const QColor border = state == Active ? m_colors.brdActive
                          : state == Hot  ? m_colors.brdHot
                                          : m_colors.brdInActive;
    if (state == Active) {
        // Neighbours do not shine through a translucent active tab.
        p.setPen(Qt::NoPen);
        p.setBrush(backgroundColor());
        p.drawPolygon(poly);
    }
    p.setBrush(fill(state));
    p.setPen(QPen(border, 1));
    p.drawPolygon(poly);

    if (leftNeighbour) {
        // The left neighbour's slanted side covers this tab; clear what lies under it so the
        // neighbour is drawn over the background, not over this tab.
        p.save();
        // Only the kOverlap-wide band at this tab's left edge is cleared.
        p.setClipRect(QRect(t.left, top, TabStripGeometry::kOverlap, bottom - top),
                      Qt::IntersectClip);
        p.setPen(Qt::NoPen);
        p.setBrush(backgroundColor());
        p.drawPolygon(
            m_geo.tabPolygon(leftNeighbour->left, leftNeighbour->left + leftNeighbour->width));
        p.restore();
    }

    // Pinned tabs show no caption; hintAt returns their name as a hint instead.
    if (m_geo.tabPinned(t.index))
        return;
    // Text area inset by kTextInset on both sides, e.g. a tab at 100 with width 120 gets x 114 and
    // width 92.
    const QRect textRect(t.left + kTextInset, top, t.width - 2 * kTextInset, bottom - top);
    const QString caption = m_geo.tabs.value(t.index);
    p.save();
    p.setClipRect(textRect, Qt::IntersectClip);
    p.setPen(state == Active ? m_colors.txtActive
             : state == Hot  ? m_colors.txtHot
                             : m_colors.txtInActive);
    p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, caption);
    p.restore();
    if (fade && fontMetrics().horizontalAdvance(caption) > textRect.width()) {
        // Text that runs into the right end fades into the tab colour.
        const QRect fadeRect(textRect.right() - kFadeWidth + 1, top + 1, kFadeWidth,
                             bottom - top - 2);
        QColor clear = fill(state);
        clear.setAlpha(0);
        QLinearGradient g(fadeRect.topLeft(), fadeRect.topRight());
        g.setColorAt(0, clear);
        g.setColorAt(1, fill(state));
        p.fillRect(fadeRect, g);
    }
}

namespace {
// Horizontal one-pixel lines stay crisp: drawn without anti-aliasing.
void drawHLine(QPainter &p, const QColor &c, int x1, int x2, int y)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(c, 1));
    p.drawLine(x1, y, x2, y);
    p.restore();
}
} // namespace

// Iterates from the last tab to the first so each tab is painted over its right neighbour; the
// active tab is skipped and drawn last. Fading is off only for fixed tabs when tabs size
// themselves.
void TrkSmartTabs::drawTabSet(QPainter &p, const std::vector<TabPaint> &tabs, bool onStrip)
{
    const int bottom = m_geo.bottom();
    const bool fade = onStrip || !m_geo.autoSizeTabs;
    const TabPaint *active = nullptr;
    for (std::size_t j = tabs.size(); j-- > 0;) {
        const TabPaint &t = tabs[j];
        if (t.index == m_geo.active) {
            active = &t;
            continue;
        }
        // Right of the active tab nothing is cut: the active one is drawn over it.
        const bool cut = j > 0 && tabs[j - 1].index != m_geo.active;
        drawTab(p, t, t.index == m_hot ? Hot : Inactive, cut ? &tabs[j - 1] : nullptr, fade);
    }
    // On the strip the painter is translated, so the line spans the visible window in strip
    // coordinates; otherwise it spans the whole widget.
    const int lineFrom = onStrip ? m_geo.scrollOff : 0;
    const int lineTo = onStrip ? m_geo.scrollOff + m_geo.scrollAreaWidth : width();
    drawHLine(p, m_colors.brdBottom, lineFrom, lineTo, bottom);
    if (active) {
        drawTab(p, *active, Active, nullptr, fade);
        // The active tab covers the bottom line, which is drawn again; a background-coloured
        // segment across the active tab then opens it to the area below, e.g. left 50 and width
        // 100 clear 51 to 150, or 51 to 149 on the strip.
        drawHLine(p, m_colors.brdBottom, lineFrom, lineTo, bottom);
        drawHLine(p, backgroundColor(), active->left + 1,
                  active->left + active->width - (onStrip ? 1 : 0), bottom);
    }
}

// Draws a 13-pixel-high chevron ending 7 pixels above the bottom; s mirrors it for the right
// arrow, and it takes the active fill when enabled and the inactive fill at the end of the scroll
// range.
void TrkSmartTabs::drawArrow(QPainter &p, int x0, bool left, bool enabled)
{
    const int y0 = height() - 7;
    const int s = left ? 1 : -1; // the right arrow is the mirror image
    const QPolygon chevron({QPoint(x0, y0), QPoint(x0 - 6 * s, y0 - 6), QPoint(x0 - 6 * s, y0 - 7),
                            QPoint(x0, y0 - 13), QPoint(x0 + 2 * s, y0 - 11),
                            QPoint(x0 - 2 * s, y0 - 7), QPoint(x0 - 2 * s, y0 - 6),
                            QPoint(x0 + 2 * s, y0 - 2)});
    QLinearGradient g(QPointF(0, 0), QPointF(0, 8));
    g.setColorAt(0, QColor(0x30, 0x30, 0x30, 88));
    g.setColorAt(1, QColor(0, 0, 0, 94));
    p.setPen(QPen(QBrush(g), 0.5));
    p.setBrush(fill(enabled ? Active : Inactive));
    p.drawPolygon(chevron);
}

void TrkSmartTabs::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.fillRect(rect(), backgroundColor());
    if (m_geo.tabs.isEmpty())
        return;
    // Metrics are recalculated on every paint so the layout follows the current size and font.
    m_geo.width = width();
    m_geo.height = height();
    m_geo.calcTabMetrics();

    std::vector<TabPaint> normal;
    // In scroll mode only the pinned places are drawn as fixed tabs; otherwise every place.
    // tabAtPlace maps a place to the tab index drawn there.
    const int firstScrolled = m_geo.scrollMode ? m_geo.pinnedCount : int(m_geo.tabs.size());
    for (int place = 0; place < firstScrolled; ++place) {
        const int i = m_geo.tabAtPlace(place);
        normal.push_back({i, m_geo.tabLeft(i), m_geo.tabWidthAt(i)});
    }
    if (!m_geo.scrollMode) {
        drawTabSet(p, normal, false);
        return;
    }
    // In scroll mode the line is drawn across the whole width first so it also runs under the
    // arrows.
    drawHLine(p, m_colors.brdBottom, 0, width(), m_geo.bottom());
    if (!normal.empty())
        drawTabSet(p, normal, false);
    // The left arrow is enabled unless the offset is 0, the right one unless it equals scrollMax.
    drawArrow(p, m_geo.pinnedAreaWidth + 12, true, m_geo.scrollOff != 0);
    drawArrow(p, m_geo.pinnedAreaWidth + 20 + m_geo.scrollAreaWidth + 7, false,
              m_geo.scrollOff != m_geo.scrollMax);

    // Only the tabs that reach into the visible window of the scrolled strip are drawn.
    std::vector<TabPaint> strip;
    for (int n = 0; n < m_geo.scrollTabs; ++n) {
        const int left = m_geo.scrollTabLeft(n);
        const int w = m_geo.scrollTabWidth(n);
        // The test is inclusive: with offset 200 and window 300, a tab from 150 to 210 and one
        // starting at 500 are drawn, one starting at 501 is not.
        if (left + w >= m_geo.scrollOff && left <= m_geo.scrollOff + m_geo.scrollAreaWidth)
            strip.push_back({m_geo.tabAtPlace(n + m_geo.pinnedCount), left, w});
    }
    p.save();
    p.setClipRect(m_geo.scrollTabsRect);
    // After the translation, strip x scrollOff lands on the rectangle's left edge, so tabs are
    // drawn in strip coordinates.
    p.translate(m_geo.scrollTabsRect.left() - m_geo.scrollOff, 0);
    // Clears the visible window so the full-width line from above does not show through the
    // strip's tabs.
    p.fillRect(QRect(m_geo.scrollOff, 0, m_geo.scrollAreaWidth + 1, height()), backgroundColor());
    drawTabSet(p, strip, true);
    p.restore();
}

// Runs only in scroll mode with the left button down; a running timer is left alone because
// start() would restart its interval, and moving off both arrows stops it.
void TrkSmartTabs::updateArrowHold(QPoint pos, Qt::MouseButtons buttons)
{
    if (!m_geo.scrollMode || !(buttons & Qt::LeftButton))
        return;
    m_scrollLeft = m_geo.leftArrowRect().contains(pos);
    if (m_scrollLeft || m_geo.rightArrowRect().contains(pos)) {
        if (!m_scrollTimer.isActive())
            m_scrollTimer.start();
    } else {
        m_scrollTimer.stop();
    }
}

void TrkSmartTabs::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        // -1 means the press hit no tab; an arrow press then starts the hold.
        const int t = m_geo.tabAt(pos);
        if (t != -1)
            setActiveTab(t);
        updateArrowHold(pos, event->buttons());
    } else if (event->button() == Qt::RightButton) {
        m_popUpTab = m_geo.tabAt(pos);
        // The popup is built for the tab under the pointer, possibly -1, and shown without
        // blocking.
        buildPopup(m_popUpTab)->popup(event->globalPosition().toPoint());
    }
    m_geo.calcTabMetrics();
    // The offset is only capped from above: 40 with scrollMax 25 becomes 25, and a negative
    // scrollMax caps it at 0.
    m_geo.scrollOff = std::min(m_geo.scrollOff, std::max(0, m_geo.scrollMax));
    update();
}

void TrkSmartTabs::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    const int hot = m_geo.tabAt(pos);
    // Repaints only when the hot tab changes; the arrow hold is updated on every move so dragging
    // off an arrow stops scrolling.
    if (hot != m_hot) {
        m_hot = hot;
        update();
    }
    updateArrowHold(pos, event->buttons());
}

void TrkSmartTabs::mouseReleaseEvent(QMouseEvent *)
{
    // Any button release ends arrow scrolling.
    m_scrollTimer.stop();
}

void TrkSmartTabs::wheelEvent(QWheelEvent *event)
{
    const int delta = event->angleDelta().y();
    if (m_geo.scrollMode && delta != 0) {
        // One step per wheel event whatever the delta's size; wheeling up gives +1.
        m_geo.scrollBy(delta > 0 ? 1 : -1);
        update();
    }
    // The event is accepted even when nothing scrolls, so it never reaches the parent.
    event->accept();
}

void TrkSmartTabs::leaveEvent(QEvent *)
{
    m_hot = -1;
    update();
}

void TrkSmartTabs::resizeEvent(QResizeEvent *)
{
    // The new size has to be in the geometry before resized() works with it.
    m_geo.width = width();
    m_geo.height = height();
    m_geo.resized();
    // A strip that was laid out narrow before its window took its size would otherwise keep
    // the active tab scrolled out of view.
    m_geo.scrollToActive();
    update();
}

QString TrkSmartTabs::hintAt(QPoint p) const
{
    const int t = m_geo.tabAt(p);
    if (t < 0)
        return {};
    // Room is measured from the common tabWidth, not the tab's own width; pinned tabs always get
    // their name as a hint.
    const int room = m_geo.tabWidth - 2 * TabStripGeometry::kOverlap;
    if (m_geo.tabPinned(t) || fontMetrics().horizontalAdvance(m_geo.tabName(t)) > room)
        return m_geo.tabName(t);
    return {};
}

bool TrkSmartTabs::event(QEvent *event)
{
    // An empty hint hides any tip shown and ignores the event; true is returned either way so
    // QWidget's own tooltip handling never runs.
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const QString text = hintAt(help->pos());
        if (text.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), text, this, {}, kHintMs);
        }
        return true;
    }
    return QWidget::event(event);
}

QMenu *TrkSmartTabs::buildPopup(int tab)
{
    // The previous popup is deleted, so only one menu exists at a time.
    delete m_popup;
    m_popup = new QMenu(this);
    m_popUpTab = tab;
    // Only the kPageCount pages, 0 to 9, can be renamed; the entry reads like "Rename >name<" and
    // carries tag 100.
    if (tab >= 0 && tab < kPageCount) {
        QAction *rename = m_popup->addAction(RenameStr + u" >" + PageName[std::size_t(tab)] + u'<');
        connect(rename, &QAction::triggered, this, [this] { onPopupTag(100); });
    }
    m_popup->addSeparator();
    // A QActionGroup is exclusive by default, so only the active tab's entry shows checked.
    auto *group = new QActionGroup(m_popup);
    for (int i = 0; i < m_geo.tabs.size(); ++i) {
        QAction *a = m_popup->addAction(GetTabName(i));
        a->setCheckable(true);
        a->setChecked(i == m_geo.active);
        group->addAction(a);
        connect(a, &QAction::triggered, this, [this, i] { onPopupTag(i); });
    }
    return m_popup;
}

void TrkSmartTabs::onPopupTag(int tag)
{
    // Tag 100 stands for rename; every other tag is the tab index to activate.
    if (tag == 100)
        renameTab(m_popUpTab);
    else
        setActiveTab(tag);
    update();
}

void TrkSmartTabs::renameTab(int tab)
{
    // Renames page 0 to 9 only; a cancelled prompt keeps the old name.
    if (tab < 0 || tab >= kPageCount)
        return;
    QString &name = PageName[std::size_t(tab)];
    const auto answer = askName(RenameStr + u" >" + name + u'<', New_PartsListName_Str, name);
    name = answer.value_or(name);
    // The caption joins name and item count, e.g. "Pumps" and "(12)" give "Pumps (12)"; layout
    // follows because the width may change, and OnTabNameChange fires even after a cancel.
    setTabCaption(tab, name + u' ' + NoOfItems[std::size_t(tab)]);
    relayout();
    Q_EMIT OnTabNameChange();
}
