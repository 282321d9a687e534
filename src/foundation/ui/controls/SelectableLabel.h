#pragma once

#include <QLabel>

// A label whose text the user can select. Qt keeps such a text in a document that it lays out
// again after every resize, and does so in the next paint, where the document's own repaint
// request cannot join that paint: the label, and every label beside it, would be painted a second
// time a moment later. This label lays its text out as soon as it is resized or shown, before the
// paint.
class TSelectableLabel : public QLabel {
public:
    explicit TSelectableLabel(QWidget *parent = nullptr);

    // Lines the text up with the reading direction of the window rather than with the text's
    // own: a Latin type code starts at the right in a right-to-left window, as its neighbours do.
    void setAlignedToReadingDirection(bool on);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void layOutText();
    void alignToReadingDirection();

    bool m_readingDirection = false;
};
