#pragma once

#include <QFont>
#include <QString>

// Fonts named as the documents name them (Windows family names) resolved to installed ones:
// the metric-compatible Liberation families for the common names, else fontconfig's
// substitute, so a caption never comes out as empty boxes.
QString ResolveFontFamily(const QString &name);

// A font of size points at 96 dots per inch, so pictures have the same pixels on every
// screen. style: 1 bold, 2 italic, 4 underline, 8 strike-out.
QFont MakeFont(const QString &name, int points, int style);
