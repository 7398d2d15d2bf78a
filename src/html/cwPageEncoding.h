#pragma once

#include <QByteArray>
#include <QString>

// A written page as bytes: every line ended by CR LF (a final one included), encoded in the
// character set the page declares. charset empty or "ISO-8859-1" gives ISO-8859-1, "UTF8" (or
// "UTF-8") UTF-8, any other name that set; characters the set cannot hold, and every non-ASCII
// character when the set is unknown, become numeric character references (&#233;).
QByteArray EncodePage(const QString &text, const QString &charset);
// Pages that declare no character set (preview): ASCII with numeric character references, read
// the same way whatever the browser assumes.
QByteArray EncodeUndeclaredPage(const QString &text);
