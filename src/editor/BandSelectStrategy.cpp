/*
 * Drives a rubber-band selection on the surface. The constructor shows a zero-size band at the
 * press point and enters band mode. Each move redraws the band from that point to the pointer.
 * Finish hides the band, returns to idle, and adds every page element the band strictly overlaps
 * to the selection. The host hears one selection change, and only if something was added.
 */
#include "EditingView.h"
#include "GestureStrategy.h"
#include "SurfaceController.h"
#include "dwWebPage.h"

namespace {
// Builds the band from two corners in any drag direction; for example (30,40) and (10,50) give
// left 10, top 40, size 20×10.
QRect Band(QPoint a, QPoint b)
{
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QSize(std::abs(a.x() - b.x()), std::abs(a.y() - b.y())));
}
} // namespace

TBandSelectStrategy::TBandSelectStrategy(TSurfaceController &c, QPoint down)
    : TGestureStrategy(c)
    , m_down(down)
{
    m_c.view().send(SurfaceOp::Band(true, QRect(down, QSize(0, 0))));
    m_c.setMode(SurfaceMode::BandSelect);
}

void TBandSelectStrategy::move(QPoint p)
{
    m_c.view().send(SurfaceOp::Band(true, Band(m_down, p)));
}

void TBandSelectStrategy::cancel()
{
    if (m_c.view().mirror().bandShown)
        m_c.view().send(SurfaceOp::Band(false, QRect()));
}

void TBandSelectStrategy::finish(QPoint p)
{
    // The band is hidden and the mode reset before any early return, so a click without a drag
    // still ends the gesture cleanly.
    cancel();
    m_c.setMode(SurfaceMode::Idle);
    const QRect band = Band(m_down, p);
    TXMLWebPage *page = m_c.page();
    // A click with no drag gives zero width or height; it selects nothing and leaves the existing
    // selection as it is.
    if (!page || band.width() == 0 || band.height() == 0)
        return;
    const int bl = band.left(), bt = band.top();
    // Right and bottom are computed as left+width and top+height, one past the last pixel
    // (QRect::right() would be one less), so the overlap test below works on half-open spans.
    const int br = bl + band.width(), bb = bt + band.height();
    bool any = false;
    for (int k = 0; k < page->ComponentCount(); ++k) {
        const TXMLWebComponent *e = page->Components(k);
        const int l = e->Left(), t = e->Top(), r = l + e->Width(), b = t + e->Height();
        // An element whose top lies below the band's bottom cannot overlap it.
        if (t > bb)
            continue;
        // Strict overlap: a band that only touches an edge does not select.
        if (std::max(l, bl) < std::min(r, br) && std::max(t, bt) < std::min(b, bb)) {
            const QString id = e->Id();
            // Elements without a view item, and those already selected, are skipped, so `any`
            // counts only new additions.
            if (m_c.view().item(id) && !m_c.selection().isSelected(id)) {
                m_c.selectOverlay(id);
                any = true;
            }
        }
    }
    if (any)
        m_c.host().selectionChanged();
}
