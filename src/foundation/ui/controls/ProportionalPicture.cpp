#include "foundation/ui/controls/ProportionalPicture.h"

#include <QResizeEvent>

#include <cmath>

ProportionalPicture::ProportionalPicture(QWidget *parent) : QLabel(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

bool ProportionalPicture::followPicture(QSize picture)
{
    if (picture.height() <= 0 || picture.width() <= 0 || picture == m_picture)
        return false;
    const int before = widthAtHeight(height());
    m_picture = picture;
    if (widthAtHeight(height()) == before)
        return false;
    updateGeometry();
    return true;
}

int ProportionalPicture::widthAtHeight(int height) const
{
    if (m_picture.isEmpty())
        return minimumWidth();
    if (m_picture.width() == m_picture.height())
        return height;
    // The default rounding mode takes halves to the even neighbour.
    return int(std::nearbyint(double(m_picture.width()) * height / m_picture.height()));
}

QSize ProportionalPicture::sizeHint() const
{
    // The height comes from the area the label stands in; only the width is the label's wish.
    return {widthAtHeight(height()), minimumHeight()};
}

QSize ProportionalPicture::minimumSizeHint() const
{
    // Never the picture's own size: a large picture must not make the window larger.
    return {0, 0};
}

void ProportionalPicture::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    if (event->oldSize().height() != event->size().height())
        updateGeometry(); // another height asks for another width
    Q_EMIT roomChanged();
}
