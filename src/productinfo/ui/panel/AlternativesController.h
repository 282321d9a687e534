#pragma once

#include <QObject>

#include <array>

class CopyAllController;
class CopyController;
class QAction;
class ProductInfoPanel;
class QMenu;
class QWidget;

// Column 4 of the additional information lists up to four alternatives of the product when its
// add-on file says so: the label shows them (with the stroke entered), and the label's menu gets
// their copy items, the comparison with them and one CAD comparison item per alternative.
class AlternativesController : public QObject {
    Q_OBJECT
public:
    // copyAll: the column's whole-sheet copy, which "Copy..." of the alternatives runs.
    AlternativesController(QWidget &window, ProductInfoPanel &panel, CopyController &copies,
                           CopyAllController &copyAll);

    // Fills the label and the menu from the shown product's column 4 and the stroke.
    void FillAlternatives();
    // The CAD comparison with alternative k (0 to 3); its click belongs to the CAD group. Null
    // when the label has no menu.
    QAction *cadComparison(std::size_t k) const { return m_cad[k]; }

private:
    ProductInfoPanel &m_panel;
    CopyController &m_copies;
    QMenu *m_menu = nullptr;
    QAction *m_copySub = nullptr;
    QAction *m_sheetToOutlook = nullptr; // CopyA4O
    QAction *m_compare = nullptr;
    QAction *m_compareCopy = nullptr;
    std::array<QAction *, 2> m_separators{};
    std::array<QAction *, 4> m_cad{};
};
