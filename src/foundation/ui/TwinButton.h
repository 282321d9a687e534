#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

class QAbstractButton;
class QToolButton;

// A second button for a command whose own button may lie under another page. It shows the
// original's caption, hint, enabled state and presence, and a click on it presses the original:
// the command, its rules and whatever is connected to it stay with the one button.
class TwinButton : public QObject {
public:
    // Follows `original` for as long as both live; a child of `twin`.
    TwinButton(QAbstractButton &original, QToolButton &twin);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void follow();
    void followPresence();

    // Watched as a widget: while it is destroyed it is hidden as one, no longer a button.
    QPointer<QWidget> m_original;
    QAbstractButton *m_button; // the same, for what only a button has, while m_original lives
    QToolButton &m_twin;
};
