/*
 * Drives the insertion tool's gesture. From the press it shows a placeholder rectangle on the
 * surface and grows it as the pointer moves, never below the settings' minimum size. On release it
 * hides the placeholder and hands the element's rectangle to the controller's toolInsert callback,
 * or ends the tool when no callback is set. The element's rectangle is either the dragged area or
 * a default size at the press point.
 */
#include "EditingView.h"
#include "GestureStrategy.h"
#include "SurfaceController.h"
#include "dwWebComponent.h"

TInsertToolStrategy::TInsertToolStrategy(TSurfaceController &c, QPoint down, int kind)
    : TGestureStrategy(c)
    , m_down(down)
    , m_kind(kind)
{
    const TEditorSettings &s = m_c.settings();
    // The placeholder appears at the press point at minimum size at once, before any movement.
    m_c.view().send(SurfaceOp::Insert(true, QRect(down, QSize(s.minWidth, s.minHeight))));
}

QRect TInsertToolStrategy::ShownRect(QPoint down, QPoint p, int minWidth, int minHeight)
{
    return QRect(std::min(down.x(), p.x()), std::min(down.y(), p.y()),
                 std::max(minWidth, std::abs(p.x() - down.x())),
                 std::max(minHeight, std::abs(p.y() - down.y())));
}

// A drag counts only once the pointer has moved at least 2 pixels on some axis. Otherwise, as for
// a plain click, the element is 130 x 90 for ctShape or 150 x 90 for any other kind, with its top
// left at the press. Example: press (10,10), drag, release at (11,40) gives dx 1 and dy 30, so the
// result is (10,10) with size 1 x 30.
QRect TInsertToolStrategy::ElementRect(QPoint down, QPoint p, bool dragged, int kind)
{
    const int dx = p.x() - down.x(), dy = p.y() - down.y();
    if (dragged && (std::abs(dx) >= 2 || std::abs(dy) >= 2))
        return QRect(std::min(down.x(), p.x()), std::min(down.y(), p.y()), std::abs(dx),
                     std::abs(dy));
    return QRect(down, QSize(kind == ctShape ? 130 : 150, 90));
}

void TInsertToolStrategy::move(QPoint p)
{
    m_dragged = true;
    const TEditorSettings &s = m_c.settings();
    m_c.view().send(SurfaceOp::Insert(true, ShownRect(m_down, p, s.minWidth, s.minHeight)));
}

void TInsertToolStrategy::cancel()
{
    if (m_c.view().mirror().insertShown)
        m_c.view().send(SurfaceOp::Insert(false, QRect()));
}

void TInsertToolStrategy::finish(QPoint p)
{
    // cancel runs first so the placeholder is gone before the insert; it sends the hide only while
    // the mirror shows the placeholder.
    cancel();
    const QRect r = ElementRect(m_down, p, m_dragged, m_kind);
    if (m_c.toolInsert)
        m_c.toolInsert(m_kind, r); // ends the tool
    else
        m_c.endInsertTool();
}
