// The element editors that need no window of their own: a chooser for images, Flash movies
// and plug-in files, and the element Properties dialog for the drawn and form kinds.
#include "ElementEditors.h"
#include "InsertCommands.h"
#include "dwWebComponent.h"
#include "gwErrors.h"
#include "gwMessages.h"
#include "wComponentProperty.h"
#include "wDialogKit.h"

#include <QFileInfo>

namespace {

// Returns false without touching the element when the chooser is cancelled or the picture's size
// cannot be read. On success, src and previewfile both become the chosen file, and the shown size
// and the origin size both become the picture's pixel size.
bool EditImage(const TEditorContext &context, TXMLWebComponent &e)
{
    const QString file = ChooseFile(context.parent, QStringLiteral("Open Picture"), kPictureFilter,
                                    e.GetAttr("src"), TRememberedFolder::Image);
    if (file.isEmpty())
        return false;
    int w = 0, h = 0;
    // The size is read before any attribute is written, so a file that cannot be measured leaves
    // the element exactly as it was.
    if (!GetImageSize(file, w, h))
        return false; // GetImageSize has said why; nothing changes
    e.SetAttr("src", file);
    e.SetAttr("previewfile", file);
    e.SetInt("width", w);
    e.SetInt("height", h);
    e.SetInt("originwidth", w);
    e.SetInt("originheight", h);
    return true;
}

bool EditFlash(const TEditorContext &context, TXMLWebComponent &e)
{
    const QString current = e.GetAttr("src");
    // The current src is offered as the starting file only while it still names an existing file;
    // otherwise the chooser gets an empty path.
    const QString file
        = ChooseFile(context.parent, QStringLiteral("Open Flash Movie"), kFlashFilter,
                     QFileInfo(current).isFile() ? current : QString(), TRememberedFolder::Flash);
    if (file.isEmpty())
        return false;
    int w = 0, h = 0;
    if (!FlashFrameSize(file, w, h)) {
        ShowMessageBox(QStringLiteral("Invalid Flash File!"));
        return false;
    }
    // The preview is made before width, height and src are set, so when it throws, those three
    // lines are not reached and the message is the only outcome.
    try {
        TInsertCommands::MakeFlashPreview(e, file, w, h);
    } catch (const EQuillError &error) {
        ShowMessageBox(error.message());
        return false;
    }
    e.SetInt("width", w);
    e.SetInt("height", h);
    e.SetAttr("src", file);
    return true;
}

bool EditEmbed(const TEditorContext &context, TXMLWebComponent &e)
{
    // The file filter follows the element's embedtype, so each plug-in kind offers its own file
    // types.
    const QString file
        = ChooseFile(context.parent, QStringLiteral("Open"), PlugInFilter(e.GetInt("embedtype")),
                     e.GetAttr("src"), TRememberedFolder::None);
    if (file.isEmpty())
        return false;
    e.SetAttr("src", file);
    return true;
}

bool EditByProperties(const TEditorContext &context, TXMLWebComponent &e)
{
    return ShowComponentProperties(context.parent, e, context.page, false);
}

} // namespace

// The empty first member means these kinds have no insert routine; insertWithEditor returns null
// for them, and they are only edited.
void RegisterPropertyEditors(TElementEditors &editors)
{
    editors.Register(ctImage, {{}, EditImage});
    editors.Register(ctFlash, {{}, EditFlash});
    editors.Register(ctEmbed, {{}, EditEmbed});
    // All six kinds share the Properties dialog as their edit routine.
    for (const int kind : {ctShape, ctHr, ctRoundRect, ctEllipse, ctForm, ctBookmark})
        editors.Register(kind, {{}, EditByProperties});
}
