/*
 * Draws and runs a tab strip whose layout lives in m_geo: each paint recomputes the metrics, draws
 * into an off-screen image and copies it to the widget. paintStrip splits the tabs into a fixed
 * set and, in scroll mode, a scrolled strip, and drawTabSet draws each set through drawTab. The
 * mouse handlers share the hover and press fields (m_hot, m_tabX, m_closeDown, m_buttonDown,
 * m_dragging, m_dragPoint), which a press sets and a release clears. Changes to the tab list go
 * through afterListChange, which clamps the active index and emits OnTabChange and
 * OnTabNameChange. Receivers of OnGetImageIndex, OnCloseTab and OnCustomDraw supply images,
 * approve closing and draw over tabs.
 */
#include "partslist/ui/window/TrkSmartTabs.h"

#include <QActionGroup>
#include <QHelpEvent>
#include <QLinearGradient>
#include <QMenu>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QToolTip>
#include <QWheelEvent>

#include <cmath>

namespace {
// fill, drawText and drawTab pick their colours by these states, and drawTab maps them to
// stSelected, stHot and stNormal for OnCustomDraw.
enum State { Inactive = 0, Active = 1, Hot = 2 };
// kTextInset insets the caption from both sides of a tab, kFadeWidth is the width of the fade at
// the right end, kHintMs is how long a tooltip stays, and kScrollTickMs is the repeat interval of
// a held arrow.
constexpr int kTextInset = 14;
constexpr int kFadeWidth = 17;
constexpr int kHintMs = 5000;
constexpr int kScrollTickMs = 25;
} // namespace

TrkSmartTabs::TrkSmartTabs(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SmartTabs"));
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedHeight(30);
    m_geo.height = 30;
    // The geometry measures text and asks about images through these callbacks, so it uses the
    // widget's current font and image list.
    m_geo.textWidth = [this](const QString &s) { return fontMetrics().horizontalAdvance(s); };
    m_geo.hasImage = [this](int tab) { return imagesAssigned() && imageIndex(tab) >= 0; };
    m_scrollTimer.setParent(this);
    m_scrollTimer.setObjectName(QStringLiteral("ScrollTimer"));
    m_scrollTimer.setInterval(kScrollTickMs);
    // While an arrow is held, each tick steps the strip by the amount chosen from m_scrollLeft,
    // which updateArrowHold sets.
    connect(&m_scrollTimer, &QTimer::timeout, this, [this] {
        m_geo.scrollBy(m_scrollLeft ? -1 : 0);
        update();
    });
}

void TrkSmartTabs::setColors(const Colors &c)
{
    m_colors = c;
    update();
}

void TrkSmartTabs::relayout()
{
    m_geo.width = width();
    m_geo.height = height();
    m_geo.calcTabMetrics();
    update();
}

void TrkSmartTabs::setActiveTab(int value)
{
    // The layout is redone before the signal so handlers see the new metrics; setActive's result
    // decides whether the signal is emitted.
    const bool announce = m_geo.setActive(value);
    relayout();
    if (announce)
        Q_EMIT OnTabChange();
}

void TrkSmartTabs::setTabs(const QStringList &tabs)
{
    m_geo.tabs = tabs;
    relayout();
    // A shorter list keeps the active index in range: with active 4, setting 3 tabs makes it 2.
    // OnTabChange is emitted even if nothing changed.
    if (m_geo.active >= tabs.size() && !tabs.isEmpty())
        m_geo.setActive(int(tabs.size()) - 1);
    Q_EMIT OnTabChange();
}

void TrkSmartTabs::SetTabName(int index, const QString &name)
{
    // Out-of-range indices are ignored. A pinned tab keeps its pinnedStr prefix, so renaming never
    // unpins it; neither setter relayouts or repaints.
    if (index >= 0 && index < m_geo.tabs.size())
        m_geo.tabs[index] = m_geo.tabPinned(index) ? m_geo.pinnedStr + name : name;
}

void TrkSmartTabs::setTabCaption(int index, const QString &caption)
{
    if (index >= 0 && index < m_geo.tabs.size())
        m_geo.tabs[index] = caption;
}

QColor TrkSmartTabs::backgroundColor() const
{
    return m_colors.background.isValid() ? m_colors.background : palette().color(QPalette::Button);
}

QColor TrkSmartTabs::fill(int state) const
{
    // Colour and opacity are chosen separately: the level field for the state becomes the alpha of
    // that state's tab colour.
    QColor c = state == Active ? m_colors.tabActive
               : state == Hot  ? m_colors.tabHot
                               : m_colors.tabInActive;
    c.setAlpha(state == Active ? m_colors.levelActive
               : state == Hot  ? m_colors.levelHot
                               : m_colors.levelInActive);
    return c;
}

bool TrkSmartTabs::imagesAssigned() const
{
    // Without images or without a receiver for OnGetImageIndex, no tab shows an image and the
    // geometry reserves no room for one.
    return !Images.isEmpty() &&
           isSignalConnected(QMetaMethod::fromSignal(&TrkSmartTabs::OnGetImageIndex));
}

int TrkSmartTabs::imageIndex(int tab) const
{
    // A receiver writes the image index into `index`; -1 stays when nobody answers, and an index
    // outside Images also becomes -1.
    int index = -1;
    Q_EMIT const_cast<TrkSmartTabs *>(this)->OnGetImageIndex(tab, index);
    return index >= 0 && index < Images.size() ? index : -1;
}

void TrkSmartTabs::drawCloseButton(QPainter &p, int index, int right)
{
    // The cross is 6 px square with its centre 21 px left of the tab's right edge; the 12 px
    // circle behind it is centred on the cross, red when hovered and dark while pressed.
    const int cx = right - 24;
    const int cy = m_geo.tabsHeight() / 2 + TabStripGeometry::kOffsetTop + 4;
    const bool hot = m_tabX == index && m_hotClose;
    p.save();
    if (hot) {
        p.setPen(Qt::NoPen);
        p.setBrush(m_closeDown ? QColor(0x34, 0x34, 0x34) : QColor(0xC0, 0x34, 0x34));
        p.drawEllipse(QRectF(cx - 3, cy - 9, 12, 12));
    }
    p.setPen(QPen(hot ? QColor(Qt::white) : QColor(0xAF, 0xAF, 0xAF), 1.6));
    p.drawLine(cx, cy, cx + 6, cy - 6);
    p.drawLine(cx + 6, cy, cx, cy - 6);
    p.restore();
}

void TrkSmartTabs::drawText(QPainter &p, const QRect &r, const QString &caption, int state)
{
    const QColor text = state == Active ? m_colors.txtActive
                        : state == Hot  ? m_colors.txtHot
                                        : m_colors.txtInActive;
    const QColor outline = state == Active ? m_colors.outActive
                           : state == Hot  ? m_colors.outHot
                                           : m_colors.outInActive;
    p.save();
    // Intersecting with the current clip keeps the caption inside its text rectangle, off the
    // close button and image.
    p.setClipRect(r, Qt::IntersectClip);
    QFont f = font();
    // Off is the desktop's own text drawing, smoothed as everywhere else; on draws the outlines
    // as shapes, unhinted, as a vector renderer would.
    if (GdiPlusText)
        f.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::PreferNoHinting));
    p.setFont(f);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    // The caption is drawn four times, shifted one pixel left, right, down and up, in the outline
    // colour, and then once in the text colour on top, leaving a one-pixel halo.
    if (Outline) {
        p.setPen(outline);
        for (const QPoint d : {QPoint(-1, 0), QPoint(1, 0), QPoint(0, 1), QPoint(0, -1)})
            p.drawText(r.translated(d), flags, caption);
    }
    p.setPen(text);
    p.drawText(r, flags, caption);
    p.restore();
}

QColor TrkSmartTabs::clearColour() const
{
    return Transparent ? QColor(Qt::transparent) : backgroundColor();
}

void TrkSmartTabs::clearToBackground(QPainter &p, const QPolygon &area) const
{
    // The pixels are replaced, not blended: a transparent strip shows its parent there.
    p.save();
    // paintEvent draws on an off-screen image, so this writes the background colour, or full
    // transparency, straight into that image.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.setPen(Qt::NoPen);
    p.setBrush(clearColour());
    p.drawPolygon(area);
    p.restore();
}

void TrkSmartTabs::drawTab(QPainter &p, const TabPaint &t, int state, const TabPaint *leftNeighbour,
                           bool fade, bool onStrip)
{
    const int top = TabStripGeometry::kOffsetTop;
    const int bottom = m_geo.bottom();
    const int right = t.left + t.width;
    const QPolygon poly = m_geo.tabPolygon(t.left, right);
    const QColor border = state == Active ? m_colors.brdActive
                          : state == Hot  ? m_colors.brdHot
                                          : m_colors.brdInActive;
    // With SeeThruTabs or while dragging this is skipped, so the tabs beneath show through a
    // translucent active fill.
    if (state == Active && !SeeThruTabs && !m_dragging) {
        // Neighbours do not shine through a translucent active tab.
        clearToBackground(p, poly);
    }
    p.setBrush(fill(state));
    if (state == Active) {
        // The active tab is open at the bottom: its outline leaves out the bottom edge, which an
        // anti-aliased pen would smear into the row above the strip's bottom line.
        p.setPen(Qt::NoPen);
        p.drawPolygon(poly);
        p.setPen(QPen(border, 1));
        p.drawPolyline(poly);
    } else {
        p.setPen(QPen(border, 1));
        p.drawPolygon(poly);
    }

    if (leftNeighbour && !SeeThruTabs) {
        // The left neighbour's slanted side covers this tab; clear what lies under it so the
        // neighbour is drawn over the background, not over this tab.
        p.save();
        // The clip is the kOverlap-wide band at this tab's left edge, where the left neighbour's
        // slant reaches; drawTabSet draws that neighbour afterwards, on cleared ground.
        p.setClipRect(QRect(t.left, top, TabStripGeometry::kOverlap, bottom - top),
                      Qt::IntersectClip);
        clearToBackground(
            p, m_geo.tabPolygon(leftNeighbour->left, leftNeighbour->left + leftNeighbour->width));
        p.restore();
    }

    const bool pinned = m_geo.tabPinned(t.index);
    // A pinned tab shows its image centred and no caption; other tabs show an image only with
    // showImages, and then only when tabs are wider than 80 px or AutoHideImages is off. An image
    // moves the text 22 px right.
    QRect textRect(t.left + kTextInset, top, t.width - 2 * kTextInset, bottom - top);
    if (imagesAssigned() &&
        (pinned || (m_geo.showImages && (m_geo.tabWidth > 80 || !AutoHideImages)))) {
        if (const int index = imageIndex(t.index); index >= 0) {
            const QPixmap &image = Images[index];
            const int x = pinned ? textRect.left() + (textRect.width() - image.width()) / 2
                                 : textRect.left() + 1;
            // The image is placed 8 px above the middle of the height below kOffsetTop.
            p.drawPixmap(x, top + (height() - top) / 2 - 8, image);
            textRect.setLeft(textRect.left() + 22);
        }
    }
    // Pinned tabs never get a close button, and with autoHideClose only the active tab does; the
    // text loses 6 px on the scrolled strip and 16 px elsewhere.
    if (m_geo.showClose && !pinned && (state == Active || !m_geo.autoHideClose)) {
        drawCloseButton(p, t.index, right);
        textRect.setRight(textRect.right() - (onStrip ? 6 : 16));
    }
    const QString caption = m_geo.tabs.value(t.index);
    if (!pinned) {
        drawText(p, textRect, caption, state);
        // The fade, from the tab colour at alpha 0 to the full tab colour over the last 17 px,
        // appears only for clipped captions and only when drawTabSet allows it (scrolled strip or
        // fixed-width tabs).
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
    // Receivers draw after the built-in drawing, over the tab's rectangle from kOffsetTop to the
    // bottom line.
    Q_EMIT OnCustomDraw(p, QRect(QPoint(t.left, top), QPoint(right, bottom)), caption,
                        state == Active ? stSelected
                        : state == Hot  ? stHot
                                        : stNormal,
                        t.index);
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

void TrkSmartTabs::drawTabSet(QPainter &p, const std::vector<TabPaint> &tabs, bool onStrip)
{
    // Tabs go from right to left so each left tab overlaps its right neighbour. The active tab is
    // held back and drawn last, on top; the bottom line is then redrawn and broken under it with
    // the background colour so the active tab opens downward.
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
        drawTab(p, t, t.index == m_hot ? Hot : Inactive, cut ? &tabs[j - 1] : nullptr, fade,
                onStrip);
    }
    // On the scrolled strip the painter is translated into strip coordinates, so the line spans
    // only the visible window starting at scrollOff.
    const int lineFrom = onStrip ? m_geo.scrollOff : 0;
    const int lineTo = onStrip ? m_geo.scrollOff + m_geo.scrollAreaWidth : width();
    drawHLine(p, m_colors.brdBottom, lineFrom, lineTo, bottom);
    if (active) {
        TabPaint shown = *active;
        // Dragging starts only outside scroll mode, so only the fixed set follows m_dragX.
        if (m_dragging && !onStrip)
            shown.left = m_dragX; // the dragged tab follows the pointer
        drawTab(p, shown, Active, nullptr, fade, onStrip);
        drawHLine(p, m_colors.brdBottom, lineFrom, lineTo, bottom);
        drawHLine(p, backgroundColor(), shown.left + 1,
                  shown.left + shown.width - (onStrip ? 1 : 0), bottom);
    }
}

void TrkSmartTabs::drawArrow(QPainter &p, int x0, bool left, bool enabled)
{
    // The chevron is 13 px tall and ends 7 px above the widget's bottom; `s` mirrors the x offsets
    // so one point list serves both arrows, and an arrow that can still scroll gets the active
    // fill.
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
    // Drawn off screen first, so that cut-outs can clear pixels back to the background; with
    // Transparent that background is clear and the parent, drawn beneath by Qt, shows there.
    const qreal dpr = devicePixelRatioF();
    // The image is sized in device pixels so the strip stays sharp on high-density screens, and
    // starts filled with clearColour.
    QImage image(size() * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(clearColour());
    {
        QPainter p(&image);
        p.setFont(font());
        p.setRenderHint(QPainter::Antialiasing);
        paintStrip(p);
    }
    QPainter(this).drawImage(0, 0, image);
}

void TrkSmartTabs::paintStrip(QPainter &p)
{
    // An empty list paints nothing, leaving only the fill of clearColour.
    if (m_geo.tabs.isEmpty())
        return;
    m_geo.width = width();
    m_geo.height = height();
    // Metrics are recomputed on each paint so the layout matches the current tabs and size even
    // after setters such as SetTabName that do not relayout.
    m_geo.calcTabMetrics();

    std::vector<TabPaint> normal;
    // Without scroll mode every tab goes into one set in place order; in scroll mode only the
    // pinned tabs stay fixed at the left and the rest go to the scrolled strip.
    const int firstScrolled = m_geo.scrollMode ? m_geo.pinnedCount : int(m_geo.tabs.size());
    for (int place = 0; place < firstScrolled; ++place) {
        const int i = m_geo.tabAtPlace(place);
        normal.push_back({i, m_geo.tabLeft(i), m_geo.tabWidthAt(i)});
    }
    if (!m_geo.scrollMode) {
        drawTabSet(p, normal, false);
        drawAddButton(p);
        return;
    }
    drawHLine(p, m_colors.brdBottom, 0, width(), m_geo.bottom());
    if (!normal.empty())
        drawTabSet(p, normal, false);
    // In scroll mode the layout runs: pinned area, left arrow at +12, scrolled area, right arrow,
    // then the add button 20 px beyond the scrolled area.
    drawArrow(p, m_geo.pinnedAreaWidth + 12, true, m_geo.scrollOff != 0);
    drawArrow(p, m_geo.pinnedAreaWidth + 20 + m_geo.scrollAreaWidth + 7, false,
              m_geo.scrollOff != m_geo.scrollMax);

    // Only the tabs that reach into the visible window of the scrolled strip are drawn.
    std::vector<TabPaint> strip;
    for (int n = 0; n < m_geo.scrollTabs; ++n) {
        const int left = m_geo.scrollTabLeft(n);
        const int w = m_geo.scrollTabWidth(n);
        // Bounds are inclusive: with scrollOff 100 and an area 300 wide, a tab at 380 width 60 is
        // drawn, while one at 30 width 60 (ending at 90) is skipped.
        if (left + w >= m_geo.scrollOff && left <= m_geo.scrollOff + m_geo.scrollAreaWidth)
            strip.push_back({m_geo.tabAtPlace(n + m_geo.pinnedCount), left, w});
    }
    p.save();
    p.setClipRect(m_geo.scrollTabsRect);
    // Strip x equal to scrollOff lands on the rectangle's left edge: with the rectangle at 40 and
    // scrollOff 100, strip x 100 is drawn at widget x 40.
    p.translate(m_geo.scrollTabsRect.left() - m_geo.scrollOff, 0);
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_Source);
    // Earlier drawing in the strip window, such as the full-width bottom line, is replaced by the
    // background before the scrolled tabs are drawn.
    p.fillRect(QRect(m_geo.scrollOff, 0, m_geo.scrollAreaWidth + 1, height()), clearColour());
    p.restore();
    drawTabSet(p, strip, true);
    p.restore();
    drawAddButton(p);
}

void TrkSmartTabs::drawAddButton(QPainter &p)
{
    if (!m_geo.showButton)
        return;
    p.save();
    QRadialGradient pressed(QPointF(0, 0), 16);
    pressed.setColorAt(0, QColor(0xFF, 0xFF, 0xFF, 64));
    pressed.setColorAt(1, QColor(0xDC, 0xDC, 0xDC, 48));
    p.setPen(QPen(m_colors.brdHot, 1));
    if (!m_geo.scrollMode) {
        // Without scroll mode the button follows the last tab: pressed shows a radial highlight,
        // hover the hot fill, otherwise a faint white.
        const QPolygon button = m_geo.addButtonPolygon(m_geo.lastTabRight());
        pressed.setCenter(button.boundingRect().center());
        pressed.setFocalPoint(button.boundingRect().center());
        p.setBrush(m_buttonDown  ? QBrush(pressed)
                   : m_hotButton ? QBrush(fill(Hot))
                                 : QBrush(QColor(0xFF, 0xFF, 0xFF, 64)));
        p.drawPolygon(button);
        p.restore();
        return;
    }
    // In scroll mode the button is a 17 px square right of the right arrow whose background is
    // drawn only when hovered or pressed; the plus sign is always drawn.
    const int x0 = m_geo.pinnedAreaWidth + 20 + m_geo.scrollAreaWidth + 20;
    const int y0 = TabStripGeometry::kOffsetTop + 4;
    const int x1 = x0 + 17, y1 = y0 + 17;
    if (m_buttonDown || m_hotButton) {
        pressed.setCenter(QPointF((x0 + x1) / 2.0, (y0 + y1) / 2.0));
        pressed.setFocalPoint(pressed.center());
        p.setBrush(m_buttonDown ? QBrush(pressed) : QBrush(fill(Hot)));
        p.drawPolygon(QPolygon({QPoint(x0 + 1, y1), QPoint(x0, y1 - 1), QPoint(x0, y0 + 1),
                                QPoint(x0 + 1, y0), QPoint(x1 - 1, y0), QPoint(x1, y0 + 1),
                                QPoint(x1, y1 - 1), QPoint(x1 - 1, y1)}));
    }
    const int px = x0 + 4, py = TabStripGeometry::kOffsetTop + 11;
    QLinearGradient g(QPointF(0, 0), QPointF(0, 8));
    g.setColorAt(0, QColor(0x30, 0x30, 0x30, 88));
    g.setColorAt(1, QColor(0, 0, 0, 94));
    p.setPen(QPen(QBrush(g), 0.5));
    p.setBrush(Qt::white);
    // A 9 px plus sign with 3 px thick arms.
    p.drawPolygon(QPolygon({QPoint(px, py), QPoint(px + 3, py), QPoint(px + 3, py - 3),
                            QPoint(px + 6, py - 3), QPoint(px + 6, py), QPoint(px + 9, py),
                            QPoint(px + 9, py + 3), QPoint(px + 6, py + 3), QPoint(px + 6, py + 6),
                            QPoint(px + 3, py + 6), QPoint(px + 3, py + 3), QPoint(px, py + 3),
                            QPoint(px, py)}));
    p.restore();
}

void TrkSmartTabs::updateArrowHold(QPoint pos, Qt::MouseButtons buttons)
{
    // Holding the left button over either arrow keeps the timer running; moving off both stops it,
    // and a release stops it in any case.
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
    // Each press starts from cleared close and drag state.
    m_tabX = -1;
    m_closeDown = false;
    m_dragging = false;
    m_dragPoint = QPoint(-1, -1);
    if (event->button() == Qt::LeftButton) {
        // A close button takes the press (with auto-hide only the active tab's); elsewhere the
        // tab under it becomes active.
        if (const int c = closeUnder(pos); c != -1 && !(m_geo.autoHideClose && c != m_geo.active)) {
            m_tabX = c;
            m_closeDown = true;
        } else if (const int t = m_geo.tabAt(pos); t != -1) {
            setActiveTab(t);
            m_dragPoint = pos;
        }
        // The press on the add button is only noted; OnAddClick waits for a release over it.
        m_buttonDown = m_geo.addButtonAt(pos);
        updateArrowHold(pos, event->buttons());
    } else if (event->button() == Qt::RightButton) {
        m_popUpTab = m_geo.tabAt(pos);
        // Right-clicking outside a tab passes -1, which leaves out the rename entry.
        buildPopup(m_popUpTab)->popup(event->globalPosition().toPoint());
    }
    // The scroll offset is pulled back into range: offset 250 with scrollMax 200 becomes 200, and
    // a negative scrollMax gives 0.
    m_geo.calcTabMetrics();
    m_geo.scrollOff = std::min(m_geo.scrollOff, std::max(0, m_geo.scrollMax));
    update();
}

int TrkSmartTabs::closeUnder(QPoint pos) const
{
    return m_geo.closeAt(pos);
}

void TrkSmartTabs::dragTo(QPoint pos)
{
    const int a = m_geo.active;
    const int w = m_geo.tabWidthAt(a);
    const int h = height() / 2;
    // m_dragX is the dragged tab's left edge: pointer minus grab offset, kept between tabOffset
    // and width - w. Width 600, w 120, tabOffset 10, pointer 700, offset 30 gives 670, clamped to
    // 480.
    m_dragX =
        std::clamp(pos.x() - m_dragOff, m_geo.tabOffset, std::max(m_geo.tabOffset, width() - w));
    // The target is the tab under the dragged tab's middle; if that is pinned, the tab under the
    // pointer is used instead.
    int candidate = m_geo.tabAt(QPoint(m_dragX + w / 2, h));
    if (m_geo.tabPinned(candidate))
        candidate = m_geo.tabAt(QPoint(pos.x(), h));
    if (m_geo.autoSizeTabs && candidate != -1 && candidate != a) {
        // A tab of its own width takes a neighbour's place once it has passed the overlap.
        const int left = m_geo.tabLeft(candidate);
        const int right = left + m_geo.tabWidthAt(candidate);
        // A neighbour on the left is taken once the dragged left edge is within kOverlap of its
        // left edge; one on the right once the dragged right edge reaches within kOverlap of its
        // right edge.
        if (candidate < a ? m_dragX > left + TabStripGeometry::kOverlap
                          : m_dragX + w < right - TabStripGeometry::kOverlap)
            candidate = -1;
    }
    // Tabs move only within their own group, pinned with pinned, and the active index follows the
    // moved tab.
    if (candidate != -1 && candidate != a && m_geo.tabPinned(candidate) == m_geo.tabPinned(a)) {
        m_geo.tabs.move(a, candidate);
        m_geo.active = candidate;
    }
    update();
}

void TrkSmartTabs::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (m_dragging) {
        dragTo(pos);
        return;
    }
    const int hot = m_geo.tabAt(pos);
    const int close = closeUnder(pos);
    const bool hotButton = m_geo.addButtonAt(pos);
    // While a close button is pressed, m_tabX stays on that tab, so only its button lights up
    // under the pointer.
    if (!m_closeDown)
        m_tabX = close;
    const bool hotClose = close != -1 && close == m_tabX;
    // A repaint happens only when a hover state changed.
    if (hot != m_hot || hotClose != m_hotClose || hotButton != m_hotButton) {
        m_hot = hot;
        m_hotClose = hotClose;
        m_hotButton = hotButton;
        update();
    }
    // Dragging starts only with AllowTabDrag, a press recorded on a tab and the unscrolled layout;
    // m_dragOff keeps the grab point's distance from the tab's left edge so the tab does not jump.
    if ((event->buttons() & Qt::LeftButton) && AllowTabDrag && m_dragPoint != QPoint(-1, -1) &&
        !m_geo.scrollMode &&
        std::lround(std::hypot(pos.x() - m_dragPoint.x(), pos.y() - m_dragPoint.y())) < 10) {
        m_dragging = true;
        m_dragPoint = QPoint(-1, -1);
        m_dragOff = pos.x() - m_geo.tabLeft(m_geo.active);
        dragTo(pos);
    }
    updateArrowHold(pos, event->buttons());
}

void TrkSmartTabs::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    m_scrollTimer.stop();
    if (m_dragging) {
        m_dragging = false;
        m_dragOff = 0;
    }
    // OnAddClick needs both press and release over the add button.
    if (m_buttonDown && m_geo.addButtonAt(pos))
        Q_EMIT OnAddClick();
    // Closing needs press and release over the same tab's close button; the receiver sets `close`
    // to true to let the tab be deleted, and false keeps it.
    if (m_geo.showClose && m_closeDown && m_tabX != -1 && closeUnder(pos) == m_tabX) {
        bool close = false;
        Q_EMIT OnCloseTab(m_tabX, close);
        if (close)
            DeleteTab(m_tabX);
    }
    m_buttonDown = m_hotButton = m_closeDown = m_hotClose = false;
    m_tabX = -1;
    m_dragPoint = QPoint(-1, -1);
    update();
}

void TrkSmartTabs::wheelEvent(QWheelEvent *event)
{
    const int delta = event->angleDelta().y();
    if (m_geo.scrollMode && delta != 0) {
        // Each wheel event steps once, whatever the size of the delta.
        m_geo.scrollBy(delta > 0 ? 1 : -1);
        update();
    }
    // The event is accepted even when nothing scrolls, so the wheel never reaches the parent.
    event->accept();
}

void TrkSmartTabs::leaveEvent(QEvent *)
{
    m_hot = -1;
    m_hotButton = false;
    // A pressed close button keeps its tab in m_tabX so a later release can still match it.
    if (!m_closeDown)
        m_tabX = -1;
    update();
}

void TrkSmartTabs::setTransparent(bool on)
{
    Transparent = on;
    // Qt draws the parent beneath a widget that does not paint all of itself.
    setAttribute(Qt::WA_OpaquePaintEvent, !on);
    update();
}

void TrkSmartTabs::setShowImages(bool on)
{
    m_geo.showImages = on;
    relayout();
}

void TrkSmartTabs::afterListChange(int active, bool fromStart)
{
    m_geo.width = width();
    m_geo.height = height();
    m_geo.calcTabMetrics();
    // An empty list resets pinnedCount and active to 0; otherwise active is clamped. For a
    // scrolled active tab the view is reset to the start when fromStart is set or the tab is last,
    // then scrolled to it.
    if (m_geo.tabs.isEmpty()) {
        m_geo.pinnedCount = 0;
        m_geo.active = 0;
    } else {
        active = std::clamp(active, 0, int(m_geo.tabs.size()) - 1);
        m_geo.active = active;
        if (m_geo.scrollMode && active >= m_geo.pinnedCount) {
            if (fromStart || active == m_geo.tabs.size() - 1) {
                m_geo.scrollOff = 0;
                m_geo.scrollViewLeft = 0;
                m_geo.scrollViewRight = m_geo.scrollAreaWidth;
            }
            m_geo.scrollToTab(active - m_geo.pinnedCount);
        }
    }
    update();
    Q_EMIT OnTabChange();
    Q_EMIT OnTabNameChange();
}

void TrkSmartTabs::AddTab(const QString &caption)
{
    m_geo.tabs.append(caption);
    // The appended tab becomes active.
    afterListChange(int(m_geo.tabs.size()) - 1);
}

void TrkSmartTabs::InsertTab(int index, const QString &caption)
{
    if (index < 0 || index >= m_geo.tabs.size())
        return;
    m_geo.calcTabMetrics();
    const int pinned = m_geo.pinnedCount;
    // A caption starting with pinnedStr counts as pinned, and an index equal to the size does
    // nothing, so InsertTab cannot append. With 2 pinned tabs, an unpinned tab at 0 goes to 2 and
    // a pinned one at 5 goes to 2.
    const bool pin = !m_geo.pinnedStr.isEmpty() && caption.startsWith(m_geo.pinnedStr);
    // The pinned block stays together at the front.
    if (!pin && index < pinned)
        index = pinned;
    else if (pin && index > pinned)
        index = pinned;
    m_geo.tabs.insert(index, caption);
    afterListChange(index, true);
}

void TrkSmartTabs::DeleteTab(int index)
{
    if (index < 0 || index >= m_geo.tabs.size())
        return;
    m_geo.tabs.removeAt(index);
    // The active index stays where it was while still valid; deleting the last tab while it is
    // active moves activity to the new last.
    afterListChange(std::min(m_geo.active, int(m_geo.tabs.size()) - 1));
}

void TrkSmartTabs::PinTab(int index)
{
    m_geo.calcTabMetrics();
    if (index < 0 || index >= m_geo.tabs.size() || m_geo.tabPinned(index))
        return;
    const int place = m_geo.pinnedCount;
    const int active = m_geo.active;
    m_geo.tabs.move(index, place);
    // The tab moves to the end of the pinned block and gets the prefix; if it was active, activity
    // follows it.
    m_geo.tabs[place].prepend(m_geo.pinnedStr);
    if (active == index)
        setActiveTab(place);
    else if (place <= active && active < index && active != m_geo.tabs.size() - 1)
        m_geo.active = active + 1;
    relayout();
}

void TrkSmartTabs::UnPinTab(int index)
{
    m_geo.calcTabMetrics();
    if (index < 0 || index >= m_geo.tabs.size() || !m_geo.tabPinned(index))
        return;
    // The tab moves to the last place of the pinned block and loses as many leading characters as
    // pinnedStr has.
    const int place = m_geo.pinnedCount - 1;
    const int active = m_geo.active;
    m_geo.tabs.move(index, place);
    m_geo.tabs[place].remove(0, m_geo.pinnedStr.size());
    if (active == index)
        setActiveTab(place);
    else if (active > index && active <= place && active != 0)
        m_geo.active = active - 1;
    relayout();
}

void TrkSmartTabs::resizeEvent(QResizeEvent *)
{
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
    // Pinned tabs always get a hint, since they show no caption; others only when the name is
    // wider than the tab width less two overlaps.
    const int room = m_geo.tabWidth - 2 * TabStripGeometry::kOverlap;
    if (m_geo.tabPinned(t) || fontMetrics().horizontalAdvance(m_geo.tabName(t)) > room)
        return m_geo.tabName(t);
    return {};
}

bool TrkSmartTabs::event(QEvent *event)
{
    // An empty hint hides any shown tooltip; returning true keeps QWidget's own tooltip handling
    // from running.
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
    // The menu is rebuilt on every right click and the previous one deleted. Only tabs below
    // kPageCount, whose names PageName holds, get the rename entry, which reports tag 100; the tab
    // entries report their index.
    delete m_popup;
    m_popup = new QMenu(this);
    m_popUpTab = tab;
    if (tab >= 0 && tab < kPageCount) {
        QAction *rename = m_popup->addAction(RenameStr + u" >" + PageName[std::size_t(tab)] + u'<');
        connect(rename, &QAction::triggered, this, [this] { onPopupTag(100); });
    }
    m_popup->addSeparator();
    // The group makes the tab entries exclusive, with the active tab checked.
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
    if (tag == 100)
        renameTab(m_popUpTab);
    else
        setActiveTab(tag);
    update();
}

void TrkSmartTabs::renameTab(int tab)
{
    if (tab < 0 || tab >= kPageCount)
        return;
    QString &name = PageName[std::size_t(tab)];
    // An empty optional, such as a cancelled prompt, keeps the old name; the caption becomes the
    // name, a space and the tab's NoOfItems entry.
    const auto answer =
        m_prompts->text(RenameStr + u" >" + name + u'<', New_PartsListName_Str, name);
    name = answer.value_or(name);
    setTabCaption(tab, name + u' ' + NoOfItems[std::size_t(tab)]);
    relayout();
    Q_EMIT OnTabNameChange();
}
