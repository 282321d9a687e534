#include "foundation/ui/controls/WrappedLabel.h"

#include <QEvent>

namespace {
// A layout pass asks for a handful of widths; a few passes' worth is plenty.
constexpr std::size_t kMaxAnswers = 8;
} // namespace

TWrappedLabel::TWrappedLabel(QWidget *parent) : TSelectableLabel(parent)
{
    setWordWrap(true);
}

TWrappedLabel::Basis TWrappedLabel::basis() const
{
    return {text(),       contentsMargins(),      margin(),  indent(), frameWidth(), alignment(),
            textFormat(), textInteractionFlags(), wordWrap()};
}

int TWrappedLabel::heightForWidth(int width) const
{
    if (Basis now = basis(); !(now == m_basis)) {
        m_basis = std::move(now);
        m_answers.clear();
    }
    for (const Answer &a : m_answers)
        if (a.width == width)
            return a.height;
    const int height = measure(width);
    if (m_answers.size() == kMaxAnswers)
        m_answers.erase(m_answers.begin());
    m_answers.push_back({width, height});
    return height;
}

int TWrappedLabel::measure(int width) const
{
    // Measured on a twin that is never shown. Qt measures a label by laying its shown text out at
    // the width asked and back at its own, and repaints the label each time; a layout pass after
    // the product's paint would paint the description again a frame later.
    if (!m_twin)
        m_twin = std::make_unique<QLabel>();
    QLabel &twin = *m_twin;
    twin.setFont(font());
    // The frame first: it sets the contents margins to its own width, and a label's contents
    // margins hold the frame's width as well as its own.
    twin.setFrameStyle(frameStyle());
    twin.setLineWidth(lineWidth());
    twin.setMidLineWidth(midLineWidth());
    twin.setContentsMargins(contentsMargins());
    twin.setMargin(margin());
    twin.setIndent(indent());
    twin.setAlignment(alignment());
    twin.setTextFormat(textFormat());
    twin.setTextInteractionFlags(textInteractionFlags());
    twin.setWordWrap(wordWrap());
    twin.setText(text());
    return twin.heightForWidth(width);
}

void TWrappedLabel::changeEvent(QEvent *event)
{
    // A new font or style measures the same text differently.
    m_answers.clear();
    TSelectableLabel::changeEvent(event);
}
