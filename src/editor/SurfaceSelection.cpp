/*
 * Keeps the selected elements and the group partners they bring in, and sends mark and cursor
 * operations to the editing view so that the overlays match both lists. selectOverlay builds an
 * entry from the mirror item's rect and lock attribute plus the page component. If the element is
 * grouped, markGroupOf then adds the other shown, not yet listed members of its group as dotted
 * partners. deselectOverlay and clear undo this through unmark. anchor and allLocked read the
 * stored entries rather than the live view.
 */
#include "SurfaceSelection.h"

#include "EditingView.h"
#include "dwWebPage.h"

#include <QPoint>

#include <climits>

namespace {
const QString kTrue = QStringLiteral("true");
const QString kFalse = QStringLiteral("false");
const QString kSolid = QStringLiteral("solid");
const QString kDotted = QStringLiteral("dotted");
const QString kDefault = QStringLiteral("default");
} // namespace

bool TSurfaceSelection::isSelected(const QString &id) const
{
    for (const TSelectObject &e : m_selected)
        if (e.Id == id)
            return true;
    return false;
}

TSelectObject TSurfaceSelection::entryFor(const QString &id) const
{
    TSelectObject e;
    e.Id = id;
    // Geometry and lock come from the mirror. An id the view does not hold keeps zero geometry and
    // Locked false, and Element stays null when no page is set.
    if (const TMirrorItem *i = m_view.item(id)) {
        e.Left = i->rect.left();
        e.Top = i->rect.top();
        e.Width = i->rect.width();
        e.Height = i->rect.height();
        // Only the exact attribute "true" locks; an empty (absent) or "false" attribute counts as
        // unlocked.
        e.Locked = i->locked == kTrue;
    }
    e.Element = m_page ? m_page->ComponentById(id) : nullptr;
    return e;
}

void TSurfaceSelection::selectOverlay(const QString &id)
{
    const TMirrorItem *i = m_view.item(id);
    // An id the mirror does not know is neither marked nor added.
    if (!i)
        return;
    m_view.send(SurfaceOp::Mark(id, kTrue, 2, kSolid));
    TSelectObject e = entryFor(id);
    m_view.setCursors(id, e.Locked ? QStringLiteral("lock") : QStringLiteral("move"));
    // The entry is appended before markGroupOf runs, so the group scan already sees it as
    // selected.
    m_selected.append(e);
    if (e.Element && e.Element->Grouped())
        markGroupOf(*e.Element);
}

void TSurfaceSelection::unmark(const TSelectObject &e, bool wasSelected)
{
    const TMirrorItem *i = m_view.item(e.Id);
    if (!i)
        return; // the node left the view; clearing goes on
    // A selected entry goes back to "false". A partner gets back the selState it had, because
    // markGroupOf marked it without changing that state.
    const QString state = wasSelected ? kFalse : i->selState;
    m_view.send(SurfaceOp::Mark(e.Id, state, 0, kSolid));
    if (wasSelected)
        m_view.setCursors(e.Id, kDefault);
}

void TSurfaceSelection::deselectOverlay(const QString &id)
{
    // The scan runs from the end, and the call returns after the first match, so one call removes
    // at most one entry with this id.
    for (int k = int(m_selected.size()) - 1; k >= 0; --k) {
        if (m_selected[k].Id != id)
            continue;
        const TSelectObject gone = m_selected.takeAt(k);
        unmark(gone, true);
        // Partners stay only while another selected member of their group holds them.
        const QString group = gone.Element && gone.Element->Grouped() ? gone.Element->GroupName()
                                                                      : QString();
        if (group.isNull())
            return;
        // If A and B are selected in group g with C as partner, deselecting A finds B and keeps C;
        // deselecting B afterwards drops C.
        for (const TSelectObject &s : std::as_const(m_selected))
            if (s.Element && s.Element->Grouped() && s.Element->GroupName() == group)
                return;
        for (int p = int(m_partners.size()) - 1; p >= 0; --p) {
            const TSelectObject &e = m_partners[p];
            if (e.Element && e.Element->GroupName() == group) {
                unmark(e, false);
                m_partners.removeAt(p);
            }
        }
        return;
    }
}

void TSurfaceSelection::clear()
{
    // Marks are reset before the lists are emptied. Entries whose node left the view are skipped
    // by unmark but still dropped.
    for (const TSelectObject &e : std::as_const(m_selected))
        unmark(e, true);
    m_selected.clear();
    for (const TSelectObject &e : std::as_const(m_partners))
        unmark(e, false);
    m_partners.clear();
}

void TSurfaceSelection::markGroupOf(const TXMLWebComponent &element)
{
    const QString id = element.Id();
    const QString group = element.GroupName();
    // An element being selected leaves the partner list, so it never sits in both lists.
    for (int p = int(m_partners.size()) - 1; p >= 0; --p)
        if (m_partners[p].Id == id)
            m_partners.removeAt(p); // now selected instead
    if (!m_page)
        return;
    for (int k = 0; k < m_page->ComponentCount(); ++k) {
        const TXMLWebComponent *other = m_page->Components(k);
        const QString otherId = other->Id();
        if (!other->Grouped() || otherId == id || other->GroupName() != group)
            continue;
        if (isSelected(otherId))
            continue;
        bool known = false;
        for (const TSelectObject &e : std::as_const(m_partners))
            known = known || e.Id == otherId;
        if (known)
            continue;
        const TMirrorItem *i = m_view.item(otherId);
        // Members missing from the view, or already shown as selected, are not taken as partners.
        if (!i || i->selState == kTrue)
            continue;
        m_partners.append(entryFor(otherId));
        m_view.send(SurfaceOp::Mark(otherId, i->selState, 2, kDotted));
    }
}

QPoint TSurfaceSelection::anchor() const
{
    // With both lists empty the result is (INT_MAX, INT_MAX). A selected entry at (40,10) and a
    // partner at (20,30) give (20,10).
    int left = INT_MAX, top = INT_MAX;
    for (const QList<TSelectObject> *list : {&m_selected, &m_partners})
        for (const TSelectObject &e : *list) {
            left = std::min(left, e.Left);
            top = std::min(top, e.Top);
        }
    return {left, top};
}

bool TSurfaceSelection::allLocked() const
{
    // An empty selection counts as not locked.
    if (m_selected.isEmpty())
        return false;
    for (const TSelectObject &e : m_selected)
        if (!e.Locked)
            return false;
    return true;
}
