#pragma once

#include <QString>

class TXMLWebPage;

// The page in the standards output: an HTML5 document in UTF-8 with the same elements as the
// Classic HTML page, valid markup, and every element's box in one rule of the page's style
// block. Same contract as WriteDocument otherwise.
QString WriteStandardsDocument(TXMLWebPage &page, bool exportMode);
