/*
 * Moves the selected elements and their partners with the pointer. The pointer's offset is applied
 * to the selection's anchor, which is snapped and clamped, and the resulting shift is applied to
 * each unlocked element's stored position; meanwhile only the view's boxes change. On release the
 * moved geometry is written to the page as one "Move" step, while cancel puts every box back at
 * its stored rectangle.
 */
#include "EditingView.h"
#include "GestureStrategy.h"
#include "SurfaceController.h"

TMoveStrategy::TMoveStrategy(TSurfaceController &c, QPoint down, bool single)
    : TGestureStrategy(c)
    , m_down(down)
    , m_anchor(c.selection().anchor())
    , m_single(single)
{
    m_c.setMode(single ? SurfaceMode::MoveOne : SurfaceMode::MoveMany);
}

void TMoveStrategy::move(QPoint p)
{
    if (m_single)
        m_c.view().setBodyCursor(QStringLiteral("move"));
    const bool snap = m_c.settings().snapToGrid;
    // The anchor is snapped and kept at x and y of at least 0, and each element then moves by the
    // same shift d. Example: anchor (30,40) dragged by (-50,5) gives (-20,45), clamped to (0,45),
    // so d is (-30,5).
    QPoint a = m_anchor + (p - m_down);
    if (snap)
        a = m_c.snapPoint(a);
    a.setX(std::max(0, a.x()));
    a.setY(std::max(0, a.y()));
    const QPoint d = a - m_anchor;
    TSurfaceSelection &sel = m_c.selection();
    for (const QList<TSelectObject> *list : {&sel.selected(), &sel.partners()})
        for (const TSelectObject &e : *list) {
            if (e.Locked)
                continue;
            QPoint at(e.Left + d.x(), e.Top + d.y());
            if (snap)
                at = m_c.snapPoint(at);
            // Positions start from the selection's stored values, which cancel also restores, so
            // repeated moves do not add up. A geometry op goes out only when the box would
            // actually change.
            const TMirrorItem *i = m_c.view().item(e.Id);
            if (i && i->rect.topLeft() != at)
                m_c.view().setGeometry(e.Id, QRect(at, i->rect.size()));
        }
}

void TMoveStrategy::finish(QPoint p)
{
    // A release at the press point sends no further move, so the boxes stay as the last move left
    // them.
    if (p != m_down)
        move(p);
    // Whatever moved is written, partners of locked elements included, so that the view and
    // the page never disagree.
    if (m_c.commitGeometry(false))
        m_c.host().recordChange(QStringLiteral("Move"));
}

void TMoveStrategy::cancel()
{
    TSurfaceSelection &sel = m_c.selection();
    // Every box is restored, locked ones too, and nothing is written to the page.
    for (const QList<TSelectObject> *list : {&sel.selected(), &sel.partners()})
        for (const TSelectObject &e : *list)
            m_c.view().setGeometry(e.Id, QRect(e.Left, e.Top, e.Width, e.Height));
}
