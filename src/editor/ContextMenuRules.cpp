/*
 * Turns the surface selection into the context menu's items. An empty selection leaves the lock
 * item disabled with the defaults. Several elements show "Size...", with "&Unlock" only when all
 * are locked. One element shows the link item and edit caption by its kind, and "&Unlock" when it
 * is locked.
 */
#include "ContextMenuRules.h"

#include "SurfaceSelection.h"
#include "dwWebComponent.h"

QString EditItemCaption(int kind)
{
    switch (kind) {
    case ctText:
    // Text and marquee share one caption.
    case ctMarquee: return QStringLiteral("&Edit Text");
    case ctImage: return QStringLiteral("Change &Image");
    case ctNav: return QStringLiteral("&Edit Navigation Bar");
    case ctFlash: return QStringLiteral("Change &Flash");
    case ctJs: return QStringLiteral("Change &Javascript Properties");
    case ctHtml: return QStringLiteral("&Edit Html Code");
    case ctRollImg: return QStringLiteral("&Edit Rollover Image");
    case ctTable: return QStringLiteral("&Edit Table");
    // An empty caption hides the edit item.
    default: return {};
    }
}

TContextMenuState PrepareContextMenu(const TSurfaceSelection &selection)
{
    TContextMenuState s;
    s.lockEnabled = !selection.isEmpty();
    if (selection.isEmpty())
        return s;
    if (selection.count() > 1) {
        s.showSize = true;
        if (selection.allLocked())
            s.lockCaption = QStringLiteral("&Unlock");
        return s;
    }
    const TSelectObject &e = selection.selected().first();
    // An entry without an element is treated as kind 0.
    const int kind = e.Element ? e.Element->Kind() : 0;
    s.showLink = ComponentKindHasLink(kind);
    if (e.Locked)
        s.lockCaption = QStringLiteral("&Unlock");
    s.editCaption = EditItemCaption(kind);
    return s;
}
