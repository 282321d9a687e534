#pragma once

#include "foundation/ui/controls/SelectableLabel.h"

#include <QMargins>

#include <memory>
#include <vector>

// A selectable label whose text wraps. While a product is shown the layouts ask it for its height
// at the same few widths again and again, and Qt lays the whole text out anew for every question;
// the label keeps its answers until anything they depend on changes.
class TWrappedLabel : public TSelectableLabel {
public:
    explicit TWrappedLabel(QWidget *parent = nullptr);

    int heightForWidth(int width) const override;

protected:
    void changeEvent(QEvent *event) override;

private:
    // What the answers were given for: the text and everything that places it.
    struct Basis {
        QString text;
        QMargins contents;
        int margin = 0, indent = 0, frame = 0;
        Qt::Alignment alignment;
        Qt::TextFormat format = Qt::AutoText;
        Qt::TextInteractionFlags interaction;
        bool wrap = false;
        bool operator==(const Basis &) const = default;
    };
    Basis basis() const;
    int measure(int width) const;

    struct Answer {
        int width, height;
    };
    mutable Basis m_basis;
    mutable std::vector<Answer> m_answers;
    mutable std::unique_ptr<QLabel> m_twin;
};
