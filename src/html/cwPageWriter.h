#pragma once

#include <QString>

class TXMLWebPage;

// The full HTML text of the page (CR LF line ends): document type, head with meta tags,
// transitions, title, head code, password script, style sheet and scripts; the body tag; the
// blocks of all elements in stacking order. Sorts the page's element list by z-order. Sets the
// current run's active content flag when the page holds Flash or media. A component script
// that is missing raises EQuillError naming it.
// In a run whose page output (RunPageOutput) is the standards output, the standards page
// (cwStandardsPage.h) instead.
QString WriteDocument(TXMLWebPage &page, bool exportMode);

// The character set a page written in the current run is saved in (SavePageText): UTF-8 in the
// standards output, else the page's own setting.
QString WrittenPageCharset(const TXMLWebPage &page);
