#pragma once

#include <QPointer>
#include <QWidget>

#include <vector>

class QLabel;

// The shown product's message and additional information 5 to 9 in the window's top bar: two
// rows of columns 300 pixels apart, a label's place fixed by its column whatever the others show.
// The bar is as wide as its last column with a label shown.
class TopBarLabels : public QWidget {
    Q_OBJECT
public:
    static constexpr int kColumnWidth = 300;

    explicit TopBarLabels(QWidget *parent = nullptr);
    // Takes `label` into the bar at that row (0 the upper, 1 the lower) and column (from 0).
    void place(QLabel *label, int row, int column);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Place {
        QPointer<QLabel> label;
        int row = 0;
        int column = 0;
    };
    int rowHeight() const;
    // A label shown, hidden or given another text: the bar's width and the labels' places.
    void resized();
    void arrange();

    std::vector<Place> m_places;
};
