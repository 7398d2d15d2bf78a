/*
 * Runs the element-level commands on the shown page: selecting, renaming, deleting and restacking,
 * along with the id rules and the tree's stacking order. Each command changes the model through
 * the page, then brings the editing view in line by sending surface ops and updates the selection
 * held by the surface controller. Deleting and restacking end by recording an undo step through
 * the host; renaming only marks the document modified. refreshStacking copies the model's z-orders
 * into the view.
 */
#include "SiteElementCommands.h"

#include "EditDocument.h"
#include "EditingView.h"
#include "PageView.h"
#include "SurfaceController.h"
#include "dwWebPage.h"
#include "gwMessages.h"

#include <algorithm>

bool IsValidElementId(const QString &id)
{
    // An id must start with an ASCII letter and hold only ASCII letters, digits, '-' and '_'. For
    // example, "Text_1" passes, while "1Text" and "Täxt" fail.
    if (id.isEmpty() || !(id.at(0).unicode() < 0x80 && id.at(0).isLetter()))
        return false;
    for (QChar c : id) {
        const bool plain = c.unicode() < 0x80 && (c.isLetterOrNumber() || c == u'-' || c == u'_');
        if (!plain)
            return false;
    }
    // Also refuses the names used by the view's guide and grid layers, and any id starting with
    // CMP-, whatever their case.
    if (id.compare(QLatin1String("Guide"), Qt::CaseInsensitive) == 0
        || id.compare(QLatin1String("GRIDDIV"), Qt::CaseInsensitive) == 0
        || id.startsWith(QLatin1String("CMP-"), Qt::CaseInsensitive))
        return false;
    return true;
}

QString InvalidElementIdMessage()
{
    return QStringLiteral("The new component name you selected is not valid.") + QLatin1Char('\n')
        + QStringLiteral("Please begin with a letter and use only letters, digits, - and _.");
}

QStringList ElementsByZOrder(const TXMLWebPage &page)
{
    // Each element goes in as the root's first child, then the children are sorted: among
    // equal values the later element of the page comes first.
    std::vector<const TXMLWebComponent *> elements;
    // For example, page order A, B, C with z-orders 0, 1, 1 gives the ids C, B, A, highest first.
    for (int k = page.ComponentCount() - 1; k >= 0; --k)
        elements.push_back(page.Components(k));
    std::stable_sort(elements.begin(), elements.end(),
                     [](const TXMLWebComponent *a, const TXMLWebComponent *b) {
                         return a->ZOrder() > b->ZOrder();
                     });
    QStringList ids;
    for (const TXMLWebComponent *e : elements)
        ids << e->Id();
    return ids;
}

TElementCommands::TElementCommands(TEditDocument &document, TSurfaceController &controller,
                                   TPageView &pageView)
    : m_doc(document)
    , m_controller(controller)
    , m_pageView(pageView)
{
}

QStringList TElementCommands::elementOrder() const
{
    return m_doc.page() ? ElementsByZOrder(*m_doc.page()) : QStringList();
}

void TElementCommands::selectElement(const QString &id)
{
    // Does nothing unless the element has a box in the view. The box is then selected alone and
    // scrolled into sight before the host hears of the change.
    if (!m_doc.page() || !m_controller.view().item(id))
        return;
    m_controller.clearSelection();
    m_controller.selectOverlay(id);
    m_controller.view().send(SurfaceOp::ScrollTo(id));
    m_controller.host().selectionChanged();
}

TNameEdit TElementCommands::renameElement(const QString &oldId, const QString &text)
{
    TXMLWebPage *page = m_doc.page();
    TXMLWebComponent *element = page ? page->ComponentById(oldId) : nullptr;
    const QString id = text.trimmed();
    if (id.isEmpty() || !element)
        return {false, oldId};
    // The duplicate check ignores case and runs before the unchanged-id shortcut, so another
    // element named "text1" blocks "Text1".
    for (int k = 0; k < page->ComponentCount(); ++k) {
        const TXMLWebComponent *other = page->Components(k);
        if (other != element && other->Id().compare(id, Qt::CaseInsensitive) == 0) {
            AskMessageBox(NameInUseMessage(QStringLiteral("component")), {TMessageService::Ok},
                          TMessageService::Warning);
            return {false, oldId};
        }
    }
    const QString before = element->Id();
    // The exact same id is accepted without any change. A change in case only goes on to the id
    // rules.
    if (id == before)
        return {true, id};
    if (!IsValidElementId(id)) {
        AskMessageBox(InvalidElementIdMessage(), {TMessageService::Ok}, TMessageService::Warning);
        return {false, oldId};
    }
    element->SetId(id);
    // Form fields name their form by its id: they follow it, or they would leave the form.
    if (element->Kind() == ctForm)
        for (int k = 0; k < page->ComponentCount(); ++k) {
            TXMLWebComponent *field = page->Components(k);
            if (field->Kind() == ctForm && field->GetAttr("parentform") == before)
                field->SetAttr("parentform", id);
        }

    // The view: the element's box and overlay come back under the new id (html and iFrame
    // boxes show their id, so the content is made again too), with the marks they had.
    TEditingView &view = m_controller.view();
    TSurfaceSelection &selection = m_controller.selection();
    // Only an element that has a box is rebuilt. buildElementView(false) appends it without
    // refreshing its previews.
    if (view.item(before)) {
        view.send(SurfaceOp::Remove(before));
        m_pageView.buildElementView(*element, false);
    }
    // Entries still under the old id move to the new one. Selected entries get the solid mark and
    // their lock or move cursor back, and partners get the dotted mark.
    for (TSelectObject &e : selection.selected())
        if (e.Id == before) {
            e.Id = id;
            e.Element = element;
            view.send(SurfaceOp::Mark(id, QStringLiteral("true"), 2, QStringLiteral("solid")));
            view.setCursors(id, e.Locked ? QStringLiteral("lock") : QStringLiteral("move"));
        }
    for (TSelectObject &e : selection.partners())
        if (e.Id == before) {
            e.Id = id;
            e.Element = element;
            view.send(SurfaceOp::Mark(id, QString(), 2, QStringLiteral("dotted")));
        }
    m_doc.setModified();
    return {true, id};
}

bool TElementCommands::deleteSelection(const QString &caption)
{
    TXMLWebPage *page = m_doc.page();
    TSurfaceSelection &selection = m_controller.selection();
    // Refused when nothing is selected or while the controller is in Editing mode. A gesture in
    // progress is cancelled before the selection goes.
    if (!page || selection.isEmpty() || m_controller.mode() == SurfaceMode::Editing)
        return false;
    m_controller.cancelGesture();
    QStringList ids;
    // Ids from both lists are gathered before clearSelection empties them.
    for (const QList<TSelectObject> *list : {&selection.selected(), &selection.partners()})
        for (const TSelectObject &e : *list)
            ids << e.Id;
    m_controller.clearSelection();
    for (const QString &id : std::as_const(ids)) {
        // On top first, so that the others keep their values 0 .. n-2.
        if (TXMLWebComponent *element = page->ComponentById(id)) {
            page->BringToFront(element);
            page->RemoveComponent(element);
        }
        m_controller.view().send(SurfaceOp::Remove(id));
    }
    // With the elements gone, every remaining box whose shown z-order is stale gets the new one,
    // and the step is recorded under the caller's caption.
    refreshStacking();
    m_controller.host().selectionChanged();
    m_controller.host().recordChange(caption);
    return true;
}

QString TElementCommands::stackingCaption(Stacking how)
{
    switch (how) {
    case BringForward:
        return QStringLiteral("Move Front");
    case SendBackward:
        return QStringLiteral("Move Back");
    case BringToFront:
        return QStringLiteral("Move to All Front");
    case SendToBack:
        return QStringLiteral("Move to All Back");
    }
    // A value outside the enum gets an empty caption.
    return {};
}

bool TElementCommands::stack(Stacking how)
{
    TXMLWebPage *page = m_doc.page();
    const TSurfaceSelection &selection = m_controller.selection();
    if (!page || selection.count() != 1)
        return false;
    TXMLWebComponent *element = page->ComponentById(selection.selected().first().Id);
    if (!element)
        return false;
    const int z = element->ZOrder();
    // z runs from 0 at the bottom to count-1 at the top. With 4 elements, z 3 cannot move forward,
    // so the command returns false and records no step.
    const bool top = z + 1 == page->ComponentCount();
    const bool bottom = z == 0;
    switch (how) {
    case BringForward:
        if (top)
            return false;
        page->BringForward(element);
        break;
    case SendBackward:
        if (bottom)
            return false;
        page->SendBackward(element);
        break;
    case BringToFront:
        if (top)
            return false;
        page->BringToFront(element);
        break;
    case SendToBack:
        if (bottom)
            return false;
        page->SendToBack(element);
        break;
    }
    refreshStacking();
    m_controller.host().recordChange(stackingCaption(how));
    return true;
}

void TElementCommands::refreshStacking()
{
    TXMLWebPage *page = m_doc.page();
    if (!page)
        return;
    TEditingView &view = m_controller.view();
    // Sends ZIndex only where the shown z differs from the model, and skips ids that lack an
    // element or a box.
    for (const QString &id : view.mirror().ids()) {
        const TXMLWebComponent *element = page->ComponentById(id);
        const TMirrorItem *item = view.item(id);
        if (element && item && item->z != element->ZOrder())
            view.send(SurfaceOp::ZIndex(id, element->ZOrder()));
    }
}
