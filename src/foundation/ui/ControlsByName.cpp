#include "ControlsByName.h"

#include <QAction>

#include <functional>

namespace {

bool isControl(const QObject *o)
{
    return o->isWidgetType() || qobject_cast<const QAction *>(o);
}

// The controls below parent and their order, in one number. Other objects come and go with every
// key (text layouts, web replies, animations) and are never looked up.
std::size_t shapeOf(const QObject &parent, std::size_t seed)
{
    for (const QObject *child : parent.children()) {
        if (isControl(child))
            seed = seed * 1099511628211u ^ std::hash<const void *>()(child);
        seed = shapeOf(*child, seed);
    }
    return seed;
}

} // namespace

void ControlsByName::refresh()
{
    const std::size_t shape = shapeOf(m_root, 1469598103934665603u);
    if (shape == m_shape)
        return;
    m_found.clear();
    m_shape = shape;
    // A control renamed later is found under its new name.
    for (QObject *o : m_root.findChildren<QObject *>())
        if (isControl(o))
            connect(o, &QObject::objectNameChanged, this, &ControlsByName::forget,
                    Qt::UniqueConnection);
}

void ControlsByName::lookUp(const QList<QString> &names)
{
    Found wanted;
    for (const QString &name : names)
        if (!m_found.contains(name))
            wanted.insert(name, {});
    if (wanted.isEmpty())
        return;
    collect(m_root, wanted);
    m_found.insert(wanted);
}

// QObject's own search order: a parent's children first, then the descendants of each child in
// turn.
void ControlsByName::collect(const QObject &parent, Found &wanted)
{
    const QObjectList &children = parent.children();
    for (QObject *child : children) {
        const auto it = wanted.find(child->objectName());
        if (it != wanted.end())
            it->push_back(child);
    }
    for (const QObject *child : children)
        collect(*child, wanted);
}

QList<QObject *> ControlsByName::objects(const QString &name)
{
    auto it = m_found.constFind(name);
    if (it == m_found.cend()) {
        lookUp({name});
        it = m_found.constFind(name);
    }
    QList<QObject *> out;
    for (const QPointer<QObject> &o : *it) {
        // A control deleted since: the window is searched as it is now.
        if (!o) {
            m_found.remove(name);
            return objects(name);
        }
        out.push_back(o.data());
    }
    return out;
}
