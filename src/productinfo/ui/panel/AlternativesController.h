#pragma once

#include <QObject>

class CopyController;
class ProductInfoPanel;
class QMenu;
class QWidget;

// Column 4 of the additional information lists up to four alternatives of the product when its
// add-on file says so: the label shows them (with the stroke entered), and the label's menu gets
// their copy items, the comparison with them and one CAD comparison item per alternative.
class AlternativesController : public QObject {
    Q_OBJECT
public:
    AlternativesController(QWidget &window, ProductInfoPanel &panel, CopyController &copies);

    // Fills the label and the menu from the shown product's column 4 and the stroke.
    void FillAlternatives();

private:
    QWidget &m_window;
    ProductInfoPanel &m_panel;
    CopyController &m_copies;
    QMenu *m_menu = nullptr;
};
