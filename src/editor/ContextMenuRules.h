#pragma once

#include <QString>

class TSurfaceSelection;

// What the surface's context menu offers for a selection: the lock item's caption, which
// of "Size...", "Link to..." and the edit item show, and the edit item's caption by kind.
struct TContextMenuState
{
    QString lockCaption = QStringLiteral("&Lock");
    bool lockEnabled = false;
    bool showSize = false;
    bool showLink = false;
    QString editCaption; // empty: the edit item is hidden
};

TContextMenuState PrepareContextMenu(const TSurfaceSelection &selection);
// The edit item's caption for a kind, empty for kinds without one.
QString EditItemCaption(int kind);
