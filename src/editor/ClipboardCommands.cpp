/*
 * Bridges the program's element clipboard to the system clipboard and carries out Copy, Cut and
 * Paste. TQtClipboardStore keeps element data under kElementsMime only. ElementClipboard builds
 * that store and the one element clipboard on first use. Paste prefers the element clipboard,
 * giving each stored element fresh names, file name and z-order through prepare. When that
 * clipboard is empty, foreign text becomes a text element at the press point, and a foreign
 * picture is saved and becomes an image element placed at random.
 */
#include "ClipboardCommands.h"

#include "EditDocument.h"
#include "InsertCommands.h"
#include "SiteElementCommands.h"
#include "SurfaceController.h"
#include "dwWebPage.h"
#include "gwCommonFunc.h"
#include "gwFolders.h"
#include "gwMessages.h"
#include "gwPastedPicture.h"
#include "gwSafeFiles.h"
#include "wEditorText.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>

TQtClipboardStore::TQtClipboardStore(QClipboard *clipboard)
    : m_clipboard(clipboard)
{
}

void TQtClipboardStore::Clear()
{
    m_clipboard->clear();
}

void TQtClipboardStore::SetData(const QString &format, const QByteArray &data)
{
    // Only the element format is ours to place; any other name is not offered.
    if (format != kClipboardFormat)
        return;
    // QClipboard takes ownership of the QMimeData given to setMimeData, so it is not deleted here;
    // it replaces whatever the system clipboard held.
    auto *mime = new QMimeData;
    mime->setData(kElementsMime, data);
    m_clipboard->setMimeData(mime);
}

bool TQtClipboardStore::HasData(const QString &format) const
{
    const QMimeData *mime = m_clipboard->mimeData();
    // False whenever the system clipboard holds only another program's data without our MIME type.
    return format == kClipboardFormat && mime && mime->hasFormat(kElementsMime);
}

QByteArray TQtClipboardStore::Data(const QString &format) const
{
    const QMimeData *mime = m_clipboard->mimeData();
    return format == kClipboardFormat && mime ? mime->data(kElementsMime) : QByteArray();
}

TQuillmarkClipBoard &ElementClipboard()
{
    // Function-local statics are built on the first call; the store is declared first, so it is
    // destroyed after the clipboard that points to it.
    static TQtClipboardStore store(QGuiApplication::clipboard());
    static TQuillmarkClipBoard clipboard(&store);
    return clipboard;
}

namespace {

// Text and picture are read independently; either may come back empty, and both are empty when
// there is no MIME data.
TForeignClipboard SystemForeign()
{
    TForeignClipboard data;
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    if (!mime)
        return data;
    if (mime->hasText())
        data.text = mime->text();
    if (mime->hasImage())
        data.image = qvariant_cast<QImage>(mime->imageData());
    return data;
}

// Only asks which formats are present, without converting a picture, so canPaste can call it
// often.
bool SystemOffers()
{
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    return mime && (mime->hasText() || mime->hasImage());
}

} // namespace

TClipboardCommands::TClipboardCommands(TEditDocument &document, TSurfaceController &controller,
                                       TInsertCommands &inserter, TQuillmarkClipBoard &clipboard)
    : foreign(SystemForeign)
    , foreignOffered(SystemOffers)
    , m_doc(document)
    , m_controller(controller)
    , m_insert(inserter)
    , m_clip(clipboard)
{
}

QString TClipboardCommands::NothingPastedMessage()
{
    return QStringLiteral(
        "The clipboard holds nothing that can be pasted here; nothing was pasted.");
}

bool TClipboardCommands::canCopy() const
{
    return m_doc.page() && !m_controller.selection().isEmpty();
}

bool TClipboardCommands::canPaste() const
{
    // Checked in order of cost: the element clipboard, then the cheap format check, and the full
    // foreign read only when no checker is set.
    if (!m_doc.page())
        return false;
    if (!m_clip.IsEmpty())
        return true;
    if (foreignOffered)
        return foreignOffered();
    const TForeignClipboard data = foreign ? foreign() : TForeignClipboard();
    return !data.text.isEmpty() || !data.image.isNull();
}

bool TClipboardCommands::copy()
{
    const TXMLWebPage *page = m_doc.page();
    const TSurfaceSelection &selection = m_controller.selection();
    if (!page || selection.isEmpty())
        return false;
    // Cleared first, so each copy replaces earlier contents; selected elements come before group
    // partners, and entries without an element are skipped.
    m_clip.Clear();
    for (const QList<TSelectObject> *list : {&selection.selected(), &selection.partners()})
        for (const TSelectObject &e : *list)
            if (e.Element)
                m_clip.Append(e.Element->Node());
    // The source page id is published with the nodes, so a later paste can tell whether it lands
    // on the same page.
    m_clip.Publish(page->Id());
    return true;
}

bool TClipboardCommands::cut(TElementCommands &elements)
{
    // Cut is refused while an element is being edited, and the selection is deleted only after the
    // copy has succeeded.
    if (m_controller.mode() == SurfaceMode::Editing || !copy())
        return false;
    return elements.deleteSelection(QStringLiteral("Cut"));
}

std::unique_ptr<TXMLWebComponent> TClipboardCommands::prepare(pugi::xml_node node, bool samePage,
                                                              bool toPoint)
{
    TXMLWebPage *page = m_doc.page();
    if (!page || !node)
        return nullptr;
    // The copy is detached from the stored node, so the same clipboard contents can be pasted
    // again and again.
    auto e = TXMLWebComponent::CopyDetached(node);
    const int kind = e->Kind();
    // Text from elsewhere may name any kind; only the kinds this program draws are pasted.
    if (kind < ctText || kind >= ctKindCount)
        return nullptr;
    QString id = page->NewComponentId(kind);
    // The z-order is set to the current element count, and grouping is dropped, so the paste forms
    // no group with the originals.
    e->SetZOrder(page->ComponentCount());
    e->SetFileName(page->NewFileName(kind));
    e->SetGrouped(false);
    e->SetGroupName(QString());
    if (kind == ctBookmark)
        e->SetAttr("bookname", id);
    if (kind == ctForm) {
        const int formType = e->GetInt("formtype");
        // A form field takes its id from a new form field name chosen by its form type.
        id = page->NewFormFieldName(formType);
        // A radio button stays in its group (`formname`); other fields take the new name.
        if (formType != ftRadio)
            e->SetAttr("formname", id);
    }
    // An element whose new id is not valid is dropped and counts as not pasted.
    if (!IsValidElementId(id))
        return nullptr;
    e->SetId(id);
    // On another page the coordinates are kept. On the same page, one element pasted from the
    // context menu goes to the press point; otherwise it shifts by 10 pixels, e.g. (100,50)
    // becomes (110,60).
    if (samePage) {
        if (toPoint) {
            const QPoint at = m_controller.downPoint();
            e->SetLeft(at.x());
            e->SetTop(at.y());
        } else {
            e->SetLeft(e->Left() + 10);
            e->SetTop(e->Top() + 10);
        }
    }
    return e;
}

int TClipboardCommands::pasteElements(bool fromContextMenu)
{
    TXMLWebPage *page = m_doc.page();
    // Fetch runs before SourcePageId and Count are read; paste has already checked that a page is
    // shown.
    m_clip.Fetch();
    const bool samePage = m_clip.SourcePageId() == page->Id();
    const bool toPoint = fromContextMenu && m_clip.Count() == 1;
    // Any gesture in progress is ended and the old selection cleared before the inserts.
    m_controller.cancelGesture();
    m_controller.clearSelection();
    int pasted = 0;
    for (int k = 0; k < m_clip.Count(); ++k) {
        auto e = prepare(m_clip.Item(k), samePage, toPoint);
        if (e && m_insert.InsertElement(std::move(e), true))
            ++pasted;
    }
    // When nothing was pasted, no history step is recorded; the host still hears of the cleared
    // selection, and the message is shown.
    if (pasted == 0) {
        m_controller.host().selectionChanged();
        ShowMessageBox(NothingPastedMessage());
        return 0;
    }
    // All pasted elements share one "Paste" step, so a single undo takes them all back.
    m_controller.host().recordChange(QStringLiteral("Paste"));
    m_controller.host().selectionChanged();
    return pasted;
}

int TClipboardCommands::pasteForeign(const TForeignClipboard &data)
{
    TXMLWebPage *page = m_doc.page();
    int pasted = 0;
    if (!data.text.isEmpty()) {
        // Text takes the Insert Text preset's attributes, is placed at the press point and starts
        // at 412×20. The editor's returned height replaces 20 only when positive.
        auto e = page->NewComponent(ctText);
        if (const TInsertPreset *preset = FindInsertPreset(QStringLiteral("actInserText")))
            for (const auto &[name, value] : preset->attrs)
                e->SetAttr(name, value);
        const QPoint at = m_controller.downPoint();
        e->SetLeft(at.x());
        e->SetTop(at.y());
        e->SetWidth(412);
        e->SetHeight(20);
        if (TTextEditorIntf *editor = TextEditor()) {
            // Uses the page's text colour, or black when the page names none.
            TColor colour = HtmlToColor(page->GetAttr("textcolor"));
            if (colour == kNoColor)
                colour = RGBColor(0, 0, 0);
            const QString file = m_doc.currentFile();
            const int height = editor->PasteText(
                *e, colour, file.isEmpty() ? QString() : QFileInfo(file).absolutePath());
            if (height > 0)
                e->SetHeight(height);
        }
        if (m_insert.InsertElement(std::move(e), false))
            ++pasted;
    }
    if (!data.image.isNull()) {
        // An empty path means the picture could not be saved, and it is skipped. The picture's
        // pixel size becomes both the shown size and the origin size.
        const QString path = ::SavePastedPicture(data.image, ImportFolder());
        if (!path.isEmpty()) {
            auto e = page->NewComponent(ctImage);
            e->SetWidth(data.image.width());
            e->SetHeight(data.image.height());
            e->SetInt("originwidth", data.image.width());
            e->SetInt("originheight", data.image.height());
            e->SetAttr("src", path);
            e->SetAttr("previewfile", path);
            if (m_insert.PlaceAtRandom(std::move(e), false))
                ++pasted;
        }
    }
    // Records no history step and shows no message here; paste returns the count as it is.
    return pasted;
}

int TClipboardCommands::paste(bool fromContextMenu)
{
    // Both paste paths are refused without a page or while an element is being edited.
    if (!m_doc.page() || m_controller.mode() == SurfaceMode::Editing)
        return 0;
    // The element clipboard takes precedence; foreign data is read only when it is empty.
    if (!m_clip.IsEmpty())
        return pasteElements(fromContextMenu);
    return pasteForeign(foreign ? foreign() : TForeignClipboard());
}
