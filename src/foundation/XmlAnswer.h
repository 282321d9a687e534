#pragma once

#include <QString>
#include <QStringList>

#include <memory>

// One XML answer of a web service, parsed once and read by XPath. Element names are matched as
// they are written, prefix included ("xQarto:Document"): the peers' answers use prefixes without
// declaring them, so no namespace mapping is applied. A text that is not well-formed XML reads as
// an empty document.
class XmlAnswer {
public:
    explicit XmlAnswer(const QString &xml);
    ~XmlAnswer();
    XmlAnswer(XmlAnswer &&) noexcept;
    XmlAnswer &operator=(XmlAnswer &&) noexcept;

    bool loaded() const;
    // The XPath string-value of the first selected node in document order: an attribute's value
    // or all text below an element. Empty when nothing is selected or the path is not valid.
    QString value(const QString &path) const;
    // The string-values of every selected node in document order.
    QStringList values(const QString &path) const;

private:
    struct Doc;
    std::unique_ptr<Doc> m_doc;
};

// One value of an XML text (a fresh parse per call; use XmlAnswer to read several values).
QString GetXPathValue(const QString &path, const QString &xml);

// Characters that would end or open markup in an XML text or attribute, escaped.
QString xmlEscaped(const QString &s);
