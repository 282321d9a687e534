/*
 * Gives a tool button a hover style in the colours of a panel's palette, swapped, and applies it
 * again through a watcher whenever the panel's palette changes.
 */
#include "foundation/ui/controls/HotTrack.h"

#include <QEvent>
#include <QPointer>
#include <QToolButton>
#include <QWidget>

namespace {

void apply(QToolButton &button, const QWidget &panel)
{
    const QPalette p = panel.palette();
    button.setStyleSheet(
        QStringLiteral("QToolButton:hover { background-color: %1; color: %2; }")
            .arg(p.color(QPalette::WindowText).name(), p.color(QPalette::Window).name()));
}

// Parented to the panel it watches, so it never outlives it.
class PanelColourWatcher : public QObject {
public:
    PanelColourWatcher(QToolButton &button, QWidget &panel) : QObject(&panel), m_button(&button)
    {
        panel.installEventFilter(this);
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::PaletteChange && m_button)
            apply(*m_button, *static_cast<QWidget *>(watched));
        return false;
    }

private:
    // Turns null if the button is destroyed first, so later palette changes skip it.
    QPointer<QToolButton> m_button;
};

} // namespace

void hotTrackInFontColourOf(QToolButton &button, QWidget &panel)
{
    apply(button, panel);
    new PanelColourWatcher(button, panel);
}
