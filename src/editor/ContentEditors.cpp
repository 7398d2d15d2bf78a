// The insert and edit functions of the kinds whose editors are small dialogs of their own:
// each opens its dialog modally and writes the element only when the user confirms.
#include "ContentEditors.h"

#include "ElementEditors.h"
#include "dwWebPage.h"
#include "gwFolders.h"
#include "gwSafeFiles.h"
#include "wEditorFrame.h"
#include "wEditorHtmlCode.h"
#include "wEditorJavaScript.h"
#include "wEditorPublishFile.h"
#include "wEditorRollover.h"
#include "wEditorSlideShow.h"
#include "wEditorTable.h"
#include "wHyperlink.h"
#include "wTableDialogs.h"

#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryDir>

namespace {

// Null when no page is shown; every insert function below checks context.page before calling this,
// and the dereferences after it rely on that.
std::unique_ptr<TXMLWebComponent> NewElement(const TEditorContext &context, int kind)
{
    return context.page ? context.page->NewComponent(kind) : nullptr;
}

// The script preview's own folder inside the work folder: the preview may read nothing else.
QString ScriptPreviewFolder()
{
    // The `jspreview` folder is confined inside the work folder. With no work folder, or when
    // ConfinedSubFolder throws, a temporary folder made once for the program's run is used
    // instead.
    const QString work = WorkFolder();
    if (!work.isEmpty()) {
        try {
            return ConfinedSubFolder(work, QStringLiteral("jspreview"));
        } catch (const EQuillError &) {
        }
    }
    static QTemporaryDir fallback;
    return fallback.path();
}

std::unique_ptr<TXMLWebComponent> InsertScript(const TEditorContext &context)
{
    if (!context.page)
        return nullptr;
    TfrmEditorJavaScript dialog(ScriptPreviewFolder(), context.parent);
    // The dialog's script library is read from the component folder before the dialog is shown.
    dialog.LoadLibrary(ComponentFolder() + QStringLiteral("JavaScripts/js.dat"));
    // Both Cancel and an accepted dialog with no chosen record give no element.
    if (dialog.exec() != QDialog::Accepted || !dialog.rules().Record())
        return nullptr;
    auto e = NewElement(context, ctJs);
    FillScriptElement(*dialog.rules().Record(), *e);
    return e;
}

bool EditScript(const TEditorContext &context, TXMLWebComponent &element)
{
    TfrmEditorJavaScript dialog(ScriptPreviewFolder(), context.parent);
    dialog.EditScript(element);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Only for linked-image scripts: a typed image source replaces the preview, and the element
    // takes the preview picture's size. An unreadable or empty picture leaves the size unchanged.
    if (element.GetInt("jspaser") == spLinkImage) {
        const QString source = element.GetAttr("jsimagesrc");
        if (!source.isEmpty())
            element.SetAttr("jspreview", source);
        const QSize size = QImageReader(element.GetAttr("jspreview")).size();
        if (size.isValid() && !size.isEmpty()) {
            element.SetWidth(size.width());
            element.SetHeight(size.height());
        }
    }
    return true;
}

std::unique_ptr<TXMLWebComponent> InsertHtml(const TEditorContext &context)
{
    TfrmEditorHtmlCode dialog(context.parent);
    // The dialog is built before the page check but is never shown without a page; a new HTML
    // element starts at 200×125.
    if (!context.page || dialog.exec() != QDialog::Accepted)
        return nullptr;
    auto e = NewElement(context, ctHtml);
    e->SetAttr("script", dialog.GetCode());
    e->SetWidth(200);
    e->SetHeight(125);
    return e;
}

bool EditHtml(const TEditorContext &context, TXMLWebComponent &element)
{
    TfrmEditorHtmlCode dialog(context.parent);
    dialog.SetCode(element.GetAttr("script"));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    element.SetAttr("script", dialog.GetCode());
    return true;
}

std::unique_ptr<TXMLWebComponent> InsertRollover(const TEditorContext &context)
{
    TfrmEditorRollover dialog(context.parent);
    if (!context.page || dialog.exec() != QDialog::Accepted)
        return nullptr;
    auto e = NewElement(context, ctRollImg);
    dialog.rules().Fill(*e);
    return e;
}

bool EditRollover(const TEditorContext &context, TXMLWebComponent &element)
{
    TfrmEditorRollover dialog(context.parent);
    dialog.LoadRollover(element);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.rules().Apply(element);
    return true;
}

std::unique_ptr<TXMLWebComponent> InsertFrame(const TEditorContext &context)
{
    if (!context.page)
        return nullptr;
    TfrmEditorFrame dialog(context.parent);
    // The frame dialog is given the whole page, both for insert and for edit.
    dialog.SetFramePage(*context.page);
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    auto e = NewElement(context, ctIFrame);
    dialog.WriteFrame(*e);
    e->SetWidth(200);
    e->SetHeight(100);
    return e;
}

bool EditFrame(const TEditorContext &context, TXMLWebComponent &element)
{
    if (!context.page)
        return false;
    TfrmEditorFrame dialog(context.parent);
    dialog.SetFramePage(*context.page);
    dialog.LoadFrame(element);
    // On edit, the source type, border, scrolling and source are set from the element's attributes
    // after LoadFrame.
    dialog.SetSourceType(element.GetInt("frametype"));
    dialog.SetFrameBorder(element.GetInt("frameborder"));
    dialog.SetScrolling(element.GetAttr("scroll"));
    dialog.SetSource(element.GetAttr("src"));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.WriteFrame(element);
    return true;
}

std::unique_ptr<TXMLWebComponent> InsertSlideShow(const TEditorContext &context)
{
    TfrmEditorSlideShow dialog(context.parent);
    if (!context.page || dialog.exec() != QDialog::Accepted)
        return nullptr;
    auto e = NewElement(context, ctSlideShow);
    dialog.SaveSlideShow(*e);
    // Uses the size the dialog's rules chose, or 300×200 when they chose none.
    const QSize size = dialog.rules().newSize.isValid() ? dialog.rules().newSize : QSize(300, 200);
    e->SetWidth(size.width());
    e->SetHeight(size.height());
    return e;
}

bool EditSlideShow(const TEditorContext &context, TXMLWebComponent &element)
{
    TfrmEditorSlideShow dialog(context.parent);
    dialog.LoadSlideShow(element);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.SaveSlideShow(element);
    return true;
}

std::unique_ptr<TXMLWebComponent> InsertPublishFile(const TEditorContext &context)
{
    TfrmEditorFile dialog(context.parent);
    if (!context.page || dialog.exec() != QDialog::Accepted)
        return nullptr;
    auto e = NewElement(context, ctPublishFile);
    // Destination and file list are the only content written; a new published-file element starts
    // at 200×100.
    e->SetInt("destination", dialog.GetDestination());
    e->SetAttr("files", dialog.GetFileList());
    e->SetWidth(200);
    e->SetHeight(100);
    return e;
}

bool EditPublishFile(const TEditorContext &context, TXMLWebComponent &element)
{
    TfrmEditorFile dialog(context.parent);
    dialog.SetDestination(element.GetInt("destination"));
    dialog.SetFileList(element.GetAttr("files"));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    element.SetInt("destination", dialog.GetDestination());
    element.SetAttr("files", dialog.GetFileList());
    return true;
}

// The table editor with the page's text and link colours and the site's link dialog.
void PrepareTableEditor(TfrmEditorTable &editor, const TEditorContext &context)
{
    // Page text colour falls back to black and link colour to blue, when no page is shown or the
    // page names no colour.
    TColor text = context.page ? HtmlToColor(context.page->GetAttr("textcolor")) : kNoColor;
    editor.SetDefaultTextColor(text == kNoColor ? RGBColor(0, 0, 0) : text);
    const TColor link
        = context.page ? HtmlToColor(context.page->GetAttr("hyperlinkcolor")) : kNoColor;
    editor.SetLinkColor(link == kNoColor ? RGBColor(0, 0, 255) : link);
    // The site folder is set only when a project file is known, as its folder.
    if (!context.projectFile.isEmpty())
        editor.SetSiteFolder(QFileInfo(context.projectFile).absolutePath());
    const TXMLWebSite *site = context.site;
    // The lambda captures the site pointer as it is now; the link dialog gets that same pointer on
    // each call.
    editor.SetHyperlinkDialog(std::make_unique<THyperlinkDialog>([site] { return site; }));
}

std::unique_ptr<TXMLWebComponent> InsertTable(const TEditorContext &context)
{
    if (!context.page)
        return nullptr;
    // Inserting takes two dialogs: rows, columns and width first, then the full table editor.
    // Cancelling either drops the new element with its unique_ptr.
    TfrmTableNew ask(context.parent);
    if (!ExecTableDialog(ask))
        return nullptr;
    auto e = NewElement(context, ctTable);
    TfrmEditorTable editor(context.parent);
    PrepareTableEditor(editor, context);
    if (!editor.CreateTable(*e, ask.Rows(), ask.Columns(), ask.TableWidth()))
        return nullptr; // Cancel: the new record goes
    // A new table passes empty previous HTML; an edit passes the HTML taken before editing.
    GrowToFitText(*e, QString());
    return e;
}

bool EditTable(const TEditorContext &context, TXMLWebComponent &element)
{
    TfrmEditorTable editor(context.parent);
    PrepareTableEditor(editor, context);
    const QString before = element.HtmlCode();
    if (!editor.EditTable(element))
        return false;
    GrowToFitText(element, before);
    return true;
}

} // namespace

// Each kind is registered with its insert and edit pair, seven kinds in all.
void RegisterContentEditors(TElementEditors &editors)
{
    editors.Register(ctJs, {InsertScript, EditScript});
    editors.Register(ctHtml, {InsertHtml, EditHtml});
    editors.Register(ctRollImg, {InsertRollover, EditRollover});
    editors.Register(ctIFrame, {InsertFrame, EditFrame});
    editors.Register(ctSlideShow, {InsertSlideShow, EditSlideShow});
    editors.Register(ctPublishFile, {InsertPublishFile, EditPublishFile});
    editors.Register(ctTable, {InsertTable, EditTable});
}
