#pragma once

#include <QString>

class TXMLWebComponent;
class TXMLWebPage;

// The element's block in a written page, with its code before and after; empty for kinds that
// write nothing (0, 1, 20 and codes above 21). exportMode true refers to files by their export
// names, false by file URLs of the local files. Reads the current publish run (cwPublishRun.h).
QString PublishedMarkup(const TXMLWebComponent &element, bool exportMode);

// The fields of the form with id formId, each followed by CR LF, in list order.
QString FormFieldsMarkup(const TXMLWebPage &page, const QString &formId, bool exportMode);
