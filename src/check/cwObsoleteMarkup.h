#pragma once

#include <QStringList>

// The obsolete elements of the HTML Living Standard (applet, font, center, marquee ...) that a
// piece of typed HTML holds, as an HTML5 parser (gumbo) reads it the way a browser reads the
// page: tags inside scripts, styles, comments or attribute values do not count. Each name once,
// lower case, in the order the elements first appear. Only the first 128 KB of a piece are
// read.
QStringList ObsoleteElements(const QString &html);
