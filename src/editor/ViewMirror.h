#pragma once

#include <QHash>
#include <QJsonArray>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

// What the editing surface shows right now, kept in C++ so that every question the editor
// asks ("what is under the pointer", "where is this box") is answered at once, without a
// round trip to the renderer. The mirror changes only through the same operations that are
// sent to the page (ApplySurfaceOp), so the two cannot drift apart.
struct TMirrorItem
{
    QString id;
    QRect rect;          // box and overlay share it (document coordinates)
    int z = 0;
    quint64 order = 0;   // document order: later boxes lie above earlier ones of equal z
    QString html;        // the box's content (editing markup)
    QString bgColor;     // box background, empty for none
    int borderWidth = 0; // box border
    QString borderStyle; // empty: no border set
    QString borderColor;
    QString locked;      // overlay attribute "locked": absent (empty), "true" or "false"
    QString selState;    // overlay attribute "selstate": absent (empty), "true" or "false"
    int markWidth = 0;   // overlay border width (2 when selected or a group partner)
    QString markStyle = QStringLiteral("solid");
    QString boxCursor = QStringLiteral("default");
    QString overlayCursor = QStringLiteral("default");
};

struct TSurfaceMetrics
{
    int scrollX = 0, scrollY = 0;
    int clientWidth = 0, clientHeight = 0;
    int scrollWidth = 0, scrollHeight = 0;
};

class TViewMirror
{
public:
    const TMirrorItem *item(const QString &id) const;
    TMirrorItem *item(const QString &id);
    // Element ids in document order.
    QStringList ids() const;
    int count() const { return int(m_items.size()); }

    // The element whose overlay takes the pointer at p (document coordinates): topmost by
    // z-index, then the later in document order. Empty when the point is on the page body.
    QString hitTest(QPoint p) const;

    // Body and fixed parts.
    QString bodyCursor = QStringLiteral("default");
    bool guideShown = false;
    QSize guideSize;
    bool gridShown = false;
    QString gridTile;
    QSize gridSize; // size of the grid layer
    bool bandShown = false;
    QRect band;
    bool insertShown = false;
    QRect insertRect;
    QStringList bodyAttrs; // text, bgColor, link, vLink, aLink, background
    QStringList styleSheets; // the page's link style elements, emptied ones as ""
    TSurfaceMetrics metrics;

    // Applies one operation (see SurfaceOps.h); unknown operations are ignored.
    void apply(const QJsonArray &op);

private:
    void clear();
    QHash<QString, TMirrorItem> m_items;
    quint64 m_nextOrder = 1;
};
