#include "foundation/ui/TwinButton.h"

#include <QAbstractButton>
#include <QEvent>
#include <QToolButton>

TwinButton::TwinButton(QAbstractButton &original, QToolButton &twin)
    : QObject(&twin), m_original(&original), m_button(&original), m_twin(twin)
{
    original.installEventFilter(this);
    // A caption alone changes without an event of the original's: it is taken again whenever
    // the twin comes into sight.
    twin.installEventFilter(this);
    connect(&twin, &QAbstractButton::clicked, this, [this] {
        if (m_original)
            m_button->click();
    });
    // Without its original the command is gone: so is the twin.
    connect(&original, &QObject::destroyed, &twin, &QWidget::hide);
    follow();
}

bool TwinButton::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::EnabledChange:
    case QEvent::ToolTipChange:
        if (watched == m_original)
            follow();
        break;
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
        if (watched == m_original)
            followPresence();
        break;
    case QEvent::Show:
        if (watched == &m_twin)
            follow();
        break;
    default:
        break;
    }
    return false;
}

void TwinButton::follow()
{
    if (!m_original)
        return;
    m_twin.setText(m_button->text());
    m_twin.setToolTip(m_original->toolTip());
    m_twin.setEnabled(m_original->isEnabled());
    // The original's menu on its arrow, if it has one, is the twin's too.
    if (const auto *tool = qobject_cast<const QToolButton *>(m_button)) {
        if (m_twin.menu() != tool->menu())
            m_twin.setMenu(tool->menu());
        m_twin.setPopupMode(tool->popupMode());
    }
    followPresence();
}

void TwinButton::followPresence()
{
    // The original's own choice, not whether the page over it lets it show.
    if (m_original)
        m_twin.setVisible(!m_original->isHidden());
}
