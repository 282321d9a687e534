#pragma once

#include <QLabel>
#include <QSize>

// A picture label that asks for the width its picture's proportions give at the height the label
// has: a square picture asks for its height, a 4:3 picture for four thirds of it. The
// layout around may give it less; the window never grows for it. A missing or empty picture
// leaves the width asked for as it was.
class ProportionalPicture : public QLabel {
    Q_OBJECT
public:
    explicit ProportionalPicture(QWidget *parent = nullptr);

    // The size of the picture the width follows; none (or no height) keeps the last one. True
    // when the width asked for changes with it.
    bool followPicture(QSize picture);
    // The width the picture's proportions give at this height, rounded half to even.
    int widthAtHeight(int height) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // The room the picture is shown in changed; the picture may be fitted into it anew.
    void roomChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QSize m_picture;
};
