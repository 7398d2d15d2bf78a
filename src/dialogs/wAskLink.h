#pragma once

#include <QString>

#include <functional>

class QWidget;
class TXMLWebSite;

// The link of a picture in the element editors (rollover, slide show, scripts, frames):
// the "Hyperlink" dialog without its style part, on the open site's pages. Returns false when
// the user cancelled; link, target and title are changed only on OK.
bool AskLink(QWidget *parent, QString &link, QString &target, QString &title);

// The site whose pages and bookmarks the dialog offers; the main window sets it.
void SetAskLinkSite(std::function<const TXMLWebSite *()> siteOf);

// Tests answer the question themselves; an empty function restores the dialog.
void SetAskLinkHandler(std::function<bool(QString &link, QString &target, QString &title)> handler);
