#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <cstddef>

// The controls (widgets and menu entries) below a window found by object name, as
// QObject's own search for a child by name finds them, without a walk over the whole window for
// every name: the detail panel writes some seventy named controls after every key, and each walk
// reads the names of the window's fifteen hundred objects. What a walk found is kept while the
// window holds the same controls under the same names; refresh() checks that with a walk that reads
// no names. The panel's state and the language texts name their controls, hence the look-up by name
// here.
class ControlsByName : public QObject {
public:
    explicit ControlsByName(const QObject &root) : m_root(root) {}

    // Forgets what was found once controls were added below the window, removed or renamed.
    void refresh();
    // Looks the names not known yet up, all in one walk.
    void lookUp(const QList<QString> &names);
    // The first object of type T and that name, in the order of QObject's own search.
    template <class T> T *find(const QString &name)
    {
        for (QObject *o : objects(name))
            if (auto *t = qobject_cast<T *>(o))
                return t;
        return nullptr;
    }

private:
    using Found = QHash<QString, QList<QPointer<QObject>>>;
    // The objects of that name in the order of QObject's own search.
    QList<QObject *> objects(const QString &name);
    static void collect(const QObject &parent, Found &wanted);

    void forget() { m_found.clear(); }

    const QObject &m_root;
    std::size_t m_shape = 0;
    Found m_found;
};
