#pragma once

#include <QSet>
#include <QString>

// The extensions of files sent in text mode (ascii.txt: one extension with its leading "." per
// line). Every other file, also one without an extension, goes in image mode.
class TTextExtensions
{
public:
    // A file that cannot be read leaves the list empty.
    bool load(const QString &path);
    void add(const QString &extension) { m_extensions.insert(extension.trimmed().toLower()); }
    bool isText(const QString &fileName) const;
    bool isEmpty() const { return m_extensions.isEmpty(); }

private:
    QSet<QString> m_extensions;
};
