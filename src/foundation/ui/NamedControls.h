#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

class QObject;

// Controls reached by object name: visibility rules, captions and hints name their controls
// rather than hold them. This (with the interface-text rules) is the one place
// that finds controls by name, because the stored settings and the language texts address them by
// these names; every other hand-over between groups is typed. A name that reaches nothing is a rule
// without its control, so every miss is noted; a check of the composed windows reads the notes.
namespace NamedControls {

// Shows or hides every widget and menu entry of that name below root; false when there is none.
bool setVisible(QObject *root, const QString &name, bool visible);
inline bool setVisible(QObject *root, const char *name, bool visible)
{
    return setVisible(root, QString::fromLatin1(name), visible);
}
// Several such rules at once, in their order (one walk of the window).
void setVisible(QObject *root, const std::vector<std::pair<QString, bool>> &rules);
// Enables or disables them in the same way.
bool setEnabled(QObject *root, const QString &name, bool enabled);
inline bool setEnabled(QObject *root, const char *name, bool enabled)
{
    return setEnabled(root, QString::fromLatin1(name), enabled);
}

// The caption (hint: the tool tip) the interface texts gave the first widget of that name below
// root: a label's or a button's text; empty when there is none.
QString caption(QObject *root, const QString &name, bool hint);
// Whether the widget (else the menu entry) of that name below root is shown as its rules say;
// a miss is noted and counts as hidden.
bool isShown(QObject *root, const QString &name);
// The first control of that name below root (nearest first), for captions addressed by name; the
// controls of a dialog below root are not root's own and are left out.
QObject *find(const QObject *root, const QString &name);

// Every object below root in findChildren's order (each child, then its descendants), the
// dialogs root owns included but not what they hold: a dialog is a window of its own, whose
// controls are named through it. Where `docked` is given, the windows it names (a window docked
// into root) are left out whole.
void forEachOwnControl(const QObject *root, const std::function<void(QObject *)> &visit,
                       const std::function<bool(const QObject *)> &docked = {});

// The names below one root, taken once for many look-ups in a window that does not change
// meanwhile; each answers as find() would.
class NameIndex {
public:
    explicit NameIndex(const QObject *root);
    QObject *find(const QString &name) const { return m_byName.value(name, nullptr); }

private:
    void add(const QObject *parent);
    QHash<QString, QObject *> m_byName;
};

// Notes a name that found nothing below the window called windowName.
void noteMissing(const QString &windowName, const QString &name);
// "window.name" of every miss since the program started (or the last clearMissing), sorted.
QStringList missing();
void clearMissing();

} // namespace NamedControls
