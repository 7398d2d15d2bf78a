// Editing an element's content (double click, Enter, "&Edit Component"): the element's kind
// picks its editor; a confirmed edit refreshes the element's view and records one step.
#include "PageView.h"
#include "dwWebPage.h"
#include "gwCommonFunc.h"
#include "gwMessages.h"
#include "wEditMain.h"
#include "wEditorText.h"

#include <QFileInfo>

namespace {

// Runs the shared text editor on a text or marquee element; true when confirmed.
bool EditTextElement(TXMLWebComponent &element, const TXMLWebPage &page,
                     const QString &projectFile)
{
    TTextEditorIntf *editor = TextEditor();
    if (!editor)
        return false;
    TColor text = HtmlToColor(page.GetAttr("textcolor"));
    if (text == kNoColor)
        text = RGBColor(0, 0, 0); // the window text colour
    const TColor link = HtmlToColor(page.GetAttr("hyperlinkcolor"));
    const QString siteFolder = projectFile.isEmpty() ? QString()
                                                     : QFileInfo(projectFile).absolutePath();
    return editor->EditText(element, text, link, siteFolder);
}

} // namespace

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
    m_controller->cancelGesture();
    m_controller->setMode(SurfaceMode::Editing);
    bool confirmed = false;
    switch (element.Kind()) {
    case ctText:
    case ctMarquee:
        confirmed = EditTextElement(element, *page, m_doc.currentFile());
        break;
    default:
        // Kinds 3 to 21 get their editors with their dialogs; anything else is no element.
        if (element.Kind() < ctText || element.Kind() > 21)
            ShowMessageBox(QStringLiteral("Error"));
        break;
    }
    m_controller->setMode(SurfaceMode::Idle);
    if (!confirmed)
        return;
    // The entry is looked up again: the selection list may have changed while the editor ran.
    TSelectObject *entry = &first;
    for (TSelectObject &e : selection.selected())
        if (e.Id == first.Id)
            entry = &e;
    m_pageView->refreshElementView(*entry, element);
    recordChange(QStringLiteral("Edit Component"));
}
