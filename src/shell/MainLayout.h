#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <array>

// The main window's sizes that its layouts cannot give by themselves, as plain arithmetic over
// the sizes the window has at that moment. No size comes out negative: at the smallest window a
// label or panel is simply 0 wide.
namespace MainLayout {

inline constexpr int ZoomMin = 6;
inline constexpr int ZoomMax = 18;
inline constexpr int ZoomDefault = 12;
int zoomStep(int position, int delta); // clamped to ZoomMin .. ZoomMax

// The photo panel follows the photo's aspect ratio (halves round to even), plus the 3D button;
// a photo without height leaves the width as it was.
int photoPanelWidth(int currentWidth, QSize picture, int panelHeight, int cadButtonWidth);

struct Detail {
    int panelWidth = 0;        // PanelSubTop
    int singleSelectWidth = 0; // PanelSingleSelect
    int cadButtonWidth = 22;
    int photoWidth = 0;      // Image_SI0 (the photo panel without the button)
    int photoPanelWidth = 0; // PanelTopRight
    int symbolPictureWidth = 0;
    int symbolWidth = 0; // Image_SYM
    int partNoWidth = 0;
    int addInfo1Width = 0;
    int addInfo2Width = 0;
};
int typeCodeWidth(const Detail &d);
int descriptionWidth(const Detail &d);
int quickDatasheetWidth(const Detail &d); // each of its two columns gets half
int outdatedPanelWidth(const Detail &d);
// The docked parts list gives room back when the product list is squeezed below 15 pixels.
int partsListHeight(int partsListHeight, int productListHeight);

// The quick-start buttons are 43 apart; the customer box follows the visible ones.
int customerBoxLeft(int firstButtonLeft, int visibleButtons);

// The width a combo box needs to show its longest entry (text + 24, plus the scroll bar when the
// list scrolls); never narrower than it is.
int fitComboWidth(int currentWidth, const QList<int> &textWidths, int maxVisibleItems,
                  int scrollBarWidth);

// Buttons over the product list's header. Column lefts are those on screen, after scrolling.
struct Column {
    int left = 0;
    int width = 0;
};
struct FilterInput {
    QList<Column> columns; // product-list columns 0 ..
    int coreRangeWidth = 0;
    std::array<int, 9> filterWidths{}; // 0 for a hidden button
    int typePanelWidth = 22;
    int designationPanelWidth = 22;
    std::array<int, 9> addInfoPanelWidths{}; // 0: not shown
};
struct FilterPlacement {
    int coreRangeLeft = 0;
    std::array<int, 9> filterLefts{};
    int typePanelLeft = 0;
    int designationPanelLeft = 0;
    std::array<int, 9> addInfoPanelLefts{};
};
FilterPlacement placeFilterButtons(const FilterInput &in);

// Where a window of the frame given goes so that it lies in the work area of its screen: the
// right and bottom edges are pulled in first, then the left and top edges, so a window larger
// than the work area ends at its left and top. The size never changes.
QPoint KeepFormOnScreen(const QRect &frame, const QRect &workArea);

} // namespace MainLayout
