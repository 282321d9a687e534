#include "XmlAnswer.h"

#include <pugixml.hpp>

struct XmlAnswer::Doc {
    pugi::xml_document doc;
    bool loaded = false;
};

XmlAnswer::XmlAnswer(const QString &xml) : m_doc(std::make_unique<Doc>())
{
    const QByteArray utf8 = xml.toUtf8();
    // The text is already decoded, so any encoding named in its declaration is ignored.
    const pugi::xml_parse_result r = m_doc->doc.load_buffer(
        utf8.constData(), size_t(utf8.size()), pugi::parse_default, pugi::encoding_utf8);
    m_doc->loaded = bool(r);
    if (!m_doc->loaded)
        m_doc->doc.reset();
}

XmlAnswer::~XmlAnswer() = default;
XmlAnswer::XmlAnswer(XmlAnswer &&) noexcept = default;
XmlAnswer &XmlAnswer::operator=(XmlAnswer &&) noexcept = default;

bool XmlAnswer::loaded() const
{
    return m_doc->loaded;
}

namespace {
QString stringValue(const pugi::xpath_node &n)
{
    if (n.attribute())
        return QString::fromUtf8(n.attribute().value());
    // XPath string-value: all text below the node, in document order.
    static const pugi::xpath_query wholeText("string(.)");
    return QString::fromStdString(wholeText.evaluate_string(n));
}

template <typename F> void select(const pugi::xml_document &doc, const QString &path, F &&each)
{
    if (path.isEmpty())
        return;
    try {
        const pugi::xpath_query query(path.toUtf8().constData());
        const pugi::xpath_node_set set = query.evaluate_node_set(doc);
        // Selection order is document order for the axes these paths use; sort to be sure.
        pugi::xpath_node_set sorted = set;
        sorted.sort();
        for (const pugi::xpath_node &n : sorted)
            if (!each(n))
                return;
    } catch (const pugi::xpath_exception &) {
        // A path that is not valid XPath, or one that yields no node set, selects nothing.
    }
}
} // namespace

QString XmlAnswer::value(const QString &path) const
{
    QString result;
    select(m_doc->doc, path, [&](const pugi::xpath_node &n) {
        result = stringValue(n);
        return false;
    });
    return result;
}

QStringList XmlAnswer::values(const QString &path) const
{
    QStringList result;
    select(m_doc->doc, path, [&](const pugi::xpath_node &n) {
        result.append(stringValue(n));
        return true;
    });
    return result;
}

QString GetXPathValue(const QString &path, const QString &xml)
{
    return XmlAnswer(xml).value(path);
}

QString xmlEscaped(const QString &s)
{
    QString out;
    out.reserve(s.size());
    for (QChar c : s) {
        switch (c.unicode()) {
        case u'&':
            out += QStringLiteral("&amp;");
            break;
        case u'<':
            out += QStringLiteral("&lt;");
            break;
        case u'>':
            out += QStringLiteral("&gt;");
            break;
        case u'"':
            out += QStringLiteral("&quot;");
            break;
        case u'\'':
            out += QStringLiteral("&apos;");
            break;
        default:
            out += c;
        }
    }
    return out;
}
