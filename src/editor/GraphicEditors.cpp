// The editors of the drawn kinds: a navigation bar is made from a style of the library and
// edited in the bar editor; an art text starts from a gallery preset. The element's pictures
// are drawn again by its view after the editor returns.
#include "GraphicEditors.h"

#include "ElementEditors.h"
#include "SurfaceInput.h"
#include "dwWebPage.h"
#include "gwErrors.h"
#include "gwFolders.h"
#include "gwMessages.h"
#include "wArtTextSelect.h"
#include "wEditorArtText.h"
#include "wEditorNavBar.h"
#include "wImageBrowser.h"
#include "wNavbarTemplate.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>

#include <memory>

namespace {

QString NavLibraryPath()
{
    return ComponentFolder() + QStringLiteral("navbar/all.nav");
}

// Two dialogs run in turn, the style chooser and then the bar editor; cancelling either returns
// null. The element is made only after both are accepted and is not yet on the page; the caller
// places it.
std::unique_ptr<TXMLWebComponent> InsertNavBar(const TEditorContext &context)
{
    if (!context.page)
        return nullptr;
    TfrmSelectNav chooser(context.parent);
    chooser.LoadLibrary(NavLibraryPath());
    if (chooser.exec() != QDialog::Accepted)
        return nullptr;
    TfrmEditorNavBar editor(context.site, context.parent);
    // With no chosen look, the editor keeps the look it starts with.
    if (const TNavLook *look = chooser.ChosenLook()) {
        editor.ApplyLook(*chooser.CurrentStyle(), *look);
        editor.MakeCaptionReadable();
    }
    editor.SetStyleCaption(QStringLiteral("&Back"));
    if (editor.exec() != QDialog::Accepted)
        return nullptr;
    // The bar is written into the new element only once the editor has been accepted.
    auto e = context.page->NewComponent(ctNav);
    editor.bar().SaveToElement(*e);
    return e;
}

// Cancelling leaves the element unchanged; the bar is saved back only on accept.
bool EditNavBar(const TEditorContext &context, TXMLWebComponent &element)
{
    TfrmEditorNavBar editor(context.site, context.parent);
    editor.LoadNavBar(element);
    if (editor.exec() != QDialog::Accepted)
        return false;
    editor.bar().SaveToElement(element);
    return true;
}

// The art text's settings into the element, sized as drawn.
bool WriteArtText(const TArtText &art, TXMLWebComponent &element)
{
    try {
        // Measuring comes first, so when it throws, nothing is written into the element.
        const QSize size = art.Measure();
        art.SaveToElement(element);
        element.SetWidth(size.width());
        element.SetHeight(size.height());
        return true;
    } catch (const EQuillError &error) {
        ShowMessageBox(error.message());
        return false;
    }
}

// Returns null quietly when the preset library cannot be loaded, when the gallery is cancelled or
// closed with no preset chosen, and when the editor is cancelled.
std::unique_ptr<TXMLWebComponent> InsertArtText(const TEditorContext &context)
{
    if (!context.page)
        return nullptr;
    TfrmArtTextSelector gallery(context.parent);
    if (!gallery.LoadLibrary(ComponentFolder() + QStringLiteral("arttext/WordArt.Lib")))
        return nullptr;
    if (gallery.exec() != QDialog::Accepted || !gallery.Chosen())
        return nullptr;
    TfrmEditorArtText editor(context.parent);
    editor.Assign(*gallery.Chosen());
    if (editor.exec() != QDialog::Accepted)
        return nullptr;
    auto e = context.page->NewComponent(ctArt);
    // When writing fails, the message has been shown and the new element is dropped with its
    // unique_ptr.
    if (!WriteArtText(editor.ArtText(), *e))
        return nullptr;
    return e;
}

bool EditArtText(const TEditorContext &context, TXMLWebComponent &element)
{
    TfrmEditorArtText editor(context.parent);
    try {
        editor.LoadArtText(element);
    } catch (const EQuillError &error) {
        ShowMessageBox(error.message()); // a texture that cannot be read
        return false;
    }
    if (editor.exec() != QDialog::Accepted)
        return false;
    // The result is false when the element could not be written, even after the editor was
    // accepted.
    return WriteArtText(editor.ArtText(), element);
}

// A function-local static holding the current insert target. It is shared by the library window's
// callback and SetImageLibraryTarget, and is empty while no editing window takes pictures.
std::function<bool(const QString &, bool)> &LibraryTarget()
{
    static std::function<bool(const QString &, bool)> target;
    return target;
}

} // namespace

void RegisterGraphicEditors(TElementEditors &editors)
{
    editors.Register(ctNav, {InsertNavBar, EditNavBar});
    editors.Register(ctArt, {InsertArtText, EditArtText});
}

TfrmBrowseImage &ImageLibraryWindow()
{
    // One window for the run, gone with the application (never destroyed after it).
    static QPointer<TfrmBrowseImage> window;
    // The QPointer turns null once the window is deleted, so a later call makes a new window.
    if (!window) {
        window = new TfrmBrowseImage(ResourceFolder(), kLibraryImageMime);
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, window, &QObject::deleteLater);
        // The callback looks up LibraryTarget at each call, so a target set after the window was
        // made is still used; with no target it returns false.
        window->insert = [](const QString &path, bool asBackground) {
            return LibraryTarget() && LibraryTarget()(path, asBackground);
        };
    }
    return *window;
}

void SetImageLibraryTarget(std::function<bool(const QString &path, bool asBackground)> insert)
{
    // Tested before the move, since insert is moved from on the next line.
    const bool open = bool(insert);
    LibraryTarget() = std::move(insert);
    // With a target set, "From library..." shows the window over the active window; with an empty
    // one, the library action is cleared.
    if (open)
        SetImageLibrary([] { ImageLibraryWindow().showLibrary(QApplication::activeWindow()); });
    else
        SetImageLibrary({});
}
