#pragma once

#include <QObject>

class SettingsStore;
class QWidget;

namespace Ui {
class MainForm;
}

// The product list's columns and zoom: widths and order kept between starts, Ctrl+wheel zoom,
// and zoomTo() for the window's zoom slider.
class ProductListLayout : public QObject {
    Q_OBJECT
public:
    static constexpr int kMinZoom = 6;
    static constexpr int kMaxZoom = 30;
    static constexpr int kDefaultZoom = 12;
    static constexpr int kMinColumnWidth = 6;

    ProductListLayout(QWidget &window, Ui::MainForm &ui, SettingsStore *store);

    // Restores the stored widths, order and zoom (once the columns exist).
    void restore();
    // Writes widths, order and zoom.
    void save() const;

    // Zoom position P: list font size P (12 is 100 %), tree font P - 1, rows and header as high
    // as the font needs; after the first step columns 1 to 4 change by 9 pixels per step.
    void zoomTo(int position);
    int zoom() const { return m_zoom; }
    // "100%" and so on.
    static QString zoomText(int position);

Q_SIGNALS:
    void zoomChanged(int position);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Ui::MainForm &m_ui;
    SettingsStore *m_store;
    int m_zoom = kDefaultZoom;
    int m_lastApplied = 0; // MerkTrackBarPos: 0 before the first zoom of a run
};
