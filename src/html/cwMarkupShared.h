#pragma once

#include <QString>
#include <QStringList>

#include "gwLinks.h" // ToFileUrl

class TXMLWebComponent;

// Pieces every element writer shares: the boxes, links, the reference fix-up of rich HTML and
// the readings of the element's attributes. Export mode (exportMode true) refers to files by the
// names the export chose; preview mode refers to local files by file URLs.

// Text and number readings of an attribute (absent: "" and 0).
QString Attr(const TXMLWebComponent &element, const char *name);
QString Attr(const TXMLWebComponent &element, const QString &name);
int Num(const TXMLWebComponent &element, const char *name);
int Num(const TXMLWebComponent &element, const QString &name);
// "name" followed by the decimal index, for the numbered attribute families.
QString Indexed(const char *name, int index);

// A value for a double-quoted HTML attribute: its double quotes become &quot; so that it cannot
// end the attribute early.
QString QuoteAttr(const QString &value);

// The part after the last '/', '\' or ':'.
QString FileNamePart(const QString &path);
// The local path of a "download://" link.
QString DownloadLinkPath(const QString &link);

// The element's main file: exportfilename in export mode, else the file URL of the local path
// held in previewAttr (only when it exists).
QString MainSource(const TXMLWebComponent &element, bool exportMode, const char *previewAttr);

QString SizedBoxStart(const TXMLWebComponent &element, bool withBorder, bool withBackground);
QString PlainBoxStart(const QString &id, int left, int top, int zIndex);
QString AttrPair(const QString &name, const QString &value);
QString ResolveLink(const QString &link, const QString &downloadName, bool exportMode);
QString WrapLink(const TXMLWebComponent &element, const QString &html, bool exportMode);
QString FixReferences(const TXMLWebComponent &element, const QString &html, bool exportMode);
// The page's file name for a page id, "#" when no page has it.
QString PageFileNameForId(const QString &pageId);

inline const QString kLineBreak = QStringLiteral("\r\n");

// The items of a comma text list (files, links, titles): separated by commas, an unquoted blank
// also ends an item, a double-quoted item keeps its blanks and commas ("" inside is one quote).
QStringList CommaTextItems(const QString &text);
// Item index of a list, empty when the list is shorter.
QString ItemAt(const QStringList &items, qsizetype index);
