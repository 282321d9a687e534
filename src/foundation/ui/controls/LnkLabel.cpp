/*
 * Implements the hyperlink label. Hovering swaps both the text colour and the font between their
 * normal and hover versions. A left-button release inside the label runs Execute. Execute opens
 * the link through the opener, or else through the set launcher or the global one, and then always
 * emits clicked.
 */
#include "foundation/ui/controls/LnkLabel.h"

#include "foundation/Launcher.h"
#include "foundation/ui/UserPrompts.h"

#include <QMetaMethod>
#include <QMouseEvent>

TLnkLabel::TLnkLabel(QWidget *parent) : TLnkLabel(QString(), parent) {}

TLnkLabel::TLnkLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setCursor(Qt::PointingHandCursor);
    m_normalFont = font();
    m_hoverFont = font();
    m_hoverFont.setUnderline(true);
    applyLook();
}

void TLnkLabel::setHoverFont(const QFont &font)
{
    m_hoverFont = font;
    applyLook();
}

QString TLnkLabel::ResolvePath() const
{
    // Falls back to the application-wide launcher when none was set.
    Launcher &launcher = m_launcher ? *m_launcher : Launcher::instance();
    return Launcher::ResolvePath(m_link, launcher.exeDir());
}

void TLnkLabel::Execute()
{
    if (!m_link.isEmpty()) {
        if (m_opener)
            m_opener(this);
        else if (const LaunchResult r =
                     (m_launcher ? *m_launcher : Launcher::instance()).openWithDesktop(m_link);
                 !r.ok() && !r.message.isEmpty()) {
            // A failure with an empty message is not reported at all. When something is connected
            // to openFailed, the warning is left to it.
            if (isSignalConnected(QMetaMethod::fromSignal(&TLnkLabel::openFailed)))
                Q_EMIT openFailed(r.message);
            else
                DesktopPrompts(window()).warning(QStringLiteral("Error"), r.message);
        }
    }
    Q_EMIT clicked();
}

void TLnkLabel::enterEvent(QEnterEvent *event)
{
    setHover(true);
    QLabel::enterEvent(event);
}

void TLnkLabel::leaveEvent(QEvent *event)
{
    setHover(false);
    QLabel::leaveEvent(event);
}

void TLnkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    // Only a release still inside the label counts, so dragging off cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Execute();
}

void TLnkLabel::setHover(bool hover)
{
    if (m_hover == hover)
        return;
    m_hover = hover;
    applyLook();
}

void TLnkLabel::applyLook()
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, m_hover ? m_hoverColour : m_normalColour);
    setPalette(p);
    QLabel::setFont(m_hover ? m_hoverFont : m_normalFont);
}
