// gen-templates: builds the site templates that ship with the program.
//
//   gen-templates NAVBAR_LIBRARY TEMPLATES_FOLDER
//
// Each template of template-content.cpp becomes TEMPLATES_FOLDER/<category>/<name>/<name>.wss
// with its pictures in <name>.files beside it: every page has a banner, a navigation bar in one
// of the shipped styles, a heading, text with links, a picture, a coloured box and a footer.
// The pictures and the thumbnail are drawn here. The output is committed; run this again
// (through scripts/gen-templates) after changing a template.

#include "template-content.h"

#include "cwNavBar.h"
#include "cwRichServices.h"
#include "cwRichText.h"
#include "dwWebComponent.h"
#include "dwWebPage.h"
#include "dwWebSite.h"
#include "gwCommonFunc.h"
#include "gwErrors.h"
#include "gwFolders.h"
#include "gwGifWriter.h"
#include "gwLinks.h"
#include "gwRenderColor.h"
#include "gwRenderServices.h"

#include <pugixml.hpp>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTemporaryDir>
#include <QTextDocument>

#include <cmath>
#include <cstdio>

namespace {

// Width of the full-size page drawn for the thumbnail; the 760-pixel banner placed at x=20 leaves
// a 20-pixel margin on each side.
constexpr int kPageWidth = 800;

// Blends each channel linearly in floating point: t=0 gives a, t=1 gives b, and Mix(accent, white,
// 0.15) moves every channel 15% of the way towards 1.0. Alpha is not blended, so the result is
// always opaque.
QColor Mix(const QColor &a, const QColor &b, double t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

QString Html(const QColor &c)
{
    // Gives "#rrggbb" with no alpha, the form the page attributes and the span styles take.
    return c.name(QColor::HexRgb);
}

QFont Font(int pixels, bool bold = false)
{
    // The size is in pixels, not points, so text drawn into the pictures keeps the same size
    // whatever resolution the offscreen screen reports.
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// The banner is placed at (20,20) both on every page and in the thumbnail, so it covers y 20 to
// 130 and the navigation bar at y=140 sits just below it.
QImage Banner(const TTemplate &t)
{
    QImage image(760, 110, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 760, 110);
    g.setColorAt(0, t.primary);
    g.setColorAt(1, Mix(t.accent, Qt::white, 0.15));
    p.fillRect(image.rect(), g);
    p.setPen(Qt::NoPen);
    // Nine translucent circles whose alpha rises from 18 to 58 in steps of 5, spaced 34 pixels
    // apart from x=470; radius 14+(k*11)%36 gives 14 for k=0, 47 for k=3 and 22 for k=4.
    for (int k = 0; k < 9; ++k) {
        p.setBrush(QColor(255, 255, 255, 18 + 5 * k));
        const double r = 14 + (k * 11) % 36;
        p.drawEllipse(QPointF(470 + k * 34, 20 + (k * 37) % 80), r, r);
    }
    p.setFont(Font(34, true));
    // The title is drawn first 2 pixels down and right in translucent black, as a shadow under the
    // white copy.
    p.setPen(QColor(0, 0, 0, 70));
    p.drawText(QRectF(32, 14, 700, 50), Qt::AlignLeft | Qt::AlignVCenter, t.title);
    p.setPen(Qt::white);
    p.drawText(QRectF(30, 12, 700, 50), Qt::AlignLeft | Qt::AlignVCenter, t.title);
    p.setFont(Font(16));
    // The pen is still white here, so the motto is white too.
    p.drawText(QRectF(32, 62, 700, 30), Qt::AlignLeft | Qt::AlignVCenter, t.motto);
    return image;
}

// Four kinds of picture in the template's colours: 0 landscape, 1 town, 2 shapes, 3 still life.
QImage Scene(const TTemplate &t, int kind)
{
    // 240x180 fits the picture slot at (540,200), ending at y=380, above the coloured box at
    // y=400.
    QImage image(240, 180, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 180);
    sky.setColorAt(0, Mix(t.accent, Qt::white, 0.55));
    sky.setColorAt(1, Mix(t.paper, Qt::white, 0.3));
    p.fillRect(image.rect(), sky);
    p.setPen(Qt::NoPen);
    // Any kind other than 0, 1 or 2 falls through to the still life.
    if (kind == 0) {
        p.setBrush(QColor(0xff, 0xe0, 0x6b));
        p.drawEllipse(QPointF(180, 45), 20, 20);
        // Layers are drawn back to front, each 25 pixels lower, so nearer hills cover farther
        // ones. Each edge is a sine of amplitude 18 shifted 60 pixels per layer, closed down to
        // the bottom corners. Layer 0 mixes halfway towards green at normal brightness; layer 2
        // mixes 0.8 of the way and is darkened by darker(130).
        for (int layer = 0; layer < 3; ++layer) {
            QPainterPath hill;
            const double base = 110 + layer * 25;
            hill.moveTo(0, base);
            for (int x = 0; x <= 240; x += 6)
                hill.lineTo(x, base - 18 * std::sin((x + layer * 60) / 38.0));
            hill.lineTo(240, 180);
            hill.lineTo(0, 180);
            p.setBrush(Mix(t.primary, QColor(0x3b, 0x8e, 0x5a), 0.5 + layer * 0.15)
                           .darker(100 + layer * 15));
            p.drawPath(hill);
        }
    } else if (kind == 1) {
        // Buildings start every 27 pixels with width 20+(i*7)%14 (i=1 gives 27, i=2 gives 20), so
        // some overlap their neighbour; height 50+(i*37)%90 gives 87 for i=1 and 71 for i=3.
        for (int i = 0; i < 9; ++i) {
            const double w = 20 + (i * 7) % 14, h = 50 + (i * 37) % 90;
            const double x = i * 27;
            p.setBrush(Mix(t.primary, Qt::black, 0.1 * (i % 3)));
            p.drawRect(QRectF(x, 180 - h, w, h));
            p.setBrush(QColor(0xff, 0xe9, 0x9a));
            // A column of 4x6 windows every 14 pixels, starting 8 below the roof and stopping
            // before y=170.
            for (double y = 180 - h + 8; y < 170; y += 14)
                p.drawRect(QRectF(x + 5, y, 4, 6));
        }
    } else if (kind == 2) {
        p.setBrush(t.primary);
        p.drawEllipse(QPointF(80, 90), 55, 55);
        p.setBrush(Mix(t.accent, Qt::white, 0.1));
        p.drawRect(QRectF(110, 40, 90, 90));
        p.setBrush(QColor(255, 255, 255, 160));
        p.drawPolygon(QPolygonF({QPointF(40, 160), QPointF(200, 160), QPointF(120, 70)}));
    } else {
        p.setBrush(Mix(t.primary, Qt::white, 0.2));
        p.drawRect(QRectF(0, 130, 240, 50));
        p.setBrush(t.accent);
        p.drawRoundedRect(QRectF(40, 70, 50, 65), 8, 8);
        p.setBrush(QColor(0xe8, 0xc0, 0x80));
        p.drawEllipse(QRectF(110, 95, 90, 45));
        p.setBrush(QColor(255, 255, 255, 200));
        p.drawEllipse(QRectF(52, 60, 26, 14));
    }
    return image;
}

bool Save(const QImage &image, const QString &path)
{
    // The format is named explicitly, so the file is PNG whatever its extension; false means the
    // write failed.
    return image.save(path, "PNG");
}

// The normal and mouse-over pictures of a look of the style library, written to files.
bool WriteLook(const QString &library, const QString &id, const QString &normal,
               const QString &over)
{
    pugi::xml_document doc;
    // Any failure here, from an unreadable library to a missing look, ends in false, and Build
    // reports it as pictures it cannot draw.
    if (!doc.load_file(QFile::encodeName(library).constData()))
        return false;
    // Only the first Item whose id attribute matches is used.
    const pugi::xpath_node found
        = doc.select_node(QStringLiteral("//Item[@id='%1']").arg(id).toUtf8().constData());
    if (!found)
        return false;
    // Both pictures must decode; if the second fails, the first file is left written and false is
    // still returned.
    for (const auto &[child, path] :
         {std::pair {"inActive", normal}, std::pair {"MouseOver", over}}) {
        const QString text = QString::fromUtf8(found.node().child(child).text().get());
        // A missing child also yields empty text, so it fails here rather than writing an empty
        // file.
        if (text.trimmed().isEmpty())
            return false;
        try {
            Base64TextToFile(text, path, wmScratch);
        } catch (const EQuillError &) {
            return false;
        }
    }
    return true;
}

// Ownership moves to the page; the returned pointer only lets the caller keep setting attributes.
// The z-order is the count before adding, so the first component gets 0 and each later one stacks
// above all earlier ones.
TXMLWebComponent *Add(TXMLWebPage &page, int kind, int left, int top, int width, int height)
{
    std::unique_ptr<TXMLWebComponent> e = page.NewComponent(kind);
    e->SetLeft(left);
    e->SetTop(top);
    e->SetWidth(width);
    e->SetHeight(height);
    e->SetZOrder(page.ComponentCount());
    TXMLWebComponent *raw = e.get();
    page.AddComponent(std::move(e));
    return raw;
}

void AddText(TXMLWebPage &page, int left, int top, int width, int height, const QString &html)
{
    TXMLWebComponent *e = Add(page, ctText, left, top, width, height);
    TRichText text;
    // Links in the HTML are encoded through EncodeAnchorLink before the text is stored on the
    // component.
    text.loadFromHtml(html, EncodeAnchorLink);
    StoreText(text, *e);
}

void AddPicture(TXMLWebPage &page, int left, int top, const QString &path, const QSize &size,
                const QString &alt)
{
    // The original size is set to the picture's own size, so the picture is shown unscaled. Both
    // src and previewfile name the same staged file.
    TXMLWebComponent *e = Add(page, ctImage, left, top, size.width(), size.height());
    e->SetAttr("src", path);
    e->SetAttr("previewfile", path);
    e->SetAttr("alt", alt);
    e->SetInt("originwidth", size.width());
    e->SetInt("originheight", size.height());
}

// Text in a size (pixels) and colour of its own: the text component keeps them as the run's
// format, and the page writer writes them out.
QString Styled(const QString &html, int pixels, const QColor &colour)
{
    // Styled("Hi", 14, ink) gives a span with font-size:14px and color:#rrggbb around "Hi". The
    // colour and the text go in through one two-argument arg call, so a percent sign followed by a
    // digit inside the text is not taken as a placeholder.
    return QStringLiteral("<span style=\"font-family:Arial; font-size:%1px; color:%2\">%3</span>")
        .arg(pixels)
        .arg(Html(colour), html);
}

QString Paragraphs(const TTemplatePage &page, const TTemplate &t, const QString &moreLink,
                   const QString &moreCaption)
{
    QString html;
    // Each paragraph is followed by an empty &nbsp; paragraph as spacing, so two paragraphs give
    // four <p> elements.
    for (const QString &text : page.paragraphs)
        html += QStringLiteral("<p>%1</p><p>&nbsp;</p>").arg(Styled(text, 14, t.ink));
    // An empty link leaves out the "Read on" line.
    if (!moreLink.isEmpty())
        html += QStringLiteral("<p>%1</p>")
                    .arg(Styled(
                        QStringLiteral("Read on: <a href=\"%1\">%2</a>").arg(moreLink, moreCaption),
                        14, t.ink));
    return html;
}

// A picture of the first page for the template list: the page's own pictures at their places
// and its texts as they read, made small.
QString Thumbnail(const TTemplate &t, const QImage &banner, const QImage &look, const QImage &scene)
{
    // The page is redrawn at the coordinates Build gives the components: banner at (20,20),
    // buttons at y=140, heading at 196, text at 250, picture at (540,200), box at (540,400) and
    // rule at 540. The 800x820 result is squeezed to 130x133 and returned as Base64 JPEG text at
    // quality 90.
    QImage page(kPageWidth, 820, QImage::Format_RGB32);
    page.fill(t.paper);
    QPainter p(&page);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(20, 20, banner);
    p.setFont(Font(12, true));
    for (int i = 0; i < t.pages.size(); ++i) {
        // Buttons sit side by side with 4 pixels between them, matching the bar's SetSpacing(4).
        const QRect button(20 + i * (look.width() + 4), 140, look.width(), look.height());
        p.drawImage(button.topLeft(), look);
        p.setPen(t.navLook.startsWith(QLatin1String("outline")) ? t.primary : QColor(Qt::white));
        p.drawText(button, Qt::AlignCenter, t.pages[i].caption);
    }
    // This needs at least one page.
    const TTemplatePage &home = t.pages.first();
    p.setPen(t.primary);
    p.setFont(Font(30, true));
    p.drawText(QRect(20, 196, 500, 44), Qt::AlignLeft | Qt::AlignVCenter, home.heading);
    QTextDocument text;
    text.setDefaultFont(Font(15));
    text.setTextWidth(500);
    // Paragraphs here are separated by two line breaks rather than the spacer paragraphs used on
    // the page.
    text.setHtml(home.paragraphs.join(QStringLiteral("<br><br>")));
    // Translating lets the clip rectangle start at 0,0; restoring puts the origin back before the
    // picture is drawn.
    p.save();
    p.translate(20, 250);
    text.drawContents(&p, QRectF(0, 0, 500, 230));
    p.restore();
    p.drawImage(540, 200, scene);
    p.setBrush(t.accent);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(540, 400, 240, 90), 14, 14);
    p.fillRect(QRect(20, 540, 760, 4), t.primary);
    p.end();
    const QImage small = page.scaled(130, 133, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    small.save(&buffer, "JPG", 90);
    return BytesToBase64Text(jpeg);
}

// Pictures are staged first in a temporary folder that lives until this returns, after
// SaveWithResources has copied them. "Green Valley" gives the stem "green-valley". An empty page
// list would fail in the modulo below and in Thumbnail.
bool Build(const TTemplate &t, const QString &library, const QString &root)
{
    QTemporaryDir staging;
    const QString stem = QString(t.name).replace(QLatin1Char(' '), QLatin1Char('-')).toLower();
    const QImage banner = Banner(t);
    const QString bannerPath = staging.filePath(stem + "-banner.png");
    const QString normal = staging.filePath(t.navLook + "in.gif");
    const QString over = staging.filePath(t.navLook + "over.gif");
    if (!Save(banner, bannerPath) || !WriteLook(library, t.navLook, normal, over)) {
        std::fprintf(stderr, "%s: cannot draw its pictures\n", qPrintable(t.name));
        return false;
    }
    // The normal look picture gives the thumbnail its button size and face.
    const QImage look(normal);

    TXMLWebSite site;
    site.NewSite();
    site.SetSiteName(t.title);
    QList<TXMLWebPage *> pages;
    // All pages are created before any components, so navigation, "Read on" and footer links can
    // use the ids of pages that come later. pages[n] matches t.pages[n].
    for (const TTemplatePage &def : t.pages) {
        std::unique_ptr<TXMLWebPage> page = site.NewPage();
        page->SetName(def.name);
        // A page whose heading equals the site title is titled with that title alone; the others
        // get "Heading - Title".
        page->SetAttr("title", def.heading == t.title ? t.title : def.heading + " - " + t.title);
        page->SetAttr("textcolor", Html(t.ink));
        page->SetAttr("backgroundcolor", Html(t.paper));
        page->SetAttr("hyperlinkcolor", Html(t.primary));
        page->SetAttr("visitlinkcolor", Html(t.primary.darker(130)));
        page->SetAttr("activelinkcolor", Html(t.accent));
        page->SetAttr("align", "1");
        pages.append(site.Pages(site.AddPage(std::move(page))));
    }
    QImage homeScene;
    for (int n = 0; n < t.pages.size(); ++n) {
        const TTemplatePage &def = t.pages[n];
        TXMLWebPage &page = *pages[n];
        AddPicture(page, 20, 20, bannerPath, banner.size(), t.title);

        TNavBar bar;
        bar.SetVertical(false);
        bar.SetSpacing(4);
        bar.SetNormalPicture(normal);
        bar.SetMouseOverPicture(over);
        // Outline looks get captions in the primary colour and the others white, as the thumbnail
        // draws them.
        const bool outlined = t.navLook.startsWith(QLatin1String("outline"));
        bar.SetFont(QStringLiteral("Arial"), 10,
                    RgbToColorRef(outlined ? t.primary.rgb() : qRgb(255, 255, 255)), 1);
        // Every page's bar lists all pages in template order, its own included.
        for (int k = 0; k < t.pages.size(); ++k)
            bar.Add({t.pages[k].caption, MakePageLink(pages[k]->Id()), QString(), 0, 0});
        const QSize barSize = bar.BarSize();
        TXMLWebComponent *nav = Add(page, ctNav, 20, 140, barSize.width(), barSize.height());
        bar.SaveToElement(*nav);

        AddText(page, 20, 196, 500, 44,
                Styled(QStringLiteral("<b>%1</b>").arg(def.heading), 32, t.primary));
        // Each page leads on to the next, the last back to the first.
        const int next = (n + 1) % t.pages.size();
        AddText(page, 20, 250, 500, 230,
                Paragraphs(def, t, MakePageLink(pages[next]->Id()), t.pages[next].caption));

        const QImage scene = Scene(t, def.picture);
        // The home page's picture is kept for the thumbnail.
        if (n == 0)
            homeScene = scene;
        const QString scenePath = staging.filePath(QStringLiteral("%1-%2.png").arg(stem, def.name));
        if (!Save(scene, scenePath))
            return false;
        AddPicture(page, 540, 200, scenePath, scene.size(), def.heading);

        // The box fills the slot the thumbnail draws as a rounded rectangle. Its text is inset 16
        // pixels left and right and 18 from the top (556-540, 418-400).
        TXMLWebComponent *box = Add(page, ctRoundRect, 540, 400, 240, 90);
        box->SetAttr("shapetype", "1");
        box->SetAttr("fillstyle", "5");
        box->SetAttr("spborder", "0");
        box->SetAttr("fromcolor", Html(Mix(t.accent, Qt::white, 0.15)));
        box->SetAttr("tocolor", Html(t.accent.darker(115)));
        box->SetAttr("radius", "20");
        AddText(page, 556, 418, 208, 56,
                Styled(QStringLiteral("<b>%1</b>").arg(def.aside), 15, Qt::white));

        // A 4-pixel rule in the primary colour, with the footer 12 pixels below it. The footer's
        // Home link goes to the first page and Contact to the last.
        TXMLWebComponent *rule = Add(page, ctShape, 20, 540, 760, 4);
        rule->SetAttr("bgcolor", Html(t.primary));
        AddText(page, 20, 552, 760, 30,
                Styled(QStringLiteral("&copy; 2026 %1 &middot; <a href=\"%2\">Home</a> &middot; "
                                      "<a href=\"%3\">Contact</a>")
                           .arg(t.title, MakePageLink(pages.first()->Id()),
                                MakePageLink(pages.last()->Id())),
                       11, Mix(t.ink, t.paper, 0.35)));
    }
    // This runs after the loop because it needs the home page's picture.
    site.SetTemplatePreview(Thumbnail(t, banner, look, homeScene));

    const QString folder = root + '/' + t.category + '/' + t.name;
    // The old folder is removed first, so files from an earlier run do not stay behind.
    QDir(folder).removeRecursively();
    if (!QDir().mkpath(folder))
        return false;
    QStringList files;
    QStringList failed;
    // Failing to copy any staged file fails this template and lists the files that were not
    // copied.
    site.SaveWithResources(folder + '/' + t.name + QStringLiteral(".wss"), QStringLiteral(".files"),
                           true, files, {}, false, &failed);
    if (!failed.isEmpty()) {
        std::fprintf(stderr, "%s: cannot copy %s\n", qPrintable(t.name),
                     qPrintable(failed.join(", ")));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // This must be set before QGuiApplication is built, so the program runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: gen-templates NAVBAR_LIBRARY TEMPLATES_FOLDER\n");
        return 2;
    }
    QTemporaryDir home;
    // The home folder exists only for this run and is removed when main returns.
    qputenv("QUILLMARK_HOME", home.path().toLocal8Bit());
    InstallRenderServices();
    InstallRichTextServices();
    const QString library = QString::fromLocal8Bit(argv[1]);
    const QString root = QString::fromLocal8Bit(argv[2]);
    int built = 0;
    // Templates are built in order, and the first failure stops the run with 1; folders already
    // written stay as they are.
    for (const TTemplate &t : Templates()) {
        if (!Build(t, library, root))
            return 1;
        ++built;
    }
    std::printf("%d templates written under %s\n", built, qPrintable(root));
    return 0;
}
