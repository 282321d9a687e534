#include "NamedControls.h"

#include <QAction>
#include <QSet>
#include <QWidget>

namespace {

QSet<QString> &misses()
{
    static QSet<QString> set;
    return set;
}

template <typename Apply> bool forEachNamed(QObject *root, const QString &n, Apply apply)
{
    if (!root)
        return false;
    bool found = false;
    for (QObject *o : root->findChildren<QObject *>(n)) {
        if (auto *w = qobject_cast<QWidget *>(o))
            apply(w);
        else if (auto *a = qobject_cast<QAction *>(o))
            apply(a);
        else
            continue;
        found = true;
    }
    if (!found)
        NamedControls::noteMissing(root->objectName(), n);
    return found;
}

} // namespace

namespace NamedControls {

bool setVisible(QObject *root, const QString &name, bool visible)
{
    return forEachNamed(root, name, [visible](auto *o) { o->setVisible(visible); });
}

bool setEnabled(QObject *root, const QString &name, bool enabled)
{
    return forEachNamed(root, name, [enabled](auto *o) { o->setEnabled(enabled); });
}

QObject *find(const QObject *root, const QString &name)
{
    return root ? root->findChild<QObject *>(name) : nullptr;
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
