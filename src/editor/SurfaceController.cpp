/*
 * Turns the surface's pointer and key events into selection changes and gestures. mouseDown
 * hit-tests the view's mirror and, from the mode, the selection and the press point, creates at
 * most one gesture strategy. That strategy then gets the moves and the release through mouseMove
 * and mouseUp. m_mode, m_buttonDown and m_gesture are the shared state; cancelGesture and mouseUp
 * put the mode back to Idle unless the insertion tool or editing holds it. Arrow keys change the
 * selection entries and the view at once, and keyUp writes the result into the elements through
 * commitGeometry and records one history step through the host.
 */
#include "SurfaceController.h"

#include "EditingView.h"
#include "GestureStrategy.h"
#include "PageView.h"
#include "dwWebPage.h"

namespace {
// The mirror keeps selection and lock states as strings, so they are compared with "true" rather
// than read as booleans.
const QString kTrue = QStringLiteral("true");
const QString kDefault = QStringLiteral("default");
} // namespace

TSurfaceController::TSurfaceController(TEditingView &view, TSurfaceHost &host,
                                       const TEditorSettings &settings)
    : m_view(view)
    , m_host(host)
    , m_settings(settings)
    , m_selection(view)
{}

TSurfaceController::~TSurfaceController() = default;

// A running gesture is cancelled before the page changes, so no strategy goes on working on the
// previous page's elements.
void TSurfaceController::setPage(TXMLWebPage *page)
{
    cancelGesture();
    m_page = page;
    m_selection.setPage(page);
}

// Client points become document points by adding the view's scroll offsets: with scrollY 300, a
// click at client (10, 20) lands at document (10, 320).
QPoint TSurfaceController::toDocument(QPoint client) const
{
    const TSurfaceMetrics &m = m_view.metrics();
    return client + QPoint(m.scrollX, m.scrollY);
}

// Non-negative coordinates are rounded down to the grid pitch: with gridSize 8, (13, 24) becomes
// (8, 24). A pitch of zero or less returns the point unchanged.
QPoint TSurfaceController::snapPoint(QPoint p) const
{
    const int g = m_settings.gridSize;
    if (g <= 0)
        return p;
    auto snap = [g](int v) { return v % g == 0 ? v : v - (v % g); };
    return {snap(p.x()), snap(p.y())};
}

// The code is built from a 5-pixel band inside each side, north or south first, then west or east.
// For a rect at (100, 100) sized 50 x 40, the point (148, 102) gives "NE" and (120, 120) gives "".
// An id with no mirror item also gives "", which callers take as a move.
QString TSurfaceController::edgeAt(QPoint doc, const QString &id) const
{
    const TMirrorItem *i = m_view.item(id);
    if (!i)
        return {};
    const QRect &r = i->rect;
    QString code;
    if (doc.y() < r.top() + 5)
        code += QLatin1Char('N');
    else if (doc.y() > r.top() + r.height() - 5)
        code += QLatin1Char('S');
    if (doc.x() < r.left() + 5)
        code += QLatin1Char('W');
    else if (doc.x() > r.left() + r.width() - 5)
        code += QLatin1Char('E');
    return code;
}

// The hint follows the last selected entry: its Locked flag picks the locked message for status
// panel 0, otherwise the keyboard hint.
void TSurfaceController::selectionHint()
{
    if (m_selection.isEmpty())
        return;
    m_host.setStatusText(0, m_selection.selected().last().Locked
                                ? QStringLiteral("Component Locked")
                                : QStringLiteral("Use Ctrl + Arrow key to move or Shift + Arrow key to resize"));
}

void TSurfaceController::selectOverlay(const QString &id)
{
    m_selection.selectOverlay(id);
    selectionHint();
}

void TSurfaceController::clearSelection()
{
    m_selection.clear();
}

// Only components that have an item in the view's mirror are selected. The host hears of the
// change once, after the loop, while each selectOverlay call refreshes the hint.
void TSurfaceController::selectAll()
{
    if (!m_page || m_page->ComponentCount() == 0)
        return;
    m_selection.clear();
    for (int k = 0; k < m_page->ComponentCount(); ++k) {
        const QString id = m_page->Components(k)->Id();
        if (m_view.item(id) && !m_selection.isSelected(id))
            selectOverlay(id);
    }
    m_host.selectionChanged();
}

// The strategy's cancel puts the view back before the strategy is dropped. InsertTool and Editing
// survive a cancel; every other mode returns to Idle.
void TSurfaceController::cancelGesture()
{
    if (m_gesture) {
        m_gesture->cancel();
        m_gesture.reset();
    }
    m_buttonDown = false;
    if (m_mode != SurfaceMode::InsertTool && m_mode != SurfaceMode::Editing)
        m_mode = SurfaceMode::Idle;
}

void TSurfaceController::startInsertTool(int kind)
{
    cancelGesture();
    m_insertKind = kind;
    m_mode = SurfaceMode::InsertTool;
    m_view.setBodyCursor(QStringLiteral("crosshair"));
    m_host.insertToolChanged(kind);
}

// Overlays given the crosshair go back to the cursor their state asks for: default when
// unselected, lock when selected and locked, move when selected. Items whose cursor has changed
// since then keep it. The host is told of the release only when a kind was armed, so a repeated
// call sends no second notice.
void TSurfaceController::endInsertTool()
{
    if (m_mode == SurfaceMode::InsertTool) {
        if (m_gesture) {
            m_gesture->cancel();
            m_gesture.reset();
        }
        m_mode = SurfaceMode::Idle;
    }
    const bool wasArmed = m_insertKind != 0;
    m_insertKind = 0;
    if (m_view.mirror().bodyCursor == QLatin1String("crosshair"))
        m_view.setBodyCursor(kDefault);
    for (const QString &id : std::as_const(m_crosshairs)) {
        const TMirrorItem *i = m_view.item(id);
        if (!i || i->overlayCursor != QLatin1String("crosshair"))
            continue;
        const QString cursor = i->selState != kTrue ? kDefault
            : i->locked == kTrue                    ? QStringLiteral("lock")
                                                    : QStringLiteral("move");
        m_view.setCursors(id, cursor);
    }
    m_crosshairs.clear();
    if (wasArmed)
        m_host.insertToolChanged(0);
}

// Over empty page the body shows the crosshair; over an element its box and overlay do, and the id
// is kept so that endInsertTool can restore its cursor.
void TSurfaceController::insertCursor(QPoint doc)
{
    const QString id = m_view.mirror().hitTest(doc);
    if (id.isEmpty()) {
        m_view.setBodyCursor(QStringLiteral("crosshair"));
        return;
    }
    m_view.setCursors(id, QStringLiteral("crosshair"));
    m_crosshairs.insert(id);
}

// A press beyond the client area is dropped only once the view has reported a client width. In
// Idle, an empty spot clears the selection and, for a left press, starts a band; shift with left
// on an empty spot does nothing. A right press selects an unselected element alone. Shift with
// left toggles the element. A left press on an unselected element selects it and moves it, on one
// of several selected elements moves them all, and on the only selected element resizes from an
// edge or moves from inside.
void TSurfaceController::mouseDown(QPoint client, int button, bool shift)
{
    const TSurfaceMetrics &m = m_view.metrics();
    if (m.clientWidth > 0 && (client.x() > m.clientWidth || client.y() > m.clientHeight))
        return; // on a scroll bar
    m_buttonDown = true;
    m_shift = shift;
    m_down = toDocument(client);

    if (m_mode == SurfaceMode::InsertTool) {
        if (m_gesture) {
            // A second press while the rectangle is shown ends it there.
            auto tool = std::move(m_gesture);
            m_buttonDown = false;
            tool->finish(m_down);
        } else if (button == TSurfaceInput::Left) {
            m_gesture = std::make_unique<TInsertToolStrategy>(*this, m_down, m_insertKind);
        }
        return;
    }
    if (m_mode == SurfaceMode::BandSelect && m_gesture) {
        // A band whose release was lost ends here.
        auto band = std::move(m_gesture);
        band->finish(m_down);
        m_mode = SurfaceMode::Idle;
        return;
    }
    // Move, resize and editing modes ignore further presses until their release.
    if (m_mode != SurfaceMode::Idle)
        return;

    const QString id = m_view.mirror().hitTest(m_down);
    const bool left = button == TSurfaceInput::Left;
    if (id.isEmpty()) {
        if (shift && left)
            return;
        m_selection.clear();
        m_host.setStatusText(0, QString());
        m_host.selectionChanged();
        if (left)
            m_gesture = std::make_unique<TBandSelectStrategy>(*this, m_down);
        return;
    }
    const bool selected = m_view.item(id)->selState == kTrue;
    if (!left) {
        if (!selected) {
            m_selection.clear();
            selectOverlay(id);
            m_host.selectionChanged();
        }
        return;
    }
    if (shift) {
        if (selected)
            m_selection.deselectOverlay(id);
        else
            selectOverlay(id);
        m_host.selectionChanged();
        return;
    }
    if (!selected) {
        m_selection.clear();
        selectOverlay(id);
        m_host.selectionChanged();
        m_gesture = std::make_unique<TMoveStrategy>(*this, m_down, true);
    } else if (m_selection.count() > 1) {
        m_gesture = std::make_unique<TMoveStrategy>(*this, m_down, false);
    } else {
        const QString edge = edgeAt(m_down, id);
        if (edge.isEmpty())
            m_gesture = std::make_unique<TMoveStrategy>(*this, m_down, true);
        else
            m_gesture = std::make_unique<TResizeStrategy>(*this, m_down, edge);
    }
}

// Status panel 2 shows the size, e.g. "120 x 40", only for a single selection that has a mirror
// item, and is emptied otherwise.
void TSurfaceController::showSize()
{
    if (m_selection.count() == 1) {
        if (const TMirrorItem *i = m_view.item(m_selection.selected().first().Id)) {
            m_host.setStatusText(2, QStringLiteral("%1 x %2").arg(i->rect.width()).arg(i->rect.height()));
            return;
        }
    }
    m_host.setStatusText(2, QString());
}

// Empty page resets the body cursor; unselected elements keep their own. On a resize edge both the
// element and the body get the cursor, e.g. "SE-resize".
void TSurfaceController::hoverCursor(QPoint doc)
{
    const QString id = m_view.mirror().hitTest(doc);
    if (id.isEmpty()) {
        m_view.setBodyCursor(kDefault);
        return;
    }
    const TMirrorItem *i = m_view.item(id);
    if (m_selection.isEmpty() || i->selState != kTrue)
        return;
    if (m_selection.count() > 1) {
        m_view.setCursors(id, QStringLiteral("move"));
        return;
    }
    if (i->locked == kTrue) {
        m_view.setCursors(id, QStringLiteral("lock"));
        return;
    }
    const QString edge = edgeAt(doc, id);
    if (edge.isEmpty()) {
        m_view.setCursors(id, QStringLiteral("move"));
    } else {
        const QString cursor = edge + QStringLiteral("-resize");
        m_view.setCursors(id, cursor);
        m_view.setBodyCursor(cursor);
    }
}

// Status panel 1 shows the document position on every move outside Editing. A move counts as a
// drag only when both the caller and the controller saw the button down; otherwise, in the listed
// modes, it only updates the hover cursor.
void TSurfaceController::mouseMove(QPoint client, bool buttonDown, bool shift)
{
    m_shift = shift;
    if (m_mode == SurfaceMode::Editing)
        return;
    const QPoint p = toDocument(client);
    m_host.setStatusText(1, QStringLiteral("%1 : %2").arg(p.x()).arg(p.y()));
    showSize();
    if (m_mode == SurfaceMode::InsertTool) {
        insertCursor(p);
        if (m_gesture)
            m_gesture->move(p);
        return;
    }
    const bool down = buttonDown && m_buttonDown;
    if (!down
        && (m_mode == SurfaceMode::Idle || m_mode == SurfaceMode::MoveOne
            || m_mode == SurfaceMode::MoveMany || m_mode == SurfaceMode::Resize))
        hoverCursor(p);
    if (down && m_gesture) {
        m_gesture->move(p);
        showSize();
    }
}

void TSurfaceController::mouseUp(QPoint client)
{
    m_buttonDown = false;
    const QPoint p = toDocument(client);
    if (m_gesture) {
        auto gesture = std::move(m_gesture);
        gesture->finish(p);
        showSize();
    }
    if (m_mode != SurfaceMode::InsertTool && m_mode != SurfaceMode::Editing)
        m_mode = SurfaceMode::Idle;
}

void TSurfaceController::doubleClick()
{
    m_host.runCommand(m_selection.isEmpty() ? TSurfaceHost::PageProperties
                                            : TSurfaceHost::EditComponent);
}

void TSurfaceController::contextMenu(QPoint, QPoint global)
{
    m_host.showContextMenu(global);
}

// Each selected entry takes its item's rectangle from the view and writes it into its element. The
// result is true when any position or size differs from what the entry held. Elements whose size
// changed are redrawn only when resized is set, and the grid overlay is then refitted. Entries
// without a view item are skipped.
bool TSurfaceController::commitGeometry(bool resized)
{
    bool changed = false;
    QList<TXMLWebComponent *> sized;
    for (TSelectObject &e : m_selection.selected()) {
        const TMirrorItem *i = m_view.item(e.Id);
        if (!i)
            continue;
        const QRect r = i->rect;
        const bool sizeChanged = r.width() != e.Width || r.height() != e.Height;
        changed = changed || sizeChanged || r.topLeft() != QPoint(e.Left, e.Top);
        e.Left = r.left();
        e.Top = r.top();
        e.Width = r.width();
        e.Height = r.height();
        if (e.Element) {
            e.Element->SetLeft(r.left());
            e.Element->SetTop(r.top());
            e.Element->SetWidth(r.width());
            e.Element->SetHeight(r.height());
            if (resized && sizeChanged)
                sized << e.Element;
        }
    }
    // Partners follow every move, also the keyboard's and those of locked selections.
    for (TSelectObject &e : m_selection.partners()) {
        const TMirrorItem *i = m_view.item(e.Id);
        if (!i)
            continue;
        const QPoint at = i->rect.topLeft();
        changed = changed || at != QPoint(e.Left, e.Top);
        e.Left = at.x();
        e.Top = at.y();
        if (e.Element) {
            e.Element->SetLeft(at.x());
            e.Element->SetTop(at.y());
        }
    }
    if (m_pageView) {
        for (TXMLWebComponent *element : std::as_const(sized))
            m_pageView->redrawShape(*element);
        m_pageView->fitGridOverlay();
    }
    return changed;
}

// Ctrl with a letter code sends the listed shortcuts to the host even with nothing selected.
// Enter, Delete and the arrows need a selection and no running gesture. Ctrl with an arrow moves
// the selected entries and their partners by one pixel; Shift with an arrow resizes the selected
// entries by one, never below width or height 1. Only the entries and the view change here; keyUp
// commits the change.
void TSurfaceController::keyDown(int keyCode, bool ctrl, bool shift)
{
    if (keyCode == 116)
        return; // F5 never reloads the surface
    if (ctrl) {
        switch (keyCode) {
        case 65: m_host.runCommand(TSurfaceHost::SelectAll); return;
        case 67: m_host.runCommand(TSurfaceHost::Copy); return;
        case 70: return; // no find dialog on the surface
        case 76: m_host.runCommand(TSurfaceHost::Lock); return;
        case 79: m_host.runCommand(TSurfaceHost::Open); return;
        case 83: m_host.runCommand(TSurfaceHost::Save); return;
        case 86: m_host.runCommand(TSurfaceHost::Paste); return;
        case 88: m_host.runCommand(TSurfaceHost::Cut); return;
        case 89: m_host.runCommand(TSurfaceHost::Redo); return;
        case 90: m_host.runCommand(TSurfaceHost::Undo); return;
        default: break;
        }
    }
    if (m_selection.isEmpty() || m_gesture)
        return;
    if (keyCode == 13) {
        m_host.runCommand(TSurfaceHost::EditComponent);
        return;
    }
    if (keyCode == 46) {
        m_host.runCommand(TSurfaceHost::Delete);
        return;
    }
    if (keyCode < 37 || keyCode > 40)
        return;
    if (ctrl) {
        const QPoint d(keyCode == 37 ? -1 : keyCode == 39 ? 1 : 0,
                       keyCode == 38 ? -1 : keyCode == 40 ? 1 : 0);
        for (QList<TSelectObject> *list : {&m_selection.selected(), &m_selection.partners()})
            for (TSelectObject &e : *list) {
                e.Left += d.x();
                e.Top += d.y();
                if (const TMirrorItem *i = m_view.item(e.Id))
                    m_view.setGeometry(e.Id, QRect(QPoint(e.Left, e.Top), i->rect.size()));
            }
        m_movedByKeys = true;
    } else if (shift) {
        for (TSelectObject &e : m_selection.selected()) {
            if (keyCode == 37 && e.Width - 1 > 0)
                --e.Width;
            else if (keyCode == 38 && e.Height - 1 > 0)
                --e.Height;
            else if (keyCode == 39)
                ++e.Width;
            else if (keyCode == 40)
                ++e.Height;
            if (const TMirrorItem *i = m_view.item(e.Id))
                m_view.setGeometry(e.Id, QRect(i->rect.topLeft(), QSize(e.Width, e.Height)));
        }
        m_resizedByKeys = true;
        showSize();
    }
}

// Auto-repeated releases are skipped, so holding an arrow key yields one commit and one history
// step for the whole hold. Resetting the entries from the stored elements makes commitGeometry
// measure the view against the elements' old values.
void TSurfaceController::keyUp(int, bool autoRepeat)
{
    if (autoRepeat || !(m_movedByKeys || m_resizedByKeys))
        return;
    const bool resized = m_resizedByKeys;
    m_movedByKeys = m_resizedByKeys = false;
    // The entries already hold the new values; commit compares the view with the model.
    for (QList<TSelectObject> *list : {&m_selection.selected(), &m_selection.partners()})
        for (TSelectObject &e : *list)
            if (e.Element) {
                // make commitGeometry see the change against the stored element
                e.Left = e.Element->Left();
                e.Top = e.Element->Top();
                e.Width = e.Element->Width();
                e.Height = e.Element->Height();
            }
    if (commitGeometry(resized))
        m_host.recordChange(QStringLiteral("Key Resize or Move"));
}
