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
    for (QWidget *w : root->findChildren<QWidget *>(n)) {
        apply(w);
        found = true;
    }
    for (QAction *a : root->findChildren<QAction *>(n)) {
        apply(a);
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
