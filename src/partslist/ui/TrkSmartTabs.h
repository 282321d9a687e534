#pragma once

#include "partslist/TabStripGeometry.h"

#include <QColor>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QMenu;

// The tab strip above the parts lists: overlapping trapezoid tabs, drawn anti-aliased, that
// switch to a scrolling layout with two arrows when they no longer fit. A right click offers
// renaming the clicked list and a list of all tabs. Geometry and hit tests live in
// TabStripGeometry; this class paints and handles the pointer.
class TrkSmartTabs : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPageCount = 10;

    explicit TrkSmartTabs(QWidget *parent = nullptr);

    struct Colors {
        QColor tabActive{0xFF, 0xFF, 0xFF}, tabHot{0xFF, 0xFF, 0xFF}, tabInActive{0xFF, 0xFF, 0xFF};
        QColor txtActive{0, 0, 0}, txtHot{0, 0, 0}, txtInActive{0, 0, 0};
        QColor brdActive{0, 0, 0}, brdHot{0, 0, 0}, brdInActive{0, 0, 0};
        QColor brdBottom{0x80, 0x80, 0x80};
        QColor background; // invalid: the palette's button colour
        int levelActive = 255, levelHot = 192, levelInActive = 224;
    };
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
    bool TabPinned(int index) const { return m_geo.tabPinned(index); }
    int GetTabAtXY(int x, int y) const { return m_geo.tabAt(QPoint(x, y)); }

    std::array<QString, kPageCount> PageName;
    std::array<QString, kPageCount> NoOfItems;
    QString RenameStr = QStringLiteral("Rename");
    QString New_PartsListName_Str = QStringLiteral("New parts list name");

    // The strip's own popup for a tab (-1: the point was on no tab). Made anew each time.
    QMenu *buildPopup(int tab);
    // Asks for a new name; nullopt when the user cancels. Replaceable for tests.
    std::function<std::optional<QString>(const QString &caption, const QString &prompt,
                                         const QString &text)>
        askName;
    void renameTab(int tab);

    // The text of the hint for a point, empty when the tab's caption fits.
    QString hintAt(QPoint p) const;

Q_SIGNALS:
    void OnTabChange();
    void OnTabNameChange();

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
    struct TabPaint {
        int index;
        int left;
        int width;
    };
    QColor backgroundColor() const;
    QColor fill(int state) const; // 0 inactive, 1 active, 2 hot
    void drawTab(QPainter &p, const TabPaint &t, int state, const TabPaint *leftNeighbour,
                 bool fade);
    void drawTabSet(QPainter &p, const std::vector<TabPaint> &tabs, bool onStrip);
    void drawArrow(QPainter &p, int x0, bool left, bool enabled);
    void updateArrowHold(QPoint pos, Qt::MouseButtons buttons);
    void onPopupTag(int tag);

    TabStripGeometry m_geo;
    Colors m_colors;
    int m_hot = -1;
    int m_popUpTab = -1;
    bool m_scrollLeft = false;
    QTimer m_scrollTimer;
    QMenu *m_popup = nullptr;
};
