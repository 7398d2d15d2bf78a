// Editing an element's content (double click, Enter, "&Edit Component"): the editor registered
// for the element's kind runs; a confirmed edit refreshes the element's view and records one
// step.
#include "ElementEditors.h"
#include "PageView.h"
#include "dwWebPage.h"
#include "gwMessages.h"
#include "wEditMain.h"

void TfrmEditMain::editElement()
{
    TSurfaceSelection &selection = m_controller->selection();
    TXMLWebPage *page = m_doc.page();
    if (selection.isEmpty() || !page)
        return;
    TSelectObject first = selection.selected().first();
    if (!first.Element)
        return;
    TXMLWebComponent &element = *first.Element;
    const int kind = element.Kind();
    if (kind < ctText || kind >= ctKindCount) {
        ShowMessageBox(QStringLiteral("Error")); // no element kind
        return;
    }
    const TElementEditor *editor = ElementEditors().Find(kind);
    if (!editor || !editor->edit) {
        // Kinds whose editor comes later say so rather than doing nothing.
        ShowMessageBox(QStringLiteral("The editor for this kind of element is not available "
                                      "yet."));
        return;
    }
    m_controller->cancelGesture();
    m_controller->setMode(SurfaceMode::Editing);
    const bool confirmed = editor->edit(editorContext(), element);
    m_controller->setMode(SurfaceMode::Idle);
    if (!confirmed)
        return;
    if (kind == ctRoundRect || kind == ctEllipse
        || (kind == ctShape && element.GetInt("fillstyle") != 0))
        m_pageView->redrawShape(element);
    // The entry is looked up again: the selection list may have changed while the editor ran.
    TSelectObject *entry = &first;
    for (TSelectObject &e : selection.selected())
        if (e.Id == first.Id)
            entry = &e;
    m_pageView->refreshElementView(*entry, element);
    recordChange(QStringLiteral("Edit Component"));
}
