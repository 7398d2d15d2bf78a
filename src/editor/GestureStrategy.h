#pragma once

#include "gwCommonFunc.h"

#include <QPoint>
#include <QRect>
#include <QString>

class TSurfaceController;
class TXMLWebComponent;

// One pointer gesture, chosen on mouse-down: it gets the pointer moves (document
// coordinates) and either finishes at the release or is cancelled.
class TGestureStrategy
{
public:
    explicit TGestureStrategy(TSurfaceController &controller)
        : m_c(controller)
    {}
    virtual ~TGestureStrategy() = default;
    virtual void move(QPoint p) = 0;
    virtual void finish(QPoint p) = 0;
    virtual void cancel() = 0;

protected:
    TSurfaceController &m_c;
};

// The rubber band: selects every element whose rectangle it overlaps (touching edges do not
// count).
class TBandSelectStrategy : public TGestureStrategy
{
public:
    TBandSelectStrategy(TSurfaceController &c, QPoint down);
    void move(QPoint p) override;
    void finish(QPoint p) override;
    void cancel() override;

private:
    QPoint m_down;
};

// Moves the selection and its group partners; the top-left-most point lands on the grid when
// snapping, nothing crosses the page's left or top edge, locked elements stay.
class TMoveStrategy : public TGestureStrategy
{
public:
    TMoveStrategy(TSurfaceController &c, QPoint down, bool single);
    void move(QPoint p) override;
    void finish(QPoint p) override;
    void cancel() override;

private:
    QPoint m_down;
    QPoint m_anchor;
    bool m_single;
};

// Resizes the one selected element by the border or corner under the mouse-down point.
class TResizeStrategy : public TGestureStrategy
{
public:
    TResizeStrategy(TSurfaceController &c, QPoint down, QString edge);
    void move(QPoint p) override;
    void finish(QPoint p) override;
    void cancel() override;

    // The new rectangle for a drag by (dx, dy) from start; minimum sizes from the settings.
    // A corner keeps the starting proportions when keepProportions.
    static QRect Resized(const QRect &start, const QString &edge, int dx, int dy, int minWidth,
                         int minHeight, bool keepProportions);
    // Pictures (images, rollover images, art text, Flash, shapes filled with a picture) keep
    // their proportions by a corner unless Shift is held; every other kind the other way round.
    static bool KeepsProportions(const TXMLWebComponent *element, bool shift);

private:
    QPoint m_down;
    QString m_edge;
};

// The insertion tool's press, drag and release: the plum rectangle follows the pointer and
// the release makes the element.
class TInsertToolStrategy : public TGestureStrategy
{
public:
    TInsertToolStrategy(TSurfaceController &c, QPoint down, int kind);
    void move(QPoint p) override;
    void finish(QPoint p) override;
    void cancel() override;

    // The rectangle shown while dragging to p: from the press point towards p, never smaller
    // than the minimum size.
    static QRect ShownRect(QPoint down, QPoint p, int minWidth, int minHeight);
    // The new element's rectangle for a release at p: the default size of the kind (130 x 90
    // for a shape, 150 x 90 otherwise) at the press point, unless dragged by 2 pixels or more
    // in either direction; then the rectangle between the two points, whichever way the drag
    // went.
    static QRect ElementRect(QPoint down, QPoint p, bool dragged, int kind);

private:
    QPoint m_down;
    int m_kind;
    bool m_dragged = false;
};

// MulDiv (a * b / c, halves away from zero) comes from gwCommonFunc.h.
