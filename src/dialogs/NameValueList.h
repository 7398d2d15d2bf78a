#pragma once

#include <QList>
#include <QString>

// The name/value lists of plug-in parameters (`customparams`) and menu options (`options`):
// one "name=value" line per entry, lines separated by CR LF. Blank lines and lines beginning
// with ";" are skipped; the name ends at the first "=". Every line is kept as its own row, so a
// name that repeats keeps each of its values, and a value may hold "=", "," or quotes.
struct TNameValue
{
    QString name;
    QString value;
    bool operator==(const TNameValue &other) const = default;
};
using TNameValueList = QList<TNameValue>;

TNameValueList ReadNameValueList(const QString &text);
QString WriteNameValueList(const TNameValueList &list);

// The message for a name that would not read back as typed (empty, holding "=" or a line
// break, or beginning with ";"); empty when the name is fine.
QString CheckNameValueName(const QString &name);
// The message for a value that would not read back as typed (a line break); empty when fine.
QString CheckNameValueValue(const QString &value);
