#pragma once

#include "SiteCommands.h"

#include <QString>
#include <QStringList>

class TEditDocument;
class TPageView;
class TSurfaceController;
class TXMLWebPage;

// Ids the view keeps for itself ("Guide", "GRIDDIV", "CMP-" ...) and anything that is not a
// plain name (a letter, then letters, digits, "-" and "_") cannot become an element id: the
// id is written into pages as the block's id and must neither collide nor carry markup.
bool IsValidElementId(const QString &id);
QString InvalidElementIdMessage();

// Element ids of a page, the topmost (`zorder` highest) first: the order of the elements tree.
QStringList ElementsByZOrder(const TXMLWebPage &page);

// The element commands of the elements panel, the Delete key and the stacking commands on
// the page shown: they change the records first, then the view through the controller, and
// record their history step through the surface's host.
class TElementCommands
{
public:
    enum Stacking { BringForward, SendBackward, BringToFront, SendToBack };

    TElementCommands(TEditDocument &document, TSurfaceController &controller, TPageView &pageView);

    QStringList elementOrder() const;
    // The element alone in the selection, scrolled into view.
    void selectElement(const QString &id);
    // Renames the element whose id is oldId (selected or not). Blanks or an unknown element
    // give the old id back; an id another element has, or one that is not a valid id, is
    // refused with a message. Marks the site modified; records no step.
    TNameEdit renameElement(const QString &oldId, const QString &text);
    // DeleteSelection and its step ("Delete", or "Cut" for a cut); false when nothing was
    // deleted.
    bool deleteSelection(const QString &caption = QStringLiteral("Delete"));
    // One z-order command on the only selected element, with its step; false when nothing
    // changed.
    bool stack(Stacking how);
    // Every box and overlay gets its element's `zorder` as z-index.
    void refreshStacking();

    static QString stackingCaption(Stacking how);

private:
    TEditDocument &m_doc;
    TSurfaceController &m_controller;
    TPageView &m_pageView;
};
