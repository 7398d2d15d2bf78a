/*
 * Layout commands for the selected components of a page. The functions in Arrange are pure
 * geometry: they take boxes whose first entry is the reference and return moved or resized copies
 * in the same order. Quick align, align and size cancel any gesture in progress. They then read
 * boxes from the selection, put the results on the view by index, commit the geometry and record
 * an undo step under a caption. Group, ungroup and the lock commands change the page elements and
 * the view instead of geometry.
 */
#include "ArrangeCommands.h"

#include "EditDocument.h"
#include "EditingView.h"
#include "SurfaceController.h"
#include "dwWebPage.h"
#include "gwCommonFunc.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace Arrange {

QList<QRect> QuickAligned(const QList<QRect> &boxes, QuickAlign how, QSize screen)
{
    QList<QRect> out = boxes;
    if (boxes.isEmpty())
        return out;
    // The first box is the reference; a lone box aligns to the screen instead.
    const QRect r = boxes.first();
    const bool alone = boxes.size() == 1;
    for (QRect &b : out) {
        switch (how) {
        case AlignLeft:
            b.moveLeft(alone ? 0 : r.left());
            break;
        case AlignRight:
            // Example: a lone box of width 100 on a 1024-wide screen gets left 924. With a
            // reference at left 10 and width 200, a box of width 50 gets left 160 and shares the
            // reference's right edge.
            b.moveLeft((alone ? screen.width() : r.left() + r.width()) - b.width());
            break;
        case AlignTop:
            b.moveTop(alone ? 0 : r.top());
            break;
        case AlignBottom:
            b.moveTop((alone ? screen.height() : r.top() + r.height()) - b.height());
            break;
        }
    }
    return out;
}

QList<int> SpacedEqually(const QList<int> &edges)
{
    QList<int> out = edges;
    const int count = int(edges.size());
    // With fewer than three edges there is nothing between the outermost two, so all stay.
    if (count < 3)
        return out;
    // The order by edge; equal edges keep their selection order.
    QList<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return edges[a] < edges[b]; });
    const int first = edges[order.first()];
    const int last = edges[order.last()];
    // Example: edges {0, 30, 100, 10} sort to indexes 0, 3, 1, 2 and the step is 100 / 3. The two
    // inner boxes get 33 and 67, giving {0, 67, 100, 33}; the outermost edges keep their places.
    const float step = float(last - first) / float(count - 1);
    for (int position = 1; position < count - 1; ++position) {
        const float at = float(first) + float(position) * step;
        // Example: edges 0 and 5 with one box between give 2.5, which becomes 2.
        out[order[position]] = int(std::nearbyint(at)); // ties to even
    }
    return out;
}

namespace {

// One axis of the Align dialog: starts and lengths of the boxes along it.
QList<int> AlignAxis(const QList<int> &start, const QList<int> &length, int choice)
{
    QList<int> out = start;
    // Callers pass non-empty lists; the first box is the reference.
    const int r0 = start.first(), rLen = length.first();
    switch (choice) {
    case Sides:
        for (int &s : out)
            s = r0;
        break;
    case Centers: {
        // Integer halves: a reference at 10 with length 100 has centre 60, and a box of length 30
        // starts at 45.
        const int centre = r0 + rLen / 2;
        for (int k = 0; k < out.size(); ++k)
            out[k] = centre - length[k] / 2;
        break;
    }
    case FarSides:
        // Each box ends where the reference ends.
        for (int k = 0; k < out.size(); ++k)
            out[k] = r0 + rLen - length[k];
        break;
    case SpaceEqually:
        // Only the starts are spaced, so boxes of different lengths get equal steps between their
        // leading edges, not equal gaps between each other.
        out = SpacedEqually(start);
        break;
    // Any other choice, NoChange included, leaves the axis as it was.
    default:
        break;
    }
    return out;
}

} // namespace

QList<QRect> Aligned(const QList<QRect> &boxes, int horizontal, int vertical)
{
    QList<QRect> out = boxes;
    if (boxes.isEmpty())
        return out;
    QList<int> lefts, widths, tops, heights;
    for (const QRect &b : boxes) {
        lefts << b.left();
        widths << b.width();
        tops << b.top();
        heights << b.height();
    }
    // The axes are worked out separately, so one may change while the other stays.
    lefts = AlignAxis(lefts, widths, horizontal);
    tops = AlignAxis(tops, heights, vertical);
    // Only positions change; sizes stay as they were.
    for (int k = 0; k < out.size(); ++k)
        out[k].moveTopLeft(QPoint(lefts[k], tops[k]));
    return out;
}

int TypedSize(const QString &text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    // Text that is not a whole number, or is below 1, gives 1: " 40 " gives 40, while "abc" and
    // "0" give 1.
    return ok && v >= 1 ? v : 1;
}

QList<QRect> Sized(const QList<QRect> &boxes, int widthChoice, int heightChoice,
                   const QString &widthText, const QString &heightText)
{
    QList<QRect> out = boxes;
    if (boxes.isEmpty())
        return out;
    auto pick = [&](int choice, const QString &text, auto length) -> int {
        int v = length(boxes.first());
        for (const QRect &b : boxes)
            v = choice == Smallest ? std::min(v, length(b)) : std::max(v, length(b));
        return choice == Typed ? TypedSize(text) : v;
    };
    if (widthChoice != SizeNoChange) {
        const int w = pick(widthChoice, widthText, [](const QRect &b) { return b.width(); });
        // Every box gets the same width; positions stay.
        for (QRect &b : out)
            b.setWidth(w);
    }
    if (heightChoice != SizeNoChange) {
        const int h = pick(heightChoice, heightText, [](const QRect &b) { return b.height(); });
        for (QRect &b : out)
            b.setHeight(h);
    }
    return out;
}

QString QuickAlignCaption(QuickAlign how)
{
    switch (how) {
    case AlignLeft:
        return QStringLiteral("Align Left");
    case AlignRight:
        return QStringLiteral("Align Right");
    case AlignTop:
        return QStringLiteral("Align Top");
    case AlignBottom:
        return QStringLiteral("Align Bottom");
    }
    // Reached only by a value outside the four cases, which gets an empty caption.
    return {};
}

} // namespace Arrange

namespace {
// Lock All and Unlock All share the captions of Lock and Unlock: the same change, wider.
QString LockCaption(bool locked)
{
    return locked ? QStringLiteral("Lock") : QStringLiteral("Unlock");
}
} // namespace

TArrangeCommands::TArrangeCommands(TEditDocument &document, TSurfaceController &controller)
    : m_doc(document)
    , m_controller(controller)
{
}

QList<QRect> TArrangeCommands::entryBoxes() const
{
    QList<QRect> boxes;
    // Boxes come out in selection order, which showBoxes relies on to pair each result with its
    // entry.
    for (const TSelectObject &e : m_controller.selection().selected()) {
        Q_ASSERT(e.TagName != QLatin1String("BODY"));
        boxes << QRect(e.Left, e.Top, e.Width, e.Height);
    }
    return boxes;
}

void TArrangeCommands::showBoxes(const QList<QRect> &boxes)
{
    const QList<TSelectObject> &selected = m_controller.selection().selected();
    TEditingView &view = m_controller.view();
    // Entries without an item on the view are skipped, and anything past the shorter of the two
    // lists is ignored.
    for (int k = 0; k < selected.size() && k < boxes.size(); ++k)
        if (view.item(selected[k].Id))
            view.setGeometry(selected[k].Id, boxes[k]);
}

bool TArrangeCommands::quickAlign(Arrange::QuickAlign how)
{
    if (!m_doc.page() || m_controller.selection().isEmpty())
        return false;
    m_controller.cancelGesture();
    // Without a screenSize callback a 1024 by 768 screen is assumed; the size matters only when
    // one box is selected.
    const QSize screen = screenSize ? screenSize() : QSize(1024, 768);
    showBoxes(Arrange::QuickAligned(entryBoxes(), how, screen));
    m_controller.commitGeometry(false);
    m_controller.host().recordChange(Arrange::QuickAlignCaption(how));
    return true;
}

bool TArrangeCommands::align(int horizontal, int vertical)
{
    // Align and size need at least two boxes, since the first is only the reference.
    if (!m_doc.page() || m_controller.selection().count() < 2)
        return false;
    // With nothing to change, no undo step is recorded and the call returns false.
    if (horizontal == Arrange::NoChange && vertical == Arrange::NoChange)
        return false;
    m_controller.cancelGesture();
    showBoxes(Arrange::Aligned(entryBoxes(), horizontal, vertical));
    m_controller.commitGeometry(false);
    m_controller.host().recordChange(QStringLiteral("Advanced Align"));
    return true;
}

bool TArrangeCommands::size(int widthChoice, int heightChoice, const QString &widthText,
                            const QString &heightText)
{
    if (!m_doc.page() || m_controller.selection().count() < 2)
        return false;
    if (widthChoice == Arrange::SizeNoChange && heightChoice == Arrange::SizeNoChange)
        return false;
    m_controller.cancelGesture();
    showBoxes(Arrange::Sized(entryBoxes(), widthChoice, heightChoice, widthText, heightText));
    m_controller.commitGeometry(true);
    m_controller.host().recordChange(QStringLiteral("Group Size"));
    return true;
}

bool TArrangeCommands::group()
{
    TSurfaceSelection &selection = m_controller.selection();
    if (!m_doc.page() || selection.isEmpty())
        return false;
    // One new name shared by every selected element and every partner ties them into one group.
    const QString name = TickName(QStringLiteral("gp"), QString());
    for (const QList<TSelectObject> *list : {&selection.selected(), &selection.partners()})
        for (const TSelectObject &e : *list)
            if (e.Element) {
                e.Element->SetGrouped(true);
                e.Element->SetGroupName(name);
            }
    m_controller.host().recordChange(QStringLiteral("Group"));
    return true;
}

bool TArrangeCommands::unGroup()
{
    TSurfaceSelection &selection = m_controller.selection();
    // Ungrouping acts on the partners only and needs at least one.
    if (!m_doc.page() || selection.partners().isEmpty())
        return false;
    for (const TSelectObject &e : selection.partners())
        if (e.Element) {
            e.Element->SetGrouped(false);
            e.Element->SetGroupName(QString());
        }
    m_controller.host().recordChange(QStringLiteral("UnGroup"));
    return true;
}

bool TArrangeCommands::lock(bool locked)
{
    TSurfaceSelection &selection = m_controller.selection();
    if (!m_doc.page() || selection.isEmpty())
        return false;
    // The view is told the new state as the text "true" or "false".
    const QString mark = locked ? QStringLiteral("true") : QStringLiteral("false");
    // Selection entry, element and view item are updated together so all three agree.
    for (TSelectObject &e : selection.selected()) {
        e.Locked = locked;
        if (e.Element)
            e.Element->SetLocked(locked);
        if (m_controller.view().item(e.Id))
            m_controller.view().send(SurfaceOp::Locked(e.Id, mark));
    }
    m_controller.host().recordChange(LockCaption(locked));
    return true;
}

bool TArrangeCommands::lockAll(bool locked)
{
    TXMLWebPage *page = m_doc.page();
    // An empty page has nothing to lock and records no step.
    if (!page || page->ComponentCount() == 0)
        return false;
    const QString mark = locked ? QStringLiteral("true") : QStringLiteral("false");
    for (int k = 0; k < page->ComponentCount(); ++k) {
        TXMLWebComponent *element = page->Components(k);
        element->SetLocked(locked);
        if (m_controller.view().item(element->Id()))
            m_controller.view().send(SurfaceOp::Locked(element->Id(), mark));
    }
    // The selection's own flags are set too, so they match the elements just changed.
    for (TSelectObject &e : m_controller.selection().selected())
        e.Locked = locked;
    m_controller.host().recordChange(LockCaption(locked));
    return true;
}
