#pragma once

#include "foundation/ui/UserPrompts.h"
#include "partslist/TabStripGeometry.h"

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QMenu;
class QPainter;

// The tab strip above the parts lists: overlapping trapezoid tabs, drawn anti-aliased, that
// switch to a scrolling layout with two arrows when they no longer fit. A right click offers
// renaming the clicked list and a list of all tabs. Geometry and hit tests live in
// TabStripGeometry; this class paints and handles the pointer.
class TrkSmartTabs : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPageCount = 10;

    explicit TrkSmartTabs(QWidget *parent = nullptr);
    // The rename question goes through the prompts of the window the strip sits in.
    void usePrompts(UserPrompts &prompts) { m_prompts = &prompts; }

    struct Colors {
        QColor tabActive{0xFF, 0xFF, 0xFF}, tabHot{0xFF, 0xFF, 0xFF}, tabInActive{0xFF, 0xFF, 0xFF};
        QColor txtActive{0, 0, 0}, txtHot{0, 0, 0}, txtInActive{0, 0, 0};
        QColor brdActive{0, 0, 0}, brdHot{0, 0, 0}, brdInActive{0, 0, 0};
        QColor brdBottom{0x80, 0x80, 0x80};
        QColor background; // invalid: the palette's button colour
        QColor outActive{0x80, 0x80, 0x80}, outHot{0x80, 0x80, 0x80}, outInActive{0x80, 0x80, 0x80};
        int levelActive = 255, levelHot = 192, levelInActive = 224;
    };
    enum TabState { stNormal, stHot, stSelected };

    // Painting: the parent shows behind the tabs; the text outlined; overlapping parts of tabs
    // not cut back to the background; the text always anti-aliased (else as the desktop draws
    // text).
    bool Transparent = false;
    bool Outline = false;
    bool SeeThruTabs = false;
    bool GdiPlusText = false;
    // The features the parts-list window leaves off: images (OnGetImageIndex picks one per
    // tab), dragging tabs to a new place.
    QList<QPixmap> Images;
    bool AutoHideImages = false;
    bool AllowTabDrag = false;
    void setTransparent(bool on);
    void setShowImages(bool on);
    const Colors &colors() const { return m_colors; }
    void setColors(const Colors &c);

    // Layout settings (tab offset, auto-size, buttons, pinned prefix); call relayout() after.
    TabStripGeometry &geometry() { return m_geo; }
    const TabStripGeometry &geometry() const { return m_geo; }
    void relayout();

    int ActiveTab() const { return m_geo.active; }
    // A valid index becomes active and OnTabChange fires, also for the tab already active; any
    // other index makes tab 0 active without an event.
    void setActiveTab(int value);

    QStringList Tabs() const { return m_geo.tabs; }
    void setTabs(const QStringList &tabs);
    // Changes one caption only; the caller repaints.
    void setTabCaption(int index, const QString &caption);
    QString GetTabName(int index) const { return m_geo.tabName(index); }
    // The caption of a tab by its name: a pinned tab keeps its marker in front. No repaint.
    void SetTabName(int index, const QString &name);
    // A new last tab, made active.
    void AddTab(const QString &caption);
    // A new tab before index (valid indices only), kept on its side of the pinned block; made
    // active.
    void InsertTab(int index, const QString &caption);
    // Removes a tab (valid indices only); the active index stays within the tabs.
    void DeleteTab(int index);
    // Moves an unpinned tab to the end of the pinned block and marks it.
    void PinTab(int index);
    // Moves a pinned tab to the first place after the pinned block and unmarks it.
    void UnPinTab(int index);
    bool TabPinned(int index) const { return m_geo.tabPinned(index); }
    int GetTabAtXY(int x, int y) const { return m_geo.tabAt(QPoint(x, y)); }

    std::array<QString, kPageCount> PageName;
    std::array<QString, kPageCount> NoOfItems;
    QString RenameStr = QStringLiteral("Rename");
    QString New_PartsListName_Str = QStringLiteral("New parts list name");

    // The strip's own popup for a tab (-1: the point was on no tab). Made anew each time.
    QMenu *buildPopup(int tab);
    void renameTab(int tab);

    // The text of the hint for a point, empty when the tab's caption fits.
    QString hintAt(QPoint p) const;

Q_SIGNALS:
    void OnTabChange();
    void OnTabNameChange();
    // The add button was clicked (pressed and released on it).
    void OnAddClick();
    // A close button was clicked; the tab is deleted when a handler sets close.
    void OnCloseTab(int index, bool &close);
    // The image of a tab: an index into Images, -1 for none.
    void OnGetImageIndex(int tab, int &index);
    // After a tab is painted: its rectangle, caption and state, for drawing of one's own.
    void OnCustomDraw(QPainter &canvas, const QRect &rect, const QString &text, TabState state,
                      int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    DesktopPrompts m_desktopPrompts{this};
    UserPrompts *m_prompts = &m_desktopPrompts;
    struct TabPaint {
        int index;
        int left;
        int width;
    };
    QColor backgroundColor() const;
    QColor fill(int state) const; // 0 inactive, 1 active, 2 hot
    void drawTab(QPainter &p, const TabPaint &t, int state, const TabPaint *leftNeighbour,
                 bool fade, bool onStrip);
    int imageIndex(int tab) const;
    bool imagesAssigned() const;
    void drawCloseButton(QPainter &p, int index, int right);
    void drawText(QPainter &p, const QRect &r, const QString &caption, int state);
    void drawAddButton(QPainter &p);
    int closeUnder(QPoint pos) const;
    // The tabs changed; `active` becomes active and is brought into view (from the start of the
    // scrolled strip when `fromStart` or when it is the last tab).
    void afterListChange(int active, bool fromStart = false);
    QColor clearColour() const;
    void clearToBackground(QPainter &p, const QPolygon &area) const;
    void paintStrip(QPainter &p);
    void dragTo(QPoint pos);
    void drawTabSet(QPainter &p, const std::vector<TabPaint> &tabs, bool onStrip);
    void drawArrow(QPainter &p, int x0, bool left, bool enabled);
    void updateArrowHold(QPoint pos, Qt::MouseButtons buttons);
    void onPopupTag(int tag);

    TabStripGeometry m_geo;
    Colors m_colors;
    int m_hot = -1;
    // The close button under the pointer or pressed (its tab), and the add button's state.
    int m_tabX = -1;
    bool m_closeDown = false, m_hotClose = false;
    bool m_buttonDown = false, m_hotButton = false;
    // Dragging: the dragged tab's left edge and the pointer's offset from it.
    bool m_dragging = false;
    QPoint m_dragPoint{-1, -1};
    int m_dragX = 0, m_dragOff = 0;
    int m_popUpTab = -1;
    bool m_scrollLeft = false;
    QTimer m_scrollTimer;
    QMenu *m_popup = nullptr;
};
