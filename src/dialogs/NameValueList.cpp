/*
 * Reads and writes name/value lists, and checks names and values so that what is written reads
 * back unchanged.
 */
#include "NameValueList.h"

#include <QStringList>

TNameValueList ReadNameValueList(const QString &text)
{
    TNameValueList list;
    QString normalised = text;
    // CR LF and lone CR become LF first, so text from any platform splits into the same lines.
    normalised.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normalised.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = normalised.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        // Whitespace-only lines are skipped, but ";" counts only in the first column; nothing is
        // trimmed, "a=b=c" gives name "a" and value "b=c", and a line without "=" is a name with
        // an empty value.
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            list.append({line, QString()});
        else
            list.append({line.left(eq), line.mid(eq + 1)});
    }
    return list;
}

QString WriteNameValueList(const TNameValueList &list)
{
    QStringList lines;
    lines.reserve(list.size());
    for (const TNameValue &entry : list)
        lines.append(entry.name + QLatin1Char('=') + entry.value);
    // No CR LF follows the last line.
    return lines.join(QLatin1String("\r\n"));
}

QString CheckNameValueName(const QString &name)
{
    if (name.trimmed().isEmpty())
        return QStringLiteral("Please enter a name.");
    if (name.contains(QLatin1Char('=')) || name.contains(QLatin1Char('\n'))
        || name.contains(QLatin1Char('\r')))
        return QStringLiteral("A name cannot contain \"=\" or a line break.");
    if (name.startsWith(QLatin1Char(';')))
        return QStringLiteral("A name cannot begin with \";\".");
    return QString();
}

QString CheckNameValueValue(const QString &value)
{
    if (value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r')))
        return QStringLiteral("A value cannot contain a line break.");
    return QString();
}
