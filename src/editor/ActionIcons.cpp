/*
 * Maps editor action names to icons through a fixed table. The first row matching a name gives an
 * optional desktop theme name and the name of a drawing. The drawing is an SVG file under Icons/
 * in the data folder. It serves as the fallback of the theme lookup, or as the icon itself when
 * the row has no theme name. ApplyCommandIcons runs this over a hash of actions and sets only the
 * icons that come out non-null.
 */
#include "ActionIcons.h"

#include "gwFolders.h"

#include <QAction>
#include <QFile>

namespace {

// One row of the table: an action's object name and where its icon comes from. Rows may share a
// drawing, as the three video insert commands share "video".
struct TCommandIcon
{
    // Compared exactly, case included, with the name passed to CommandIcon.
    const char *action;
    const char *theme; // freedesktop icon name, or nullptr when no theme has one
    // Base name of an SVG file; ".svg" is appended when the path is built.
    const char *drawing; // our own drawing in Icons/
};

// clang-format off
const TCommandIcon kCommandIcons[] = {
    {"actFileNew", "document-new", "document-new"},
    {"actFileTemplate", nullptr, "template"},
    {"actFileLoad", "document-open", "document-open"},
    {"actFileSave", "document-save", "document-save"},
    {"actFileSaveAs", "document-save-as", "document-save-as"},
    {"actFileSaveAsBackup", nullptr, "backup"},
    {"actFileSaveAsTemplate", nullptr, "save-template"},
    {"actPageImport", nullptr, "import"},
    {"actFileExport", nullptr, "export"},
    {"actFilePreview", nullptr, "preview"},
    {"actFileCheck", nullptr, "check-site"},
    {"actFilePublish", nullptr, "publish"},
    {"actFileEmailPage", "mail-send", "mail-send"},
    {"actFilePrint", "document-print", "document-print"},
    {"actFilePageSetup", "document-page-setup", "document-page-setup"},
    {"actFileExit", "application-exit", "application-exit"},
    {"actUndo", "edit-undo", "edit-undo"},
    {"actRedo", "edit-redo", "edit-redo"},
    {"actCut", "edit-cut", "edit-cut"},
    {"actCopy", "edit-copy", "edit-copy"},
    {"actPaste", "edit-paste", "edit-paste"},
    {"actDelete", "edit-delete", "edit-delete"},
    {"actSelectAll", "edit-select-all", "edit-select-all"},
    {"actLock", nullptr, "lock"},
    {"actUnlock", nullptr, "unlock"},
    {"actLockAll", nullptr, "lock-all"},
    {"actUnlockAll", nullptr, "unlock-all"},
    {"actShowGrid", nullptr, "grid"},
    {"actSnapToGrid", nullptr, "snap"},
    {"actGuideBorder", nullptr, "guide"},
    {"actGridPref", nullptr, "preferences"},
    {"actPageAdd", nullptr, "page-add"},
    {"actPageClone", nullptr, "page-clone"},
    {"actPageRemove", nullptr, "page-remove"},
    {"actViewContent", nullptr, "contents"},
    {"actInserText", "insert-text", "insert-text"},
    {"actInsertImage", "insert-image", "insert-image"},
    {"actInsertLibrary", nullptr, "library"},
    {"actInsertArtText", nullptr, "arttext"},
    {"actInsertRect", nullptr, "rect"},
    {"actInsertRoundRect", nullptr, "roundrect"},
    {"actInsertEllipse", nullptr, "ellipse"},
    {"actInsertNavBar", nullptr, "navbar"},
    {"actInsertHR", nullptr, "hline"},
    {"actInsertTable", nullptr, "table"},
    {"actForm", nullptr, "form"},
    {"actFormPushButton", nullptr, "form-button"},
    {"actFormOneLine", nullptr, "form-textbox"},
    {"actFormMultiLine", nullptr, "form-textarea"},
    {"actFormCheckBox", nullptr, "form-checkbox"},
    {"actFormRadioButton", nullptr, "form-radio"},
    {"actFormImageButton", nullptr, "form-imagebutton"},
    {"actFormHiddenField", nullptr, "form-hidden"},
    {"actFormDropMenu", nullptr, "form-dropdown"},
    {"mFormExample", nullptr, "form-example"},
    {"actInsertAudio", "audio-x-generic", "audio"},
    {"actInsertWinVideo", "video-x-generic", "video"},
    {"actInsertRealVideo", "video-x-generic", "video"},
    {"actInsertQuickTime", "video-x-generic", "video"},
    {"actInsertPublishFile", nullptr, "publishfile"},
    {"actInsertMarquee", nullptr, "marquee"},
    {"actInsertFlash", nullptr, "movie"},
    {"actInsertSlideShow", nullptr, "slideshow"},
    {"actInsertRollover", nullptr, "rollover"},
    {"actInsertJavaScript", nullptr, "script"},
    {"actInsertScript", nullptr, "html"},
    {"actInsertIFrame", nullptr, "iframe"},
    {"actInsertBookmark", "bookmark-new", "bookmark-new"},
    {"actToolText", "insert-text", "insert-text"},
    {"actToolShape", nullptr, "shape"},
    {"actToolImage", "insert-image", "insert-image"},
    {"actCssStyle", nullptr, "linkstyle"},
    {"actColorsBorders", nullptr, "colors"},
    {"actProperty", "document-properties", "document-properties"},
    {"actPageProperty", nullptr, "page-properties"},
    {"actSiteSettings", nullptr, "site-settings"},
    {"actColorPicker", nullptr, "colorpicker"},
    {"actHyperLink", "insert-link", "insert-link"},
    {"actEditComponent", nullptr, "edit"},
    {"actThumbnail", nullptr, "thumbnail"},
    {"actBringToFront", nullptr, "bring-front"},
    {"actSendToBack", nullptr, "send-back"},
    {"actBringToAllFront", nullptr, "bring-all-front"},
    {"actSendToAllBack", nullptr, "send-all-back"},
    {"actAlignLeft", nullptr, "align-left"},
    {"actAlignRight", nullptr, "align-right"},
    {"actAlignTop", nullptr, "align-top"},
    {"actAlignBottom", nullptr, "align-bottom"},
    {"actAlign", nullptr, "align"},
    {"actGroup", nullptr, "group"},
    {"actUnGroup", nullptr, "ungroup"},
    {"actSize", nullptr, "size"},
    {"actPageUp", "go-up", "up"},
    {"actPageDown", "go-down", "down"},
    {"actSortPage", "view-sort-ascending", "sort"},
    {"actPageRename", nullptr, "rename"},
    {"actLayerProperties", "document-properties", "document-properties"},
    {"actRemoveLayer", "edit-delete", "edit-delete"},
    {"actLayerUp", "go-up", "up"},
    {"actLayerDown", "go-down", "down"},
    {"actLayerRename", nullptr, "rename"},
    {"actContent", "help-contents", "help-contents"},
    {"actHomePage", "go-home", "go-home"},
    {"actAbout", "help-about", "help-about"},
};
// clang-format on

const TCommandIcon *findEntry(const QString &actionName)
{
    // A linear scan in table order; the first row with the exact name wins, so a later duplicate
    // row would never be used.
    for (const TCommandIcon &entry : kCommandIcons) {
        if (actionName == QLatin1String(entry.action))
            return &entry;
    }
    // An unknown name has no row, and CommandIcon turns this into a null icon.
    return nullptr;
}

} // namespace

QIcon CommandIcon(const QString &actionName)
{
    const TCommandIcon *entry = findEntry(actionName);
    if (!entry)
        return {};
    // Example: "actFileTemplate" has no theme name, so its icon is DataFolder() followed directly
    // by "Icons/template.svg", with no separator added here.
    const QString file = DataFolder() + QStringLiteral("Icons/") + QLatin1String(entry->drawing)
        + QStringLiteral(".svg");
    // A missing file gives a null drawing, not an error.
    const QIcon drawing = QFile::exists(file) ? QIcon(file) : QIcon();
    // fromTheme returns the drawing when the theme lacks the name, so a themed row ends up null
    // only when both the theme and the file fail.
    if (entry->theme)
        return QIcon::fromTheme(QLatin1String(entry->theme), drawing);
    // Rows without a theme name depend on the file alone.
    return drawing;
}

void ApplyCommandIcons(const QHash<QString, QAction *> &actions)
{
    for (auto it = actions.cbegin(); it != actions.cend(); ++it) {
        const QIcon icon = CommandIcon(it.key());
        // A null icon leaves the action's current icon in place, so unknown actions and missing
        // files change nothing.
        if (!icon.isNull())
            it.value()->setIcon(icon);
    }
}
