#pragma once

#include <QComboBox>
#include <QModelIndex>
#include <QStyleOptionViewItem>

#include <functional>

class QPainter;

// A combo box whose entries its owner draws, each 22 pixels high, as soon as a draw handler is
// set; without one it is an ordinary combo box. Closed, it shows its text on the palette's base
// colour, as a box one types into does, so that a colour given to the box is seen.
class TComboBox : public QComboBox {
    Q_OBJECT
public:
    using DrawItem =
        std::function<void(QPainter *, const QStyleOptionViewItem &, const QModelIndex &)>;
    static constexpr int kItemHeight = 22;

    explicit TComboBox(QWidget *parent = nullptr);
    void setOnDrawItem(DrawItem handler);
    bool isOwnerDrawn() const { return static_cast<bool>(m_draw); }
    // The opened list shows at least this width of its items (their drawing, which the box
    // cannot measure), besides its frame and scroll bar.
    void setPopupContentWidth(int width) { m_popupContentWidth = width; }
    void showPopup() override;
    // The widest of count texts, measuring only the few with the most characters: a list of
    // millions cannot be measured whole before it opens. Arguments: a text's length in
    // characters (or close to it) and the text itself.
    static int widestText(qsizetype count, const std::function<qsizetype(qsizetype)> &length,
                          const std::function<QString(qsizetype)> &text,
                          const QFontMetrics &metrics);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    DrawItem m_draw;
    int m_popupContentWidth = 0;
};
