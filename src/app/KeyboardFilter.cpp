#include "KeyboardFilter.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QToolTip>
#include <QWidget>

KeyboardFilter::KeyboardFilter(std::function<void(int)> onFunctionKey, QObject *parent)
    : QObject(parent), m_onFunctionKey(std::move(onFunctionKey))
{
}

bool KeyboardFilter::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
        // A key event reaches the top-level window first and is then passed on to the widgets;
        // looking at the window's delivery alone sees each event exactly once.
        if (!watched->isWindowType())
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        const int k = key->key();
        if (k >= Qt::Key_F1 && k <= Qt::Key_F12) {
            const bool released = type == QEvent::KeyRelease && !key->isAutoRepeat();
            const bool repeated = type == QEvent::KeyPress && key->isAutoRepeat();
            if ((released || repeated) && m_onFunctionKey)
                m_onFunctionKey(k - Qt::Key_F1 + 1);
        }
        return false;
    }
    if (type == QEvent::ToolTip) {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget || widget->toolTip().isEmpty())
            return false;
        const auto *help = static_cast<QHelpEvent *>(event);
        QToolTip::showText(help->globalPos(), widget->toolTip(), widget, {}, 5000);
        return true;
    }
    return false;
}
