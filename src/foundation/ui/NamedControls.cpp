#include "NamedControls.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QHash>
#include <QLabel>
#include <QSet>
#include <QToolBar>
#include <QWidget>

namespace {

QSet<QString> &misses()
{
    static QSet<QString> set;
    return set;
}

// Applies to a widget or a menu entry; false for any other object.
template <typename Apply> bool applyToControl(QObject *o, Apply apply)
{
    if (auto *w = qobject_cast<QWidget *>(o))
        apply(w);
    else if (auto *a = qobject_cast<QAction *>(o))
        apply(a);
    else
        return false;
    return true;
}

template <typename Apply> bool forEachNamed(QObject *root, const QString &n, Apply apply)
{
    if (!root)
        return false;
    bool found = false;
    for (QObject *o : root->findChildren<QObject *>(n))
        found = applyToControl(o, apply) || found;
    if (!found)
        NamedControls::noteMissing(root->objectName(), n);
    return found;
}

// A tool bar shows and hides its widgets by their actions: a widget hidden only itself would come
// back with the bar's next layout.
void setShown(QWidget *w, bool visible)
{
    if (auto *bar = qobject_cast<QToolBar *>(w->parentWidget()))
        for (QAction *a : bar->actions())
            if (bar->widgetForAction(a) == w)
                a->setVisible(visible);
    w->setVisible(visible);
}

void setShown(QAction *a, bool visible)
{
    a->setVisible(visible);
}

} // namespace

namespace NamedControls {

bool setVisible(QObject *root, const QString &name, bool visible)
{
    return forEachNamed(root, name, [visible](auto *o) { setShown(o, visible); });
}

void setVisible(QObject *root, const std::vector<std::pair<QString, bool>> &rules)
{
    if (!root)
        return;
    // One walk of the window for all of them; a walk per name is most of what these cost.
    QHash<QString, QList<QObject *>> named;
    for (const auto &rule : rules)
        named.insert(rule.first, {});
    for (QObject *o : root->findChildren<QObject *>())
        if (auto it = named.find(o->objectName()); it != named.end())
            it->append(o);
    for (const auto &[name, visible] : rules) {
        bool found = false;
        for (QObject *o : std::as_const(named[name]))
            found = applyToControl(o, [v = visible](auto *c) { setShown(c, v); }) || found;
        if (!found)
            noteMissing(root->objectName(), name);
    }
}

bool setEnabled(QObject *root, const QString &name, bool enabled)
{
    return forEachNamed(root, name, [enabled](auto *o) { o->setEnabled(enabled); });
}

QString caption(QObject *root, const QString &name, bool hint)
{
    const QWidget *w = root ? root->findChild<QWidget *>(name) : nullptr;
    if (!w)
        return {};
    if (hint)
        return w->toolTip();
    if (const auto *label = qobject_cast<const QLabel *>(w))
        return label->text();
    if (const auto *button = qobject_cast<const QAbstractButton *>(w))
        return button->text();
    return {};
}

bool isShown(QObject *root, const QString &name)
{
    if (!root)
        return false;
    if (const QWidget *w = root->findChild<QWidget *>(name))
        return !w->isHidden();
    if (const QAction *a = root->findChild<QAction *>(name))
        return a->isVisible();
    noteMissing(root->objectName(), name);
    return false;
}

namespace {
// A dialog a window owns is a window of its own, whose controls are named through it: a control of
// the same name in the copy options dialog must not stand in for the main window's.
bool ownWindow(const QObject *o)
{
    return qobject_cast<const QDialog *>(o) != nullptr;
}

// findChild()'s order: a parent's own children first, then each child's descendants in turn.
QObject *firstNamed(const QObject *parent, const QString &name)
{
    const QObjectList &children = parent->children();
    for (QObject *child : children)
        if (child->objectName() == name)
            return child;
    for (QObject *child : children)
        if (!ownWindow(child))
            if (QObject *found = firstNamed(child, name))
                return found;
    return nullptr;
}
} // namespace

QObject *find(const QObject *root, const QString &name)
{
    return root ? firstNamed(root, name) : nullptr;
}

void forEachOwnControl(const QObject *root, const std::function<void(QObject *)> &visit,
                       const std::function<bool(const QObject *)> &docked)
{
    if (!root)
        return;
    for (QObject *child : root->children()) {
        if (docked && docked(child))
            continue;
        visit(child);
        if (!ownWindow(child))
            forEachOwnControl(child, visit, docked);
    }
}

NameIndex::NameIndex(const QObject *root)
{
    if (root)
        add(root);
}

void NameIndex::add(const QObject *parent)
{
    // find()'s order and its dialogs left out; the first of a name stays.
    const QObjectList &children = parent->children();
    for (QObject *child : children)
        if (const QString name = child->objectName(); !name.isEmpty() && !m_byName.contains(name))
            m_byName.insert(name, child);
    for (QObject *child : children)
        if (!ownWindow(child))
            add(child);
}

void noteMissing(const QString &windowName, const QString &name)
{
    misses().insert(windowName + u'.' + name);
}

QStringList missing()
{
    QStringList list(misses().cbegin(), misses().cend());
    list.sort();
    return list;
}

void clearMissing()
{
    misses().clear();
}

} // namespace NamedControls
