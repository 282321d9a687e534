/*
 * Builds bare windows with one widget for each object named by the main and parts-list text rules
 * and registers every window with the writer. apply then writes a block of a language table into
 * them, and the readers return the resulting texts. Windows are kept by name in m_roots; ensure
 * makes a window's root on first use, plus a widget whose kind fits the text property.
 */
#include "LanguageTestWindows.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVariant>

using P = TextProperty;

LanguageTestWindows::LanguageTestWindows()
{
    // Copy pieces read from their source, so sources need objects as well as targets.
    for (const auto *rules : {&mainWindowTextRules(), &partsListWindowTextRules()}) {
        for (const TextRule &r : *rules) {
            ensure(r.target);
            for (const TextPiece &p : r.pieces) {
                if (p.kind == TextPiece::Copy)
                    ensure(p.source);
            }
        }
    }
    // Registered only once every widget exists.
    for (auto &[name, root] : m_roots)
        writer.addWindow(name, root.get());
}

void LanguageTestWindows::ensure(const TextTarget &t)
{
    auto &root = m_roots[t.window];
    if (!root) {
        root = std::make_unique<QWidget>();
        // An empty window name stands for the main form.
        root->setObjectName(t.window.isEmpty() ? QStringLiteral("MainForm") : t.window);
    }
    // Field targets are properties of the root rather than children, and an existing object is not
    // made twice.
    if (t.object.isEmpty() || t.property == P::Field || root->findChild<QObject *>(t.object))
        return;
    QWidget *w = nullptr;
    if (t.property == P::ColumnTitle || t.property == P::ColumnHint) {
        auto *view = new QTreeView(root.get());
        // Twenty columns give column titles and hints up to index 19 a place.
        view->setModel(new QStandardItemModel(0, 20, view));
        w = view;
    } else if (t.property == P::TextHint) {
        w = new QLineEdit(root.get());
    } else {
        w = new QPushButton(root.get());
    }
    w->setObjectName(t.object);
}

QObject *LanguageTestWindows::object(const QString &window, const QString &object) const
{
    QWidget *root = m_roots.at(window).get();
    return object.isEmpty() ? root : root->findChild<QObject *>(object);
}

QString LanguageTestWindows::value(const char *window, const char *name, TextProperty property,
                                   int column) const
{
    const QString w = QString::fromLatin1(window);
    // Field values live as dynamic properties of the root.
    if (property == P::Field)
        return m_roots.at(w)->property(name).toString();
    const QObject *o = object(w, QString::fromLatin1(name));
    return o ? InterfaceTextWriter::text(o, property, column) : QString();
}

QStringList LanguageTestWindows::allTexts() const
{
    QStringList out;
    for (const auto &[name, root] : m_roots) {
        out << root->windowTitle();
        for (const QByteArray &p : root->dynamicPropertyNames())
            out << root->property(p.constData()).toString();
        for (QObject *o : root->findChildren<QObject *>()) {
            // Every child object, widget or not, is asked for these three; -1 marks a property
            // that has no column.
            for (P p : {P::Caption, P::Hint, P::TextHint})
                out << InterfaceTextWriter::text(o, p, -1);
            if (auto *v = qobject_cast<QTreeView *>(o)) {
                for (int c = 0; c < v->model()->columnCount(); ++c)
                    out << InterfaceTextWriter::text(o, P::ColumnTitle, c)
                        << InterfaceTextWriter::text(o, P::ColumnHint, c);
            }
        }
    }
    return out;
}

bool LanguageTestWindows::apply(const QByteArray &table, int block, const TextOptions &options)
{
    // The first call always parses, even empty bytes; later calls with empty bytes reuse the last
    // table, so a test can switch blocks without parsing again.
    if (!m_table || !table.isEmpty())
        m_table = LanguageTable::fromBytes(table);
    if (!m_table)
        return false;
    const Texts texts(m_table.get(), block);
    writer.apply(mainWindowTextRules(), texts, options);
    writer.apply(partsListWindowTextRules(), texts, options);
    return true;
}

int LanguageTestWindows::controlCount() const
{
    int n = 0;
    for (const auto &[name, root] : m_roots)
        n += int(root->findChildren<QWidget *>().size()) + 1;
    return n;
}
