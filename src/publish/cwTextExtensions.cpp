#include "cwTextExtensions.h"

#include "gwSession.h"

#include <QFileInfo>

bool TTextExtensions::load(const QString &path)
{
    // The list is read where the session reads it at start-up; kept here as a set for lookups.
    m_extensions.clear();
    if (!QFileInfo(path).isReadable())
        return false;
    for (const QString &extension : LoadTextExtensions(path))
        add(extension);
    return true;
}

bool TTextExtensions::isText(const QString &fileName) const
{
    const int slash = fileName.lastIndexOf(QLatin1Char('/'));
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot <= slash)
        return false;
    return m_extensions.contains(fileName.mid(dot).toLower());
}
