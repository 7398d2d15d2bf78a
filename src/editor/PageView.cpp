/*
 * Keeps the editing view's boxes in step with the current page. Each element becomes a box with
 * its markup, bounds, z-order, look and lock mark, sent as SurfaceOp messages, and the view's
 * mirror is read back so that mostly only what differs is sent. Drawn elements (filled shapes,
 * round rectangles, ellipses, art and nav buttons) get preview pictures made in the work folder.
 * m_drawings remembers, per element id, the drawing name, attribute value and files last shown, so
 * that a later full build can reuse them. Page colours, site style sheets, the grid overlay and
 * the guide border are handled alongside.
 */
#include "PageView.h"

#include "EditingMarkup.h"
#include "EditingView.h"
#include "SurfaceSelection.h"
#include "ViewMirror.h"
#include "dwNumberedAttrs.h"
#include "dwWebCssStyle.h"
#include "dwWebPage.h"
#include "gwCommonFunc.h"
#include "gwErrors.h"
#include "gwServices.h"

#include <QHash>

#include <algorithm>

TPageView::TPageView(TEditingView &view, const TEditorSettings &settings, QString workFolder,
                     QString componentFolder)
    : m_view(view)
    , m_settings(settings)
    , m_work(std::move(workFolder))
    , m_icons(std::move(componentFolder))
{
}

QString TPageView::markup(const TXMLWebComponent &element) const
{
    return EditingMarkup(element, m_icons);
}

QString TPageView::newWorkName(const QString &prefix, const QString &suffix) const
{
    return GenerateName(m_work, prefix, suffix);
}

void TPageView::clearPageView()
{
    m_view.send(SurfaceOp::Clear());
    updateGuideBorder();
}

// m_page is read without a check, so callers test it first.
QJsonArray TPageView::pageColours() const
{
    return SurfaceOp::Body(m_page->GetAttr("textcolor"), m_page->GetAttr("backgroundcolor"),
                           m_page->GetAttr("hyperlinkcolor"), m_page->GetAttr("visitlinkcolor"),
                           m_page->GetAttr("activelinkcolor"),
                           LocalFileUrl(m_page->GetAttr("bgpreview")));
}

void TPageView::applyPageColours()
{
    if (!m_page)
        return;
    m_view.send(pageColours());
    redrawOnPageColour();
}

// Only art elements are redrawn when the page's background colour changes. The last colour shown
// is remembered, so a second call with the same colour does nothing.
void TPageView::redrawOnPageColour()
{
    const QString colour = m_page->GetAttr("backgroundcolor");
    if (colour == m_pageColourShown)
        return;
    m_pageColourShown = colour;
    for (int k = 0; k < m_page->ComponentCount(); ++k) {
        TXMLWebComponent &e = *m_page->Components(k);
        if (e.Kind() != ctArt || !m_view.item(e.Id()))
            continue;
        // A failure is caught per element, so the other art elements still redraw.
        try {
            refreshPreviews(e);
            rememberDrawing(e);
            m_view.send(SurfaceOp::Html(e.Id(), markup(e)));
        } catch (const EQuillError &) {
            // The box keeps the drawing it has.
        }
    }
}

void TPageView::applySiteStyleSheets(const TXMLWebCssStyle &css)
{
    QStringList texts;
    // At most 31 rule texts are sent; empty rule texts are skipped and do not count toward the
    // limit.
    for (int i = 0; i < css.RuleCount() && texts.size() < 31; ++i) {
        const QString text = css.Rules(i)->CssText();
        if (!text.isEmpty())
            texts << text;
    }
    m_view.send(SurfaceOp::StyleSheets(texts));
}

namespace {
SurfaceOp::TBoxLook BoxLook(const TXMLWebComponent &e)
{
    SurfaceOp::TBoxLook look;
    look.bgColor = e.GetAttr("bgcolor");
    // With borderstyle 0 the border fields keep TBoxLook's defaults.
    if (e.GetInt("borderstyle") != 0) {
        look.borderWidth = e.GetInt("borderwidth");
        look.borderStyle = BorderStyleName(e.GetInt("borderstyle"));
        look.borderColor = e.GetAttr("bordercolor");
    }
    return look;
}

QString LockedMark(const TXMLWebComponent &e)
{
    return e.Locked() ? QStringLiteral("true") : QString();
}

bool ShapeNeedsPreview(const TXMLWebComponent &e)
{
    const int kind = e.Kind();
    // A ctShape needs a picture only when it is filled (nonzero fillstyle); round rectangles and
    // ellipses always do.
    return kind == ctRoundRect || kind == ctEllipse
        || (kind == ctShape && e.GetInt("fillstyle") != 0);
}

// The attribute naming a drawn element's pictures; null for the kinds that are not drawn.
const char *DrawnPictureAttr(const TXMLWebComponent &e)
{
    if (ShapeNeedsPreview(e) || e.Kind() == ctArt)
        return "previewfile";
    if (e.Kind() == ctNav)
        return "preview";
    return nullptr;
}

// The files a drawn element's picture attribute stands for.
QStringList DrawnFiles(const TXMLWebComponent &e, const QString &value)
{
    // A nav element's attribute value stands for several files, one set per numbered navcount
    // entry.
    if (e.Kind() != ctNav)
        return {value};
    return NavButtonFiles(value, TNumberedAttrs(e, "navcount", {}).Count());
}
} // namespace

// Reuse needs all of these: picture services, a drawn kind, a remembered drawing for this id with
// the same drawing name, and every remembered file still on disk. The attribute is then pointed
// back at the remembered value, which is why e is not const.
bool TPageView::reuseDrawing(TXMLWebComponent &e) const
{
    TPictureServices *pictures = PictureServices();
    const char *attr = DrawnPictureAttr(e);
    const auto shown = m_drawings.constFind(e.Id());
    if (!pictures || !attr || shown == m_drawings.cend() || pictures->DrawingName(e) != shown->name)
        return false;
    for (const QString &file : shown->files)
        if (!FileExists(file))
            return false;
    if (e.GetAttr(attr) != shown->value)
        e.SetAttr(attr, shown->value);
    return true;
}

void TPageView::rememberDrawing(const TXMLWebComponent &e)
{
    TPictureServices *pictures = PictureServices();
    const char *attr = DrawnPictureAttr(e);
    if (!pictures || !attr)
        return;
    TShownDrawing shown;
    shown.name = pictures->DrawingName(e);
    shown.value = e.GetAttr(attr);
    // An empty drawing name or attribute value makes the element forgotten, so the next build
    // draws it afresh.
    if (shown.name.isEmpty() || shown.value.isEmpty()) {
        m_drawings.remove(e.Id());
        return;
    }
    shown.files = DrawnFiles(e, shown.value);
    m_drawings.insert(e.Id(), shown);
}

void TPageView::refreshPreviews(TXMLWebComponent &e)
{
    // The model's preview code: every file it makes stays inside the work folder.
    RefreshElementPreviews(e, m_work, puEditingView);
}

// With full, previews are remade first. Any exception replaces the markup with a placeholder
// showing the kind name and the message, but the box is still added so the page order stays whole.
// The false result keeps buildAll from remembering that drawing.
bool TPageView::buildElementView(TXMLWebComponent &e, bool full)
{
    QString html;
    bool made = true;
    if (full) {
        try {
            refreshPreviews(e);
            html = markup(e);
        } catch (const EQuillError &error) {
            made = false;
            html = PlaceholderMarkup(QString::fromLatin1(ComponentKindName(e.Kind())),
                                     error.message());
        } catch (const std::exception &error) {
            made = false;
            html = PlaceholderMarkup(QString::fromLatin1(ComponentKindName(e.Kind())),
                                     QString::fromLocal8Bit(error.what()));
        }
    } else {
        html = markup(e);
    }
    m_view.send(SurfaceOp::Add(e.Id(), html, e.BoundsRect(), e.ZOrder(), BoxLook(e), e.Locked()));
    return made;
}

void TPageView::buildAll(bool full)
{
    if (!m_page)
        return;
    // The page's pictures are drawn side by side while the markup is built; the view loads
    // them only after this returns, when every file exists.
    TPictureServices *pictures = full ? PictureServices() : nullptr;
    // If an exception leaves the loop, the guard still ends the drawing batch. It is disarmed
    // before EndDrawings is called below, so EndDrawings runs once and its problems can be read
    // there.
    struct TBatch
    {
        TPictureServices *pictures;
        ~TBatch()
        {
            if (pictures)
                pictures->EndDrawings();
        }
    } batch {pictures};
    if (pictures)
        pictures->BeginDrawings();
    // Showing a page again draws only what changed since it was last shown.
    QList<TXMLWebComponent *> drawn;
    // Without picture services each element is built as full asks. With them, a reusable drawing
    // is shown without redrawing, a successful full build of a drawn kind is queued to be
    // remembered, and any other element is forgotten.
    for (int k = 0; k < m_page->ComponentCount(); ++k) {
        TXMLWebComponent &e = *m_page->Components(k);
        if (!pictures) {
            buildElementView(e, full);
        } else if (reuseDrawing(e)) {
            buildElementView(e, false);
        } else if (buildElementView(e, true) && DrawnPictureAttr(e)) {
            drawn << &e;
        } else {
            m_drawings.remove(e.Id());
        }
    }
    if (!pictures)
        return;
    batch.pictures = nullptr;
    // A drawing that failed in the batch has its box's markup replaced by a placeholder and is
    // neither remembered nor left in drawn.
    for (const TDrawingProblem &problem : pictures->EndDrawings()) {
        TXMLWebComponent &e = *problem.element;
        drawn.removeAll(&e);
        m_drawings.remove(e.Id());
        m_view.send(SurfaceOp::Html(
            e.Id(),
            PlaceholderMarkup(QString::fromLatin1(ComponentKindName(e.Kind())), problem.reason)));
    }
    for (const TXMLWebComponent *e : std::as_const(drawn))
        rememberDrawing(*e);
}

// Falls back to a clear and a rebuild without redrawing previews when the page repeats an id or
// when no element can keep its place.
void TPageView::syncAll()
{
    if (!m_page)
        return;
    const auto rebuild = [this] {
        clearPageView();
        applyPageColours();
        buildAll(false);
    };
    const TViewMirror &mirror = m_view.mirror();
    const int count = m_page->ComponentCount();
    QStringList ids;
    ids.reserve(count);
    QHash<QString, int> onPage;
    onPage.reserve(count);
    for (int k = 0; k < count; ++k) {
        ids << m_page->Components(k)->Id();
        if (onPage.contains(ids.back()))
            return rebuild(); // the second box of an id replaces the first: a build shows that
        onPage.insert(ids.back(), k);
    }
    // Boxes are only ever added at the end: the elements that keep their place are the longest
    // start of the page's order that the view already shows in that order; every element after
    // it is added again.
    const QStringList shown = mirror.ids();
    QHash<QString, int> shownAt;
    shownAt.reserve(shown.size());
    for (int i = 0; i < shown.size(); ++i)
        shownAt.insert(shown.at(i), i);
    int kept = 0;
    // Example: page A B C D, view showing B A C. A is at 1, then B is at 0, which is not after 1,
    // so kept is 1. Boxes B and C are removed, A is synced, and B, C and D are added again at the
    // end.
    for (int last = -1; kept < count; ++kept) {
        const int at = shownAt.value(ids.at(kept), -1);
        if (at <= last)
            break;
        last = at;
    }
    if (kept == 0 && count > 0)
        return rebuild();

    updateGuideBorder();
    // The Body array's first entry is not an attribute, hence the offset of one. The colours are
    // sent again only when a count or any value differs.
    if (const QJsonArray colours = pageColours(); mirror.bodyAttrs.size() != colours.size() - 1
        || !std::equal(mirror.bodyAttrs.cbegin(), mirror.bodyAttrs.cend(), colours.begin() + 1,
                       [](const QString &a, const QJsonValue &b) { return a == b.toString(); }))
        m_view.send(colours);
    redrawOnPageColour();
    // Shown ids that are no longer on the page default to kept, so they are removed as well.
    for (const QString &id : shown)
        if (onPage.value(id, kept) >= kept)
            m_view.send(SurfaceOp::Remove(id));
    // Every kept id was found among the shown ids, so its mirror item exists.
    for (int k = 0; k < kept; ++k) {
        // A copy: the operations below change the mirror's item.
        const TMirrorItem item = *mirror.item(ids.at(k));
        syncElementView(*m_page->Components(k), item);
    }
    for (int k = kept; k < count; ++k)
        buildElementView(*m_page->Components(k), false);
}

// Sends only the parts that differ from the mirror's record. It also resets selection marks and
// cursors to a new box's defaults, so a synced box looks freshly added.
void TPageView::syncElementView(TXMLWebComponent &e, const TMirrorItem &shown)
{
    const QString &id = shown.id;
    if (const QRect r = e.BoundsRect(); shown.rect != r)
        m_view.send(SurfaceOp::Geometry(id, r));
    if (shown.z != e.ZOrder())
        m_view.send(SurfaceOp::ZIndex(id, e.ZOrder()));
    if (QString html = markup(e); shown.html != html)
        m_view.send(SurfaceOp::Html(id, html));
    if (const SurfaceOp::TBoxLook look = BoxLook(e); shown.bgColor != look.bgColor
        || shown.borderWidth != look.borderWidth || shown.borderStyle != look.borderStyle
        || shown.borderColor != look.borderColor)
        m_view.send(SurfaceOp::Look(id, look));
    if (const QString locked = LockedMark(e); shown.locked != locked)
        m_view.send(SurfaceOp::Locked(id, locked));
    // As a new box stands: unmarked, default cursors.
    const TMirrorItem rest;
    if (shown.selState != rest.selState || shown.markWidth != rest.markWidth
        || shown.markStyle != rest.markStyle)
        m_view.send(SurfaceOp::Mark(id, rest.selState, rest.markWidth, rest.markStyle));
    if (shown.boxCursor != rest.boxCursor || shown.overlayCursor != rest.overlayCursor)
        m_view.send(SurfaceOp::Cursor(id, rest.boxCursor, rest.overlayCursor));
}

void TPageView::refreshElementView(TSelectObject &entry, TXMLWebComponent &e)
{
    // The selection entry takes the element's bounds first, so the selection agrees with what is
    // then shown.
    entry.Left = e.Left();
    entry.Top = e.Top();
    entry.Width = e.Width();
    entry.Height = e.Height();
    refreshElementView(e);
}

// Unlike syncElementView, every part is sent without comparing, border fields included whatever
// the border style; elements without a box are skipped.
void TPageView::refreshElementView(TXMLWebComponent &e)
{
    const QString id = e.Id();
    if (!m_view.item(id))
        return;
    m_view.send(SurfaceOp::Geometry(id, e.BoundsRect()));
    m_view.send(SurfaceOp::ZIndex(id, e.ZOrder()));
    m_view.send(SurfaceOp::Html(id, markup(e)));
    SurfaceOp::TBoxLook look;
    look.bgColor = e.GetAttr("bgcolor");
    look.borderWidth = e.GetInt("borderwidth");
    look.borderStyle = BorderStyleName(e.GetInt("borderstyle"));
    look.borderColor = e.GetAttr("bordercolor");
    m_view.send(SurfaceOp::Look(id, look));
}

void TPageView::redrawShape(TXMLWebComponent &e)
{
    // A picture fill too: a rectangle then points its drawing at the picture itself.
    if (!ShapeNeedsPreview(e))
        return;
    // Only EQuillError is turned into a placeholder here.
    QString html;
    try {
        refreshPreviews(e);
        html = markup(e);
    } catch (const EQuillError &error) {
        html = PlaceholderMarkup(QString::fromLatin1(ComponentKindName(e.Kind())), error.message());
    }
    m_view.send(SurfaceOp::Html(e.Id(), html));
}

void TPageView::setGridOverlay(bool on)
{
    if (!on) {
        if (m_view.mirror().gridShown)
            m_view.send(SurfaceOp::Grid(false, QString(), 0, 0, 0, QString()));
        return;
    }
    // A new file for every new size or colour, so that no cached picture shows the old grid.
    if (m_gridTile.isEmpty() || !FileExists(m_gridTile)) {
        m_gridTile.clear();
        if (TPictureServices *p = PictureServices()) {
            const QString path = newWorkName(QStringLiteral("grid"), QStringLiteral(".gif"));
            try {
                p->MakeGridTile(m_settings.gridSize, m_settings.gridColor, path);
                if (FileExists(path))
                    m_gridTile = path;
            } catch (const EQuillError &) {
                // the drawn lines below stand in
            }
        }
    }
    const TSurfaceMetrics &m = m_view.metrics();
    m_view.send(SurfaceOp::Grid(true, LocalFileUrl(m_gridTile),
                                std::max(m.clientWidth, m.scrollWidth),
                                std::max(m.clientHeight, m.scrollHeight), m_settings.gridSize,
                                ColorToHtml(m_settings.gridColor)));
}

void TPageView::fitGridOverlay()
{
    const TViewMirror &mirror = m_view.mirror();
    if (!m_settings.showGrid || !mirror.gridShown)
        return;
    const TSurfaceMetrics &m = m_view.metrics();
    // The overlay only grows: its size is the largest of the client size, the scroll size and the
    // elements' extent. Example: client and scroll 800 x 600, an element at (700,550) of 200 x
    // 100, gives 900 x 650, sent if the shown grid is smaller either way.
    int w = std::max(m.clientWidth, m.scrollWidth), h = std::max(m.clientHeight, m.scrollHeight);
    // The scroll size is known only after the page applied the last change: count the
    // elements' extent as well.
    for (const QString &id : mirror.ids()) {
        const QRect r = mirror.item(id)->rect;
        w = std::max(w, r.left() + r.width());
        h = std::max(h, r.top() + r.height());
    }
    if (mirror.gridSize.height() < h || mirror.gridSize.width() < w)
        m_view.send(SurfaceOp::Grid(true, mirror.gridTile, w, h, m_settings.gridSize,
                                    ColorToHtml(m_settings.gridColor)));
}

void TPageView::updateGuideBorder()
{
    // Guide sizes below 10 are raised to 10. Hiding is sent only while the mirror shows the guide.
    const int w = std::max(10, m_settings.guideWidth);
    const int h = std::max(10, m_settings.guideHeight);
    if (m_settings.showGuide)
        m_view.send(SurfaceOp::Guide(true, w, h));
    else if (m_view.mirror().guideShown)
        m_view.send(SurfaceOp::Guide(false, 0, 0));
}
