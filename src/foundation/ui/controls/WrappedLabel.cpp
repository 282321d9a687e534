#include "foundation/ui/controls/WrappedLabel.h"

#include <QEvent>

namespace {
// A layout pass asks for a handful of widths; a few passes' worth is plenty.
constexpr std::size_t kMaxAnswers = 8;
} // namespace

TWrappedLabel::TWrappedLabel(QWidget *parent) : QLabel(parent)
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
    const int height = QLabel::heightForWidth(width);
    if (m_answers.size() == kMaxAnswers)
        m_answers.erase(m_answers.begin());
    m_answers.push_back({width, height});
    return height;
}

void TWrappedLabel::changeEvent(QEvent *event)
{
    // A new font or style measures the same text differently.
    m_answers.clear();
    QLabel::changeEvent(event);
}
