#pragma once

#include <QFont>
#include <QObject>

class QAction;
class QMenu;
class SettingsStore;
class ProductListPanel;
class QTreeView;
class QWidget;

// The product list's columns and zoom: widths and order kept between starts, and zoomTo() that the
// window's zoom slider calls; Ctrl+wheel over the list asks the slider for a step.
class ProductListLayout : public QObject {
    Q_OBJECT
public:
    static constexpr int kMinColumnWidth = 6;

    ProductListLayout(QWidget &window, ProductListPanel &list, QTreeView &tree,
                      SettingsStore *store);

    // Restores the stored widths and order (once the columns exist).
    void restore();
    // Writes widths and order.
    void save() const;

    // Zoom position P: list font size P (12 is 100 %), tree font P - 1, rows and header as high
    // as the font needs; after the first step columns 1 to 4 change by 9 pixels per step.
    void zoomTo(int position);
    int zoom() const { return m_zoom; }

    // Fits the columns to their contents and captions; column 1 also keeps room for the marks of
    // the shown product-filter buttons.
    void fitColumnWidths();
    // Adds the "AutoFit column width" command to the list's popup menu.
    QAction *addFitCommand(QMenu &menu);

Q_SIGNALS:
    // Ctrl+wheel: one step in (+1) or out (-1).
    void zoomStepRequested(int delta);
    // The list's font after a zoom; the quick data sheet beside the photo zooms with it.
    void listFontChanged(const QFont &font);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget &m_window;
    ProductListPanel &m_panel;
    QTreeView &m_productTree;
    SettingsStore *m_store;
    int m_zoom = 12;
    int m_lastApplied = 0; // MerkTrackBarPos: 0 before the first zoom of a run
};
