#include "ElementEditors.h"

#include "ContentEditors.h"
#include "GraphicEditors.h"

#include "cwRichServices.h"
#include "dwWebPage.h"
#include "gwCommonFunc.h"
#include "wEditorText.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QPalette>

void TElementEditors::Register(int kind, TElementEditor editor)
{
    m_editors[kind] = std::move(editor);
}

void TElementEditors::Unregister(int kind)
{
    m_editors.erase(kind);
}

const TElementEditor *TElementEditors::Find(int kind) const
{
    const auto it = m_editors.find(kind);
    return it == m_editors.end() ? nullptr : &it->second;
}

bool TElementEditors::CanInsert(int kind) const
{
    const TElementEditor *e = Find(kind);
    return e && e->insert;
}

bool TElementEditors::CanEdit(int kind) const
{
    const TElementEditor *e = Find(kind);
    return e && e->edit;
}

void GrowToFitText(TXMLWebComponent &element, const QString &textBefore)
{
    if (element.HtmlCode() == textBefore)
        return;
    const int fit = TextFitHeight(element);
    if (fit > element.Height())
        element.SetHeight(fit);
}

namespace {

// Text and marquee elements: the shared text editor window with the page's text and link
// colours (the window text colour when the page sets none). A text box then grows to show
// its whole text.
bool EditTextElement(const TEditorContext &context, TXMLWebComponent &element)
{
    TTextEditorIntf *editor = TextEditor();
    if (!editor || !context.page)
        return false;
    TColor text = HtmlToColor(context.page->GetAttr("textcolor"));
    if (text == kNoColor)
        text = QColorToColour(QGuiApplication::palette().color(QPalette::WindowText));
    const TColor link = HtmlToColor(context.page->GetAttr("hyperlinkcolor"));
    const QString siteFolder
        = context.projectFile.isEmpty() ? QString() : QFileInfo(context.projectFile).absolutePath();
    const QString before = element.HtmlCode();
    if (!editor->EditText(element, text, link, siteFolder))
        return false;
    if (element.Kind() == ctText)
        GrowToFitText(element, before);
    return true;
}

TElementEditors MakeRegistry()
{
    TElementEditors editors;
    // Text and marquee are inserted at once with their placeholder words; only editing
    // goes through the editor.
    editors.Register(ctText, {{}, EditTextElement});
    editors.Register(ctMarquee, {{}, EditTextElement});
    RegisterContentEditors(editors);
    RegisterPropertyEditors(editors);
    RegisterGraphicEditors(editors);
    return editors;
}

std::function<void()> &LibraryShow()
{
    static std::function<void()> show;
    return show;
}

} // namespace

TElementEditors &ElementEditors()
{
    static TElementEditors editors = MakeRegistry();
    return editors;
}

void SetImageLibrary(std::function<void()> show)
{
    LibraryShow() = std::move(show);
}

const std::function<void()> &ImageLibrary()
{
    return LibraryShow();
}
