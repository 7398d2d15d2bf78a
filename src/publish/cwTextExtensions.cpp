#include "cwTextExtensions.h"

#include <QFile>

bool TTextExtensions::load(const QString &path)
{
    m_extensions.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (!line.isEmpty())
            add(line);
    }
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
