#pragma once

#include <QString>

#include <pugixml.hpp>

// The attribute readings the renderers use, over an element's XML node: text readings (absent
// is empty), number readings (absent or malformed is 0) and writes.
class TElementAttrs
{
public:
    explicit TElementAttrs(pugi::xml_node node)
        : m_node(node)
    {}

    bool Has(const char *name) const { return bool(m_node.attribute(name)); }
    QString Text(const char *name) const
    {
        return QString::fromUtf8(m_node.attribute(name).value());
    }
    int Number(const char *name) const
    {
        bool ok = false;
        const int v = Text(name).trimmed().toInt(&ok);
        return ok ? v : 0;
    }
    void SetText(const char *name, const QString &value)
    {
        pugi::xml_attribute a = m_node.attribute(name);
        if (!a)
            a = m_node.append_attribute(name);
        a.set_value(value.toUtf8().constData());
    }
    void SetNumber(const char *name, long long value) { SetText(name, QString::number(value)); }
    void Remove(const char *name) { m_node.remove_attribute(name); }

    pugi::xml_node Node() const { return m_node; }

private:
    pugi::xml_node m_node;
};
