/*
 * Resizes the single selected element by dragging one of its handles. The strategy puts the
 * controller in resize mode and moves the element's box in the view as the pointer goes. On
 * release it commits the geometry to the model and records a "Resize" step. Cancel puts every
 * selected box back at its stored place. Resized works out each new rectangle from the stored one,
 * the handle name, the drag offset, the minimum size and, where it applies, the kept proportions.
 */
#include "EditingView.h"
#include "GestureStrategy.h"
#include "SurfaceController.h"
#include "dwWebComponent.h"

#include <cstdlib>

// Pictures, and shapes with fillstyle -1, keep their proportions by default. Shift flips the rule
// either way, so a plain box keeps its proportions only while Shift is held.
bool TResizeStrategy::KeepsProportions(const TXMLWebComponent *element, bool shift)
{
    bool picture = false;
    if (element) {
        switch (element->Kind()) {
        case ctImage:
        case ctRollImg:
        case ctArt:
        case ctFlash:
            picture = true;
            break;
        case ctShape:
        case ctRoundRect:
        case ctEllipse:
            picture = element->GetInt("fillstyle") == -1;
            break;
        default:
            break;
        }
    }
    return picture != shift;
}

QRect TResizeStrategy::Resized(const QRect &start, const QString &edge, int dx, int dy,
                               int minWidth, int minHeight, bool keepProportions)
{
    const int L = start.left(), T = start.top(), W = start.width(), H = start.height();
    int left = L, top = T, w = W, h = H;
    const bool north = edge.startsWith(QLatin1Char('N'));
    const bool south = edge.startsWith(QLatin1Char('S'));
    const bool west = edge.endsWith(QLatin1Char('W'));
    const bool east = edge.endsWith(QLatin1Char('E'));
    // A one-letter handle moves one edge. West and north stop at 0 and at the minimum size from
    // the opposite edge. For example, L=100, W=50, minWidth 10 and dx=-150 give left 0 and width
    // 150.
    if (edge.size() == 1) {
        if (east)
            w = std::max(minWidth, W + dx);
        else if (south)
            h = std::max(minHeight, H + dy);
        else if (west) {
            left = std::max(0, std::min(L + dx, L + W - minWidth));
            w = L + W - left;
        } else if (north) {
            top = std::max(0, std::min(T + dy, T + H - minHeight));
            h = T + H - top;
        }
        return QRect(left, top, w, h);
    }
    if (edge.size() != 2)
        return start;
    w = std::max(minWidth, west ? W - dx : W + dx);
    h = std::max(minHeight, north ? H - dy : H + dy);
    // Keep the starting proportions; an element stored with no width or height has none to
    // keep, and the drag gives its size as it stands.
    if (keepProportions && W > 0 && H > 0) {
        // The side that grew less relative to its start rules, and the other side follows it. For
        // example, a start of 200x100 dragged to 300x120 gives 24000 < 30000, so w = MulDiv(120,
        // 200, 100) = 240 and the result is 240x120.
        if (static_cast<long long>(h) * W >= static_cast<long long>(w) * H)
            h = MulDiv(w, H, W);
        else
            w = MulDiv(h, W, H);
    }
    if (west)
        left = L + W - w;
    if (north)
        top = T + H - h;
    (void)south;
    return QRect(left, top, w, h);
}

TResizeStrategy::TResizeStrategy(TSurfaceController &c, QPoint down, QString edge)
    : TGestureStrategy(c)
    , m_down(down)
    , m_edge(std::move(edge))
{
    m_c.setMode(SurfaceMode::Resize);
}

void TResizeStrategy::move(QPoint p)
{
    TSurfaceSelection &sel = m_c.selection();
    if (sel.count() != 1 || sel.selected().first().Locked)
        return;
    const TSelectObject &e = sel.selected().first();
    const QRect r = Resized(QRect(e.Left, e.Top, e.Width, e.Height), m_edge, p.x() - m_down.x(),
                            p.y() - m_down.y(), m_c.settings().minWidth, m_c.settings().minHeight,
                            KeepsProportions(e.Element, m_c.shiftHeld()));
    const TMirrorItem *i = m_c.view().item(e.Id);
    if (i && i->rect != r)
        m_c.view().setGeometry(e.Id, r);
}

void TResizeStrategy::finish(QPoint p)
{
    if (p != m_down)
        move(p);
    if (m_c.commitGeometry(true))
        m_c.host().recordChange(QStringLiteral("Resize"));
}

void TResizeStrategy::cancel()
{
    TSurfaceSelection &sel = m_c.selection();
    for (const TSelectObject &e : sel.selected())
        m_c.view().setGeometry(e.Id, QRect(e.Left, e.Top, e.Width, e.Height));
}
