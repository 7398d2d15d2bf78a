#include "PageView.h"

#include "EditingMarkup.h"
#include "EditingView.h"
#include "SurfaceSelection.h"
#include "dwWebCssStyle.h"
#include "dwWebPage.h"
#include "gwCommonFunc.h"
#include "gwErrors.h"
#include "gwServices.h"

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

void TPageView::applyPageColours()
{
    if (!m_page)
        return;
    const QString bg = m_page->GetAttr("bgpreview");
    m_view.send(SurfaceOp::Body(m_page->GetAttr("textcolor"), m_page->GetAttr("backgroundcolor"),
                                m_page->GetAttr("hyperlinkcolor"),
                                m_page->GetAttr("visitlinkcolor"),
                                m_page->GetAttr("activelinkcolor"), LocalFileUrl(bg)));
}

void TPageView::applySiteStyleSheets(const TXMLWebCssStyle &css)
{
    QStringList texts;
    for (int i = 0; i < css.RuleCount() && texts.size() < 31; ++i) {
        const QString text = css.Rules(i)->CssText();
        if (!text.isEmpty())
            texts << text;
    }
    m_view.send(SurfaceOp::StyleSheets(texts));
}

namespace {
bool ShapeNeedsPreview(const TXMLWebComponent &e)
{
    const int kind = e.Kind();
    return kind == ctRoundRect || kind == ctEllipse
        || (kind == ctShape && e.GetInt("fillstyle") != 0);
}
} // namespace

void TPageView::refreshPreviews(TXMLWebComponent &e)
{
    // The model's preview code: every file it makes stays inside the work folder.
    RefreshElementPreviews(e, m_work, puEditingView);
}

void TPageView::buildElementView(TXMLWebComponent &e, bool full)
{
    QString html;
    if (full) {
        try {
            refreshPreviews(e);
            html = markup(e);
        } catch (const EQuillError &error) {
            html = PlaceholderMarkup(QString::fromLatin1(ComponentKindName(e.Kind())),
                                     error.message());
        } catch (const std::exception &error) {
            html = PlaceholderMarkup(QString::fromLatin1(ComponentKindName(e.Kind())),
                                     QString::fromLocal8Bit(error.what()));
        }
    } else {
        html = markup(e);
    }
    SurfaceOp::TBoxLook look;
    look.bgColor = e.GetAttr("bgcolor");
    if (e.GetInt("borderstyle") != 0) {
        look.borderWidth = e.GetInt("borderwidth");
        look.borderStyle = BorderStyleName(e.GetInt("borderstyle"));
        look.borderColor = e.GetAttr("bordercolor");
    }
    m_view.send(SurfaceOp::Add(e.Id(), html, e.BoundsRect(), e.ZOrder(), look, e.Locked()));
}

void TPageView::buildAll(bool full)
{
    if (!m_page)
        return;
    // The page's pictures are drawn side by side while the markup is built; the view loads
    // them only after this returns, when every file exists.
    TPictureServices *pictures = full ? PictureServices() : nullptr;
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
    for (int k = 0; k < m_page->ComponentCount(); ++k)
        buildElementView(*m_page->Components(k), full);
    if (!pictures)
        return;
    batch.pictures = nullptr;
    for (const TDrawingProblem &problem : pictures->EndDrawings()) {
        TXMLWebComponent &e = *problem.element;
        m_view.send(SurfaceOp::Html(
            e.Id(),
            PlaceholderMarkup(QString::fromLatin1(ComponentKindName(e.Kind())), problem.reason)));
    }
}

void TPageView::refreshElementView(TSelectObject &entry, TXMLWebComponent &e)
{
    entry.Left = e.Left();
    entry.Top = e.Top();
    entry.Width = e.Width();
    entry.Height = e.Height();
    const QString id = entry.Id;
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
    if (!ShapeNeedsPreview(e) || (e.Kind() == ctShape && e.GetInt("fillstyle") < 1))
        return;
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
    const int w = std::max(10, m_settings.guideWidth);
    const int h = std::max(10, m_settings.guideHeight);
    if (m_settings.showGuide)
        m_view.send(SurfaceOp::Guide(true, w, h));
    else if (m_view.mirror().guideShown)
        m_view.send(SurfaceOp::Guide(false, 0, 0));
}
