#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

// The controls a panel state writes, under the object names the state gives them. The panel adds
// the controls it builds, and every other group hands over the controls of its own that the state
// names when the window is composed; an object's own name is its key, so nothing is searched for
// in the window. A control deleted since is skipped.
class PanelStateTargets {
public:
    // Adds a control under its object name, after those already added under that name.
    void add(QObject &control);
    // The first control of that name and type T; none when no such control was handed over.
    template <class T> T *find(const QString &name) const
    {
        for (const QPointer<QObject> &o : m_targets.value(name))
            if (auto *t = qobject_cast<T *>(o.data()))
                return t;
        return nullptr;
    }

private:
    QHash<QString, QList<QPointer<QObject>>> m_targets;
};
