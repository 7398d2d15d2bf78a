// The common insertion routine and the insert commands that make their element at once or
// from an editor: presets, form fields, the e-mail form example, the insertion tool.
#include "InsertCommands.h"

#include "EditDocument.h"
#include "EditingView.h"
#include "PageView.h"
#include "SurfaceController.h"
#include "dwWebPage.h"
#include "gwCommonFunc.h"
#include "gwConfig.h"
#include "gwDesktop.h"
#include "gwErrors.h"
#include "gwMessages.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QScreen>

#include <algorithm>
#include <cstdlib>

namespace {

// The starting text of new text and marquee elements.
const QString kPlaceholder = QStringLiteral("Double click to edit text");
// The address the e-mail form example sends to until the user changes it.
const QString kSampleFormAction = QStringLiteral("mailto:support@quillmark.example");

} // namespace

// Each preset gives the action name, the element kind, the width and height, and attributes set
// as-is. A width of 0 is worked out from the screen in insertPreset.
const QList<TInsertPreset> &InsertPresets()
{
    static const QList<TInsertPreset> presets = {
        {QStringLiteral("actInserText"), ctText, 150, 90, {{QStringLiteral("html"), kPlaceholder}}},
        {QStringLiteral("actInsertRect"),
         ctShape,
         130,
         90,
         {{QStringLiteral("bgcolor"), ColorToHtml(12632256)}}},
        {QStringLiteral("actInsertRoundRect"),
         ctRoundRect,
         130,
         90,
         {{QStringLiteral("fillstyle"), QStringLiteral("5")},
          {QStringLiteral("spborder"), QStringLiteral("0")},
          {QStringLiteral("fromcolor"), QStringLiteral("#FFFFFF")},
          {QStringLiteral("shapetype"), QStringLiteral("1")},
          {QStringLiteral("radius"), QStringLiteral("20")}}},
        {QStringLiteral("actInsertEllipse"),
         ctEllipse,
         130,
         90,
         {{QStringLiteral("fillstyle"), QStringLiteral("5")},
          {QStringLiteral("spborder"), QStringLiteral("0")},
          {QStringLiteral("fromcolor"), QStringLiteral("#FFFFFF")},
          {QStringLiteral("shapetype"), QStringLiteral("2")}}},
        // Width: three fifths of the screen; height: hrsize + 15.
        {QStringLiteral("actInsertHR"),
         ctHr,
         0,
         17,
         {{QStringLiteral("hrsize"), QStringLiteral("2")}}},
        {QStringLiteral("actInsertMarquee"),
         ctMarquee,
         150,
         90,
         {{QStringLiteral("html"), kPlaceholder}}},
        // The bookmark's name is its id.
        {QStringLiteral("actInsertBookmark"), ctBookmark, 29, 29, {}},
    };
    return presets;
}

// A linear search that returns the first preset with this action, or null for an unknown one.
const TInsertPreset *FindInsertPreset(const QString &action)
{
    for (const TInsertPreset &p : InsertPresets())
        if (p.action == action)
            return &p;
    return nullptr;
}

// The commands whose element comes from the insert routine registered for the kind, run through
// insertWithEditor.
const QList<TEditorInsertCommand> &EditorInsertCommands()
{
    static const QList<TEditorInsertCommand> commands = {
        {QStringLiteral("actInsertArtText"), ctArt},
        {QStringLiteral("actInsertNavBar"), ctNav},
        {QStringLiteral("actInsertTable"), ctTable},
        {QStringLiteral("actInsertPublishFile"), ctPublishFile},
        {QStringLiteral("actInsertSlideShow"), ctSlideShow},
        {QStringLiteral("actInsertRollover"), ctRollImg},
        {QStringLiteral("actInsertJavaScript"), ctJs},
        {QStringLiteral("actInsertScript"), ctHtml},
        {QStringLiteral("actInsertIFrame"), ctIFrame},
    };
    return commands;
}

TInsertCommands::TInsertCommands(TEditDocument &document, TSurfaceController &controller,
                                 TPageView &pageView, TInsertChoosers &choosers)
    : m_doc(document)
    , m_controller(controller)
    , m_pageView(pageView)
    , m_choosers(&choosers)
{
    // screenWidth can be replaced; without a primary screen it answers 1024.
    screenWidth = [] {
        const QScreen *screen = QGuiApplication::primaryScreen();
        return screen ? screen->size().width() : 1024;
    };
}

// Returns 0 for n <= 1. A replacement random is used when set, and the clamp keeps any answer
// within 0..n-1; for example, 500 with n = 400 gives 399.
int TInsertCommands::randomBelow(int n)
{
    if (n <= 1)
        return 0;
    const int r = random ? random(n) : int(QRandomGenerator::global()->bounded(n));
    return std::clamp(r, 0, n - 1);
}

QPoint TInsertCommands::scroll() const
{
    // The scroll offset of the view, added to positions that are relative to the visible area.
    const TSurfaceMetrics &m = m_controller.view().metrics();
    return {m.scrollX, m.scrollY};
}

std::unique_ptr<TXMLWebComponent> TInsertCommands::newElement(int kind) const
{
    TXMLWebPage *page = m_doc.page();
    // Null without a page; the element is not yet on the page.
    return page ? page->NewComponent(kind) : nullptr;
}

// Ends any gesture and the insertion tool before the page takes the element. A negative index from
// AddComponent means the page refused it, and null is returned. In batch mode the current
// selection is kept and no step is recorded, so the caller records one step for several
// insertions.
TXMLWebComponent *TInsertCommands::InsertElement(std::unique_ptr<TXMLWebComponent> element,
                                                 bool batch)
{
    TXMLWebPage *page = m_doc.page();
    if (!page || !element)
        return nullptr;
    // Any insertion ends the insertion tool.
    m_controller.cancelGesture();
    m_controller.endInsertTool();
    const int at = page->AddComponent(std::move(element));
    if (at < 0)
        return nullptr;
    TXMLWebComponent *added = page->Components(at);
    // The element's view is built before it is selected, so the selection overlay has a view to
    // cover.
    m_pageView.buildElementView(*added, true);
    if (!batch)
        m_controller.clearSelection();
    // Adds the new element to the selection, which grows with each element in batch mode.
    m_controller.selectOverlay(added->Id());
    if (!batch) {
        m_controller.host().recordChange(QStringLiteral("Insert Component"));
        m_controller.host().selectionChanged();
    }
    return added;
}

// The left edge lands in scrollX..scrollX+399 and the top in scrollY..scrollY+299.
TXMLWebComponent *TInsertCommands::PlaceAtRandom(std::unique_ptr<TXMLWebComponent> element,
                                                 bool batch)
{
    if (!element)
        return nullptr;
    const QPoint s = scroll();
    element->SetLeft(s.x() + randomBelow(400));
    element->SetTop(s.y() + randomBelow(300));
    return InsertElement(std::move(element), batch);
}

// Starts by centring size in the visible area: with an 800 x 600 view, a 150 x 90 element and no
// scroll, this gives (325, 255). An element larger than the view starts at the scroll point.
QPoint TInsertCommands::NewPlace(QSize size) const
{
    const TSurfaceMetrics &m = m_controller.view().metrics();
    // Before the view reported its size, the area new elements took before.
    const int visibleWidth = m.clientWidth > 0 ? m.clientWidth : 400;
    const int visibleHeight = m.clientHeight > 0 ? m.clientHeight : 300;
    QPoint p = scroll()
        + QPoint(std::max(0, (visibleWidth - size.width()) / 2),
                 std::max(0, (visibleHeight - size.height()) / 2));
    const TXMLWebPage *page = m_doc.page();
    const int count = page ? page->ComponentCount() : 0;
    // One element can hold two places in a row, no more.
    for (int step = 0; step < 2 * count; ++step) {
        bool taken = false;
        for (int k = 0; k < count && !taken; ++k) {
            const TXMLWebComponent *c = page->Components(k);
            // A point is taken when an element's top-left corner is nearer than kCascade in both x
            // and y.
            taken = std::abs(c->Left() - p.x()) < kCascade && std::abs(c->Top() - p.y()) < kCascade;
        }
        if (!taken)
            break;
        p += QPoint(kCascade, kCascade);
    }
    return p;
}

TXMLWebComponent *TInsertCommands::PlaceNew(std::unique_ptr<TXMLWebComponent> element, bool batch)
{
    if (!element)
        return nullptr;
    // Uses the element's own width and height, so these must be set before the call.
    const QPoint p = NewPlace(QSize(element->Width(), element->Height()));
    element->SetLeft(p.x());
    element->SetTop(p.y());
    return InsertElement(std::move(element), batch);
}

// x and y are relative to the visible area; the scroll offset is added. Each insertion records its
// own step.
TXMLWebComponent *TInsertCommands::InsertImageFile(const QString &file, int width, int height,
                                                   int x, int y)
{
    auto e = newElement(ctImage);
    if (!e)
        return nullptr;
    const QPoint s = scroll();
    e->SetLeft(s.x() + x);
    e->SetTop(s.y() + y);
    e->SetWidth(width);
    e->SetHeight(height);
    e->SetInt("originwidth", width);
    e->SetInt("originheight", height);
    // Files picked by the user are kept as absolute paths.
    const QString path = QFileInfo(file).absoluteFilePath();
    e->SetAttr("src", path);
    e->SetAttr("previewfile", path);
    return InsertElement(std::move(e), false);
}

bool TInsertCommands::SetBackgroundImage(const QString &file)
{
    TXMLWebPage *page = m_doc.page();
    if (!page)
        return false;
    // The path is stored as given, not made absolute, in both attributes; the page colours are
    // then redrawn and one step is recorded.
    page->SetAttr("bgimage", file);
    page->SetAttr("bgpreview", file);
    m_pageView.applyPageColours();
    m_controller.host().recordChange(QStringLiteral("Change Background"));
    return true;
}

TXMLWebComponent *TInsertCommands::insertPreset(const QString &action)
{
    const TInsertPreset *preset = FindInsertPreset(action);
    auto e = preset ? newElement(preset->kind) : nullptr;
    if (!e)
        return nullptr;
    // Integer arithmetic: a 1024-pixel screen gives 1024 * 3 / 5 = 614.
    e->SetWidth(preset->width > 0 ? preset->width : screenWidth() * 3 / 5);
    e->SetHeight(preset->height);
    for (const auto &[name, value] : preset->attrs)
        e->SetAttr(name, value);
    // The bookmark's name is the id that NewComponent gave the element.
    if (preset->kind == ctBookmark)
        e->SetAttr("bookname", e->Id());
    return PlaceNew(std::move(e), false);
}

std::unique_ptr<TXMLWebComponent> TInsertCommands::newFormField(int formType) const
{
    TXMLWebPage *page = m_doc.page();
    auto e = newElement(ctForm);
    if (!e)
        return nullptr;
    e->SetInt("formtype", formType);
    // page is not null here, because newElement returned an element. The page's new name serves as
    // both formname and id.
    const QString name = page->NewFormFieldName(formType);
    e->SetAttr("formname", name);
    e->SetId(name);
    // Only field types after ftForm get a parent form; with no form area on the page, no parent
    // attributes are set.
    if (formType > ftForm) {
        // A field joins the form area that comes last on the page.
        const TXMLWebComponent *form = nullptr;
        for (int k = 0; k < page->ComponentCount(); ++k) {
            const TXMLWebComponent *c = page->Components(k);
            if (c->Kind() == ctForm && c->GetInt("formtype") == ftForm)
                form = c;
        }
        if (form) {
            e->SetAttr("parentform", form->Id());
            e->SetAttr("parentformname", form->GetAttr("formname"));
        }
    }
    // The default size 200 x 25 applies to the field types that the switch does not name.
    QSize size(200, 25);
    switch (formType) {
    case ftForm:
    case ftHidden:
        size = {104, 31};
        break;
    case ftButton:
        e->SetInt("buttontype", 1);
        size = {120, 25};
        break;
    case ftTextArea:
        size = {200, 125};
        break;
    case ftCheckBox:
        size = {25, 25};
        break;
    case ftRadio:
        // Radio buttons made by the command form one set; the id stays unique.
        e->SetAttr("formname", QStringLiteral("formradio1"));
        size = {25, 25};
        break;
    case ftImage:
        size = {50, 50};
        break;
    default:
        break;
    }
    e->SetWidth(size.width());
    e->SetHeight(size.height());
    return e;
}

TXMLWebComponent *TInsertCommands::insertFormField(int formType)
{
    // Only types from ftForm to ftSelect are accepted.
    if (!m_doc.page() || formType < ftForm || formType > ftSelect)
        return nullptr;
    QString picture;
    int width = 50, height = 50;
    bool readable = false;
    if (formType == ftImage) {
        const QStringList files = choose(PictureFilter(), Config().ImagePath, false);
        if (files.isEmpty())
            return nullptr;
        picture = files.first();
        // When the picture cannot be read, the field is still inserted, but without src,
        // previewfile or origin size.
        readable = GetImageSize(picture, width, height);
    }
    auto e = newFormField(formType);
    if (formType == ftImage) {
        e->SetWidth(width);
        e->SetHeight(height);
        if (readable) {
            e->SetAttr("src", picture);
            e->SetAttr("previewfile", picture);
            e->SetInt("originwidth", width);
            e->SetInt("originheight", height);
        }
    }
    return PlaceNew(std::move(e), false);
}

bool TInsertCommands::insertEmailForm()
{
    if (!m_doc.page())
        return false;
    QString rich;
    try {
        // The file is read before anything changes, so a failure leaves the page and the selection
        // as they were.
        rich = ComponentFileText(QStringLiteral("form.dat"));
    } catch (const EQuillError &error) {
        ShowMessageBox(error.message());
        return false;
    }
    m_controller.clearSelection();
    // The six elements span (29, 60) to (300, 296) of the example's own corner (a, b).
    const QPoint corner = NewPlace(QSize(271, 236)) - QPoint(29, 60);
    const int a = corner.x();
    const int b = corner.y();
    auto place = [this](std::unique_ptr<TXMLWebComponent> e, int x, int y, int w, int h) {
        e->SetLeft(x);
        e->SetTop(y);
        e->SetWidth(w);
        e->SetHeight(h);
        // Batch insertion keeps each element selected and records no step; the one step is
        // recorded after all six elements.
        InsertElement(std::move(e), true);
    };
    auto form = newFormField(ftForm);
    form->SetAttr("action", kSampleFormAction);
    form->SetAttr("method", "post");
    form->SetAttr("enctype", "text/plain");
    place(std::move(form), a + 100, b + 60, 104, 31);
    auto name = newFormField(ftText);
    name->SetAttr("formname", "name");
    place(std::move(name), a + 100, b + 100, 150, 23);
    auto subject = newFormField(ftText);
    subject->SetAttr("formname", "subject");
    place(std::move(subject), a + 100, b + 131, 150, 23);
    auto message = newFormField(ftTextArea);
    message->SetAttr("formname", "message");
    place(std::move(message), a + 100, b + 162, 200, 100);
    auto submit = newFormField(ftButton);
    submit->SetAttr("formname", "submit");
    submit->SetAttr("formvalue", "submit");
    place(std::move(submit), a + 100, b + 271, 100, 25);
    auto labels = newElement(ctText);
    // The labels carry the file's rich text in rvf as well as the same HTML for display and
    // export.
    labels->SetAttr("rvf", rich);
    const QString html = QStringLiteral(
        "<font style=\"font-size:13px\" face=\"Arial\" color=#000000><div>Name</div><div><BR></div>"
        "<div>Subject</div><div><BR></div><div><BR></div><div>Message</div><div><BR></div>"
        "<div><BR></div></font>");
    labels->SetAttr("html", html);
    labels->SetAttr("exporthtml", html);
    place(std::move(labels), a + 29, b + 102, 67, 114);
    m_controller.host().recordChange(QStringLiteral("Insert Sample form"));
    m_controller.host().selectionChanged();
    return true;
}

TXMLWebComponent *TInsertCommands::insertWithEditor(int kind, const TEditorContext &context)
{
    const TElementEditor *editor = ElementEditors().Find(kind);
    // Kinds with no insert routine, such as those edited by the Properties dialog, give null.
    if (!m_doc.page() || !editor || !editor->insert)
        return nullptr;
    std::unique_ptr<TXMLWebComponent> e = editor->insert(context);
    if (!e)
        return nullptr; // cancelled
    TXMLWebComponent *added = PlaceNew(std::move(e), false);
    // The hint for HTML code follows only an HTML element that was placed.
    if (added && kind == ctHtml)
        ShowHintOnce(THint::HtmlCode);
    return added;
}

// rect is used as given, with no scroll offset and no search for a free place. Text gets the
// placeholder and shape gets the rectangle preset's bgcolor; other kinds keep what NewComponent
// gave them.
TXMLWebComponent *TInsertCommands::insertFromTool(int kind, const QRect &rect)
{
    auto e = newElement(kind);
    if (!e)
        return nullptr;
    e->SetLeft(rect.left());
    e->SetTop(rect.top());
    e->SetWidth(rect.width());
    e->SetHeight(rect.height());
    if (kind == ctText)
        e->SetAttr("html", kPlaceholder);
    else if (kind == ctShape)
        e->SetAttr("bgcolor", ColorToHtml(12632256));
    return InsertElement(std::move(e), false);
}
