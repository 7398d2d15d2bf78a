// gen-library-pictures: draws the pictures of the image library.
//
//   gen-library-pictures RESOURCE_FOLDER
//
// Writes PNG pictures into the folders arrows, backgrounds, banners, bar, bullet, buttons and
// icons of RESOURCE_FOLDER (the art text textures in Texture come from their own generator).
// Everything is drawn here from shapes, gradients and text, so the library carries only our own
// work. The output is committed; run this again only to change the pictures.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>

#include <cmath>
#include <cstdio>
#include <functional>

namespace {

// Root folder taken from the command line. main sets it before any drawing function runs, and Make
// joins every output path onto it.
QString g_root;
// Counts only pictures whose save succeeded; main prints it in the closing summary line.
int g_written = 0;
// Set when any save fails. Drawing continues with the remaining pictures, and main then exits with
// code 1.
bool g_failed = false;

// The eight shared colours. Callers index it modulo its size, so any index wraps; for example,
// index 11 picks entry 3.
const QList<QColor> kPalette
    = {QColor(0x2f, 0x6d, 0xb5), QColor(0x3b, 0x8e, 0x5a), QColor(0xc0, 0x39, 0x2b),
       QColor(0xd9, 0x77, 0x1e), QColor(0x6b, 0x4f, 0xa8), QColor(0x1f, 0x8a, 0x8f),
       QColor(0x5d, 0x6d, 0x7e), QColor(0xc2, 0x41, 0x7a)};

// Interpolates each RGB channel in floating point: t = 0 gives a, t = 1 gives b. Alpha is not
// mixed, so the result is opaque. Example: a red channel of 0.75 mixed toward white (1.0) at t =
// 0.6 gives 0.75 + 0.25 × 0.6 = 0.9.
QColor Mix(const QColor &a, const QColor &b, double t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

// Draws a picture of the given size on a transparent (or given) background and saves it.
void Make(const QString &folder, const QString &name, int w, int h,
          const std::function<void(QPainter &)> &draw, const QColor &background = Qt::transparent)
{
    // ARGB32 keeps an alpha channel, so a transparent background stays transparent in the written
    // PNG.
    QImage image(w, h, QImage::Format_ARGB32);
    // The background is filled before any drawing, so the lambda paints over it.
    image.fill(background);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Make creates a fresh painter for each picture, so pen, brush and font start at Qt's
    // defaults. Each drawing sets whatever it needs.
    draw(p);
    // The painter is ended before saving, so every stroke is already in the image that gets
    // written.
    p.end();
    // mkpath also creates missing parent folders and accepts an existing folder. Its result is not
    // checked, so a failure here shows up as the save failing below.
    QDir().mkpath(g_root + '/' + folder);
    const QString path = g_root + '/' + folder + '/' + name + QStringLiteral(".png");
    // A failed save is reported and flagged, but it does not stop the run; the caller goes on to
    // the next picture.
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        g_failed = true;
        return;
    }
    ++g_written;
}

// Uses a pixel size rather than a point size, so the text size in the picture does not depend on
// screen resolution. If the family is not installed, Qt's font matching substitutes another font
// and the captions change.
QFont Font(int pixels, bool bold = false)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// Rule pictures: 400 x 12, ten designs in two colours each.
void Bars()
{
    // Each entry pairs the file-name part with a lambda that draws one rule in the given colour
    // onto the 400 × 12 canvas. Every design keeps to the 12-pixel height, mostly centred on y =
    // 6.
    const QList<QPair<QString, std::function<void(QPainter &, const QColor &)>>> designs = {
        {"fade",
         [](QPainter &p, const QColor &c) {
             // The gradient runs across the full width: transparent at both ends and full colour
             // at x = 200. It fills a 2-pixel band at y = 5 to 7.
             QLinearGradient g(0, 0, 400, 0);
             g.setColorAt(0, Qt::transparent);
             g.setColorAt(0.5, c);
             g.setColorAt(1, Qt::transparent);
             p.fillRect(QRectF(0, 5, 400, 2), g);
         }},
        {"solid", [](QPainter &p, const QColor &c) { p.fillRect(QRectF(0, 4, 400, 4), c); }},
        {"double",
         [](QPainter &p, const QColor &c) {
             p.fillRect(QRectF(0, 2, 400, 2), c);
             p.fillRect(QRectF(0, 8, 400, 2), c);
         }},
        {"dots",
         [](QPainter &p, const QColor &c) {
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             // Dots start at x = 4 and repeat every 10 pixels, giving 40 dots. The last is centred
             // on x = 394.
             for (int x = 4; x < 400; x += 10)
                 p.drawEllipse(QPointF(x, 6), 2.5, 2.5);
         }},
        {"dashes",
         [](QPainter &p, const QColor &c) {
             // Dashes are 10 pixels long with 6-pixel gaps, giving 25 dashes; the last covers x =
             // 384 to 394.
             for (int x = 0; x < 400; x += 16)
                 p.fillRect(QRectF(x, 5, 10, 3), c);
         }},
        {"wave",
         [](QPainter &p, const QColor &c) {
             QPainterPath wave;
             wave.moveTo(0, 6);
             // The sine has a period of 2π × 8 ≈ 50 pixels and an amplitude of 3.5 around y = 6.
             // It stays between y = 2.5 and 9.5, and it is sampled every 2 pixels.
             for (int x = 0; x <= 400; x += 2)
                 wave.lineTo(x, 6 + 3.5 * std::sin(x / 8.0));
             p.setPen(QPen(c, 2));
             p.drawPath(wave);
         }},
        {"beads",
         [](QPainter &p, const QColor &c) {
             p.setPen(Qt::NoPen);
             // Beads sit every 14 pixels. Even i gives radius 4.5 and odd i gives radius 3, so
             // large and small beads alternate.
             for (int x = 6, i = 0; x < 400; x += 14, ++i) {
                 // The gradient centre is shifted up and left of the bead centre (x, 6), so the
                 // pale spot sits toward the top-left.
                 QRadialGradient g(QPointF(x - 1.5, 4.5), 5);
                 g.setColorAt(0, Mix(c, Qt::white, 0.7));
                 g.setColorAt(1, c);
                 p.setBrush(g);
                 p.drawEllipse(QPointF(x, 6), i % 2 ? 3.0 : 4.5, i % 2 ? 3.0 : 4.5);
             }
         }},
        {"diamonds",
         [](QPainter &p, const QColor &c) {
             p.fillRect(QRectF(0, 5.5, 400, 1), c);
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             // Diamonds are 10 × 10 and sit every 40 pixels from x = 20, giving 10 diamonds strung
             // on the 1-pixel line drawn just above.
             for (int x = 20; x < 400; x += 40) {
                 QPolygonF d({QPointF(x, 1), QPointF(x + 5, 6), QPointF(x, 11), QPointF(x - 5, 6)});
                 p.drawPolygon(d);
             }
         }},
        {"rope",
         [](QPainter &p, const QColor &c) {
             p.setPen(QPen(c, 2, Qt::SolidLine, Qt::RoundCap));
             // Each stroke climbs 8 pixels over 5 to the right, and strokes start every 6 pixels.
             // With round caps the neighbouring strokes nearly touch.
             for (int x = 0; x < 400; x += 6)
                 p.drawLine(QPointF(x, 10), QPointF(x + 5, 2));
         }},
        {"gradient",
         [](QPainter &p, const QColor &c) {
             QLinearGradient g(0, 0, 400, 0);
             g.setColorAt(0, c);
             g.setColorAt(1, Mix(c, Qt::white, 0.8));
             p.fillRect(QRectF(0, 3, 400, 6), g);
         }},
    };
    // n counts pictures across all designs, so the colour index (n + k × 3) moves with every
    // picture. The first design gets entries 0 and 4 (n = 0, k = 0; n = 1, k = 1), and the second
    // gets 2 and 6. The result is 20 files named bar-NAME-1 and bar-NAME-2.
    int n = 0;
    for (const auto &[name, draw] : designs)
        for (int k = 0; k < 2; ++k) {
            const QColor c = kPalette[(n + k * 3) % kPalette.size()];
            // Make calls the lambda before returning, so capturing the loop locals draw and c by
            // reference is enough.
            Make("bar", QStringLiteral("bar-%1-%2").arg(name).arg(k + 1), 400, 12,
                 [&](QPainter &p) { draw(p, c); });
            ++n;
        }
}

// List bullets: 16 x 16, six shapes in four colours.
void Bullets()
{
    // The lambda picks the shape by string comparison. Any name not matched there falls through to
    // the final branch and draws a check mark, so a new shape needs its own branch.
    const QStringList shapes = {"ball", "square", "diamond", "star", "arrow", "check"};
    // Six shapes in these four colours give 24 files, bullet-SHAPE-1 to bullet-SHAPE-4.
    const QList<QColor> colours = {kPalette[0], kPalette[1], kPalette[2], kPalette[3]};
    for (const QString &shape : shapes)
        for (int k = 0; k < colours.size(); ++k) {
            const QColor c = colours[k];
            Make("bullet", QStringLiteral("bullet-%1-%2").arg(shape).arg(k + 1), 16, 16,
                 [&](QPainter &p) {
                     // The gradient centre (6, 6) is up and left of the 8, 8 centre, which gives
                     // every filled shape a highlight. The darker pen outlines it.
                     QRadialGradient shade(QPointF(6, 6), 9);
                     shade.setColorAt(0, Mix(c, Qt::white, 0.6));
                     shade.setColorAt(1, c);
                     p.setPen(QPen(c.darker(140), 1));
                     p.setBrush(shade);
                     if (shape == "ball") {
                         p.drawEllipse(QPointF(8, 8), 6, 6);
                     } else if (shape == "square") {
                         p.drawRoundedRect(QRectF(3.5, 3.5, 9, 9), 1.5, 1.5);
                     } else if (shape == "diamond") {
                         p.drawPolygon(QPolygonF({QPointF(8, 1.5), QPointF(14.5, 8),
                                                  QPointF(8, 14.5), QPointF(1.5, 8)}));
                     } else if (shape == "star") {
                         QPolygonF star;
                         // Ten points 36° apart, starting straight up, alternating between radius
                         // 7 (tips, even i) and radius 3. Centred at (8, 8.5), the top tip is at y
                         // = 1.5 and the lower tips at about 8.5 + 7 × sin 54° ≈ 14.2, so the star
                         // fits the 16-pixel height.
                         for (int i = 0; i < 10; ++i) {
                             const double r = i % 2 ? 3 : 7, a = -M_PI / 2 + i * M_PI / 5;
                             star << QPointF(8 + r * std::cos(a), 8.5 + r * std::sin(a));
                         }
                         p.drawPolygon(star);
                     } else if (shape == "arrow") {
                         p.drawPolygon(QPolygonF(
                             {QPointF(4, 2.5), QPointF(13, 8), QPointF(4, 13.5), QPointF(6.5, 8)}));
                     } else {
                         // Overrides the brush and pen set above: the check is an open stroke, not
                         // a filled shape.
                         p.setBrush(Qt::NoBrush);
                         p.setPen(QPen(c, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                         p.drawPolyline(
                             QPolygonF({QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4)}));
                     }
                 });
        }
}

// Buttons with captions: 120 x 36, twelve captions in two designs.
void Buttons()
{
    // Twelve captions in two designs give 24 buttons.
    const QStringList captions
        = {"Home",    "About Us", "Contact",   "Products", "Services", "News",
           "Gallery", "Links",    "Order Now", "Download", "Next",     "Back"};
    for (int i = 0; i < captions.size(); ++i)
        for (int design = 0; design < 2; ++design) {
            // The colour index is (i + design × 5) mod 8; for example, "Services" (i = 4) in its
            // second design gets entry (4 + 5) % 8 = 1.
            const QColor c = kPalette[(i + design * 5) % kPalette.size()];
            // File names use the caption in lower case with spaces turned into hyphens: "About Us"
            // becomes button-about-us-1.png.
            const QString name = captions[i].toLower().replace(' ', '-');
            Make("buttons", QStringLiteral("button-%1-%2").arg(name).arg(design + 1), 120, 36,
                 [&](QPainter &p) {
                     // Inset by 1 pixel so the 1-pixel outline stays inside the 120 × 36 image.
                     const QRectF r(1, 1, 118, 34);
                     QLinearGradient g(r.topLeft(), r.bottomLeft());
                     // Design 1 has a lighter top, ends on the plain colour and uses radius 17,
                     // half the 34-pixel rectangle height, which makes a pill. Design 0 has radius
                     // 6 and ends on a darker shade.
                     g.setColorAt(0, Mix(c, Qt::white, design ? 0.45 : 0.25));
                     g.setColorAt(1, design ? c : c.darker(120));
                     p.setBrush(g);
                     p.setPen(QPen(c.darker(150), 1));
                     p.drawRoundedRect(r, design ? 17 : 6, design ? 17 : 6);
                     p.setFont(Font(14, true));
                     // The caption is drawn twice: first offset by (1, 1) in translucent black as
                     // a shadow, then in white on top.
                     p.setPen(QColor(0, 0, 0, 70));
                     p.drawText(r.translated(1, 1), Qt::AlignCenter, captions[i]);
                     p.setPen(Qt::white);
                     p.drawText(r, Qt::AlignCenter, captions[i]);
                 });
        }
}

// Banners: 468 x 60 with a title and a simple motif.
void Banners()
{
    const QStringList titles = {"Welcome",         "Special Offer", "New Arrivals", "Sale Today",
                                "Upcoming Events", "Meet Our Team", "Thank You",    "Join Us",
                                "Summer Season",   "Open House",    "Latest News",  "Contact Us"};
    for (int i = 0; i < titles.size(); ++i) {
        // The gradient runs from entry i to entry i + 3, lightened by 0.3 at the far corner.
        // Titles 8 to 11 reuse the colour pairs of titles 0 to 3; the circle placement depends on
        // i, so those banners still differ.
        const QColor c = kPalette[i % kPalette.size()];
        const QColor d = kPalette[(i + 3) % kPalette.size()];
        Make("banners", QStringLiteral("banner-%1").arg(titles[i].toLower().replace(' ', '-')), 468,
             60, [&](QPainter &p) {
                 QLinearGradient g(0, 0, 468, 60);
                 g.setColorAt(0, c);
                 g.setColorAt(1, Mix(d, Qt::white, 0.3));
                 p.fillRect(QRect(0, 0, 468, 60), g);
                 p.setPen(Qt::NoPen);
                 // Seven translucent white circles in the right-hand part, with alpha rising from
                 // 28 to 64. Radius is 10 + ((i × 7 + k × 13) % 30), which ranges from 10 to 39.
                 // Example: i = 0, k = 1 gives radius 23 centred at (326, 27).
                 for (int k = 0; k < 7; ++k) {
                     p.setBrush(QColor(255, 255, 255, 28 + 6 * k));
                     const double r = 10 + ((i * 7 + k * 13) % 30);
                     p.drawEllipse(QPointF(300 + k * 26 + (i % 3) * 5, 10 + (k * 17 + i * 5) % 45),
                                   r, r);
                 }
                 p.setFont(Font(28, true));
                 // The shadow copy of the title is shifted 2 pixels right and down from the white
                 // copy drawn next.
                 p.setPen(QColor(0, 0, 0, 80));
                 p.drawText(QRectF(22, 2, 440, 60), Qt::AlignVCenter | Qt::AlignLeft, titles[i]);
                 p.setPen(Qt::white);
                 p.drawText(QRectF(20, 0, 440, 60), Qt::AlignVCenter | Qt::AlignLeft, titles[i]);
             });
    }
}

// Page backgrounds: 128 x 128 tiles that repeat without seams.
void Backgrounds()
{
    // Each design draws onto a 128 × 128 tile whose patterns repeat with periods that divide 128,
    // so opposite edges meet.
    const QList<QPair<QString, std::function<void(QPainter &, const QColor &)>>> designs = {
        {"dots",
         [](QPainter &p, const QColor &c) {
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             // Rows sit every 16 pixels from y = 8, and alternate rows start at x = 8 or 16. The
             // row at y = 120 starts at 16, and the next tile's first row starts at 8, so the
             // alternation continues across the seam.
             for (int y = 8; y < 128; y += 16)
                 for (int x = (y / 16) % 2 ? 16 : 8; x < 128; x += 16)
                     p.drawEllipse(QPointF(x, y), 2, 2);
         }},
        {"stripes",
         [](QPainter &p, const QColor &c) {
             for (int x = 0; x < 128; x += 16)
                 p.fillRect(QRect(x, 0, 8, 128), c);
         }},
        {"checks",
         [](QPainter &p, const QColor &c) {
             // The squares are 32 pixels. Alternate rows start at 0 or 32 and step 64, which gives
             // a checkerboard with a 64-pixel period.
             for (int y = 0; y < 128; y += 32)
                 for (int x = (y / 32) % 2 ? 32 : 0; x < 128; x += 64)
                     p.fillRect(QRect(x, y, 32, 32), c);
         }},
        {"diagonal",
         [](QPainter &p, const QColor &c) {
             p.setPen(QPen(c, 4));
             // The 45° lines are 16 apart. k starts at -128 and runs to 256 so that lines crossing
             // only a corner of the tile are drawn too.
             for (int k = -128; k <= 256; k += 16)
                 p.drawLine(QPointF(k, 0), QPointF(k + 128, 128));
         }},
        {"grid",
         [](QPainter &p, const QColor &c) {
             // Lines lie only at multiples of 16 from 0, so the right and bottom edges get no
             // line. When tiled, each seam shows a single line.
             for (int k = 0; k < 128; k += 16) {
                 p.fillRect(QRect(k, 0, 1, 128), c);
                 p.fillRect(QRect(0, k, 128, 1), c);
             }
         }},
        {"waves",
         [](QPainter &p, const QColor &c) {
             p.setPen(QPen(c, 2));
             for (int y = 8; y < 128; y += 16) {
                 QPainterPath wave;
                 wave.moveTo(0, y);
                 for (int x = 0; x <= 128; x += 2)
                     wave.lineTo(x, y + 4 * std::sin(x * M_PI / 32));
                 p.drawPath(wave);
             }
         }},
        {"paper",
         [](QPainter &p, const QColor &c) {
             // The fixed seed gives the same specks on every run. Because the generator is made
             // inside the lambda, both colour variants share the same speck positions.
             QRandomGenerator random(7);
             for (int k = 0; k < 900; ++k) {
                 QColor speck = c;
                 // 900 one-pixel specks with alpha from 20 to 69, each wholly inside the tile.
                 speck.setAlpha(20 + int(random.bounded(50)));
                 p.fillRect(QRect(int(random.bounded(128)), int(random.bounded(128)), 1, 1), speck);
             }
         }},
        {"hearts",
         [](QPainter &p, const QColor &c) {
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             for (int y = 16; y < 128; y += 32)
                 for (int x = (y / 32) % 2 ? 32 : 16; x < 144; x += 32) {
                     QPainterPath heart;
                     heart.moveTo(x, y + 6);
                     heart.cubicTo(x - 10, y - 2, x - 4, y - 9, x, y - 3);
                     heart.cubicTo(x + 4, y - 9, x + 10, y - 2, x, y + 6);
                     p.drawPath(heart);
                 }
         }},
        {"stars",
         [](QPainter &p, const QColor &c) {
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             // Each star has an outer radius of 6, and every position lies at least 6 pixels from
             // each edge, so no star crosses a tile edge.
             const QPointF places[] = {{20, 24}, {84, 12}, {56, 70}, {108, 92}, {28, 104}};
             for (const QPointF &at : places) {
                 QPolygonF star;
                 for (int i = 0; i < 10; ++i) {
                     const double r = i % 2 ? 2.5 : 6, a = -M_PI / 2 + i * M_PI / 5;
                     star << at + QPointF(r * std::cos(a), r * std::sin(a));
                 }
                 p.drawPolygon(star);
             }
         }},
        {"weave",
         [](QPainter &p, const QColor &c) {
             // The tile is split into 16-pixel cells. (x + y) / 16 % 2 alternates horizontal and
             // vertical bars like a checkerboard, and with 8 cells per row the pattern wraps
             // evenly.
             for (int y = 0; y < 128; y += 16)
                 for (int x = 0; x < 128; x += 16)
                     p.fillRect((x + y) / 16 % 2 ? QRect(x + 2, y + 6, 12, 4)
                                                 : QRect(x + 6, y + 2, 4, 12),
                                c);
         }},
    };
    int n = 0;
    for (const auto &[name, draw] : designs)
        for (int k = 0; k < 2; ++k) {
            // The ink index is (n × 3 + k) mod 8. The paper is another palette entry pushed 90%
            // toward white. The first design gets ink 0 on paper 0 and ink 4 on paper 6.
            const QColor ink = kPalette[(n * 3 + k) % kPalette.size()];
            const QColor paper = Mix(kPalette[(n + k * 5) % kPalette.size()], Qt::white, 0.9);
            // The pattern is drawn in the ink mixed 55% toward the paper, which keeps it faint
            // behind page text.
            QColor soft = Mix(ink, paper, 0.55);
            Make(
                "backgrounds", QStringLiteral("background-%1-%2").arg(name).arg(k + 1), 128, 128,
                [&](QPainter &p) { draw(p, soft); }, paper);
            ++n;
        }
}

// Icons: 48 x 48 line drawings in one style.
void Icons()
{
    // Shared colours for the icon set: ink for outlines, accent for blue details and warm for
    // orange fills.
    const QColor ink(0x34, 0x40, 0x4c), accent(0x2f, 0x6d, 0xb5), warm(0xf0, 0x8a, 0x24);
    using TIcon = std::function<void(QPainter &)>;
    // Sets a round-capped, round-joined pen. The defaults equal ink with a width of 3, so a bare
    // pen(p) gives the common outline.
    auto pen = [&](QPainter &p, const QColor &c = QColor(0x34, 0x40, 0x4c), double width = 3) {
        p.setPen(QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    };
    // Builds a ten-point star around at, starting straight up and alternating between the outer
    // and inner radius.
    auto star = [](QPointF at, double outer, double inner) {
        QPolygonF s;
        for (int i = 0; i < 10; ++i) {
            const double r = i % 2 ? inner : outer, a = -M_PI / 2 + i * M_PI / 5;
            s << at + QPointF(r * std::cos(a), r * std::sin(a));
        }
        return s;
    };
    // Each entry becomes icon-NAME.png at 48 × 48. The lambdas capture pen, star and the colours
    // by reference, and that works because Make draws each icon before Icons returns.
    const QList<QPair<QString, TIcon>> icons = {
        {"home",
         [&](QPainter &p) {
             pen(p);
             p.setBrush(QColor(0xdf, 0xe9, 0xf6));
             p.drawPolygon(
                 QPolygonF({QPointF(6, 24), QPointF(24, 7), QPointF(42, 24), QPointF(37, 24),
                            QPointF(37, 41), QPointF(11, 41), QPointF(11, 24)}));
             p.setBrush(accent);
             p.drawRect(QRectF(20, 28, 8, 13));
         }},
        {"mail",
         [&](QPainter &p) {
             pen(p);
             p.setBrush(Qt::white);
             p.drawRect(QRectF(6, 12, 36, 25));
             p.drawPolyline(QPolygonF({QPointF(6, 12), QPointF(24, 27), QPointF(42, 12)}));
         }},
        {"phone",
         [&](QPainter &p) {
             pen(p);
             p.setBrush(QColor(0xdf, 0xe9, 0xf6));
             p.drawRoundedRect(QRectF(14, 5, 20, 38), 4, 4);
             p.setBrush(ink);
             p.drawRect(QRectF(18, 10, 12, 22));
             p.drawEllipse(QPointF(24, 37.5), 1.5, 1.5);
         }},
        {"star",
         [&](QPainter &p) {
             pen(p, warm.darker(130), 2);
             p.setBrush(warm);
             p.drawPolygon(star(QPointF(24, 26), 19, 8));
         }},
        {"heart",
         [&](QPainter &p) {
             pen(p, QColor(0xa8, 0x2a, 0x2a), 2);
             p.setBrush(QColor(0xd6, 0x45, 0x41));
             QPainterPath h;
             h.moveTo(24, 41);
             h.cubicTo(2, 26, 8, 6, 24, 15);
             h.cubicTo(40, 6, 46, 26, 24, 41);
             p.drawPath(h);
         }},
        {"camera",
         [&](QPainter &p) {
             pen(p);
             p.setBrush(QColor(0xdf, 0xe9, 0xf6));
             p.drawRoundedRect(QRectF(5, 14, 38, 26), 4, 4);
             p.drawRect(QRectF(16, 9, 14, 5));
             p.setBrush(accent);
             p.drawEllipse(QPointF(24, 27), 8, 8);
         }},
        {"calendar",
         [&](QPainter &p) {
             pen(p);
             p.setBrush(Qt::white);
             p.drawRect(QRectF(7, 10, 34, 31));
             // The header band is inset 1.5 pixels so it sits inside the 3-pixel outline drawn
             // above.
             p.fillRect(QRectF(8.5, 11.5, 31, 7), accent);
             p.drawLine(QPointF(15, 6), QPointF(15, 13));
             p.drawLine(QPointF(33, 6), QPointF(33, 13));
             // Three rows of four day squares, each 3 pixels, spaced 7 across and 6 down.
             for (int r = 0; r < 3; ++r)
                 for (int c = 0; c < 4; ++c)
                     p.fillRect(QRectF(12 + c * 7, 22 + r * 6, 3, 3), ink);
         }},
        {"clock",
         [&](QPainter &p) {
             pen(p);
             p.setBrush(Qt::white);
             p.drawEllipse(QPointF(24, 24), 18, 18);
             pen(p, accent);
             // Both hands are one polyline: a hand up to 12 o'clock and a shorter one down to the
             // right.
             p.drawPolyline(QPolygonF({QPointF(24, 12), QPointF(24, 24), QPointF(32, 29)}));
         }},
        {"cart",
         [&](QPainter &p) {
             pen(p);
             p.setBrush(Qt::NoBrush);
             // The cart body is one open polyline that ends back on the left side at (12, 15),
             // closing the basket top.
             p.drawPolyline(QPolygonF({QPointF(4, 8), QPointF(10, 8), QPointF(15, 32),
                                       QPointF(39, 32), QPointF(43, 15), QPointF(12, 15)}));
             p.setBrush(accent);
             p.drawEllipse(QPointF(18, 39), 3, 3);
             p.drawEllipse(QPointF(36, 39), 3, 3);
         }},
        {"search",
         [&](QPainter &p) {
             pen(p, ink, 4);
             p.setBrush(QColor(0xdf, 0xe9, 0xf6));
             p.drawEllipse(QPointF(20, 20), 12, 12);
             p.drawLine(QPointF(29, 29), QPointF(41, 41));
         }},
        {"user",
         [&](QPainter &p) {
             pen(p);
             p.setBrush(QColor(0xdf, 0xe9, 0xf6));
             p.drawEllipse(QPointF(24, 16), 8, 8);
             QPainterPath body;
             body.moveTo(8, 42);
             body.cubicTo(8, 26, 40, 26, 40, 42);
             body.closeSubpath();
             p.drawPath(body);
         }},
        {"gear",
         [&](QPainter &p) {
             pen(p, ink, 2);
             p.setBrush(QColor(0x9a, 0xa4, 0xb0));
             QPolygonF teeth;
             for (int i = 0; i < 32; ++i) {
                 // The angle step is π/16, giving 32 points. (i / 2) % 2 switches the radius every
                 // two points, so points alternate in pairs at 19 and 14; that gives 8 teeth.
                 const double a = i * M_PI / 16, r = (i / 2) % 2 ? 14 : 19;
                 teeth << QPointF(24 + r * std::cos(a), 24 + r * std::sin(a));
             }
             p.drawPolygon(teeth);
             p.setBrush(Qt::white);
             p.drawEllipse(QPointF(24, 24), 6, 6);
         }},
        {"info",
         [&](QPainter &p) {
             p.setPen(Qt::NoPen);
             p.setBrush(accent);
             p.drawEllipse(QPointF(24, 24), 19, 19);
             p.setBrush(Qt::white);
             p.drawEllipse(QPointF(24, 14), 3, 3);
             p.drawRoundedRect(QRectF(21, 20, 6, 17), 2, 2);
         }},
        {"question",
         [&](QPainter &p) {
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(0x3b, 0x8e, 0x5a));
             p.drawEllipse(QPointF(24, 24), 19, 19);
             p.setPen(Qt::white);
             p.setFont(Font(28, true));
             // The text rectangle is the whole icon, so the glyph is centred on the circle.
             p.drawText(QRectF(0, 0, 48, 48), Qt::AlignCenter, QStringLiteral("?"));
         }},
        {"warning",
         [&](QPainter &p) {
             pen(p, QColor(0x8a, 0x5a, 0x08), 2);
             p.setBrush(QColor(0xf7, 0xc9, 0x3b));
             p.drawPolygon(QPolygonF({QPointF(24, 5), QPointF(44, 41), QPointF(4, 41)}));
             p.setPen(Qt::NoPen);
             p.setBrush(ink);
             p.drawRoundedRect(QRectF(22, 16, 4, 14), 1.5, 1.5);
             p.drawEllipse(QPointF(24, 35), 2.2, 2.2);
         }},
        {"check",
         [&](QPainter &p) {
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(0x3b, 0x8e, 0x5a));
             p.drawEllipse(QPointF(24, 24), 19, 19);
             pen(p, Qt::white, 4);
             p.drawPolyline(QPolygonF({QPointF(14, 25), QPointF(21, 32), QPointF(34, 17)}));
         }},
        {"cross",
         [&](QPainter &p) {
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(0xd6, 0x45, 0x41));
             p.drawEllipse(QPointF(24, 24), 19, 19);
             pen(p, Qt::white, 4);
             p.drawLine(QPointF(16, 16), QPointF(32, 32));
             p.drawLine(QPointF(32, 16), QPointF(16, 32));
         }},
        {"plus",
         [&](QPainter &p) {
             p.setPen(Qt::NoPen);
             p.setBrush(accent);
             p.drawEllipse(QPointF(24, 24), 19, 19);
             pen(p, Qt::white, 4);
             p.drawLine(QPointF(24, 14), QPointF(24, 34));
             p.drawLine(QPointF(14, 24), QPointF(34, 24));
         }},
        {"music",
         [&](QPainter &p) {
             pen(p);
             p.setBrush(ink);
             p.drawEllipse(QPointF(14, 36), 5, 4);
             p.drawEllipse(QPointF(34, 32), 5, 4);
             p.setBrush(Qt::NoBrush);
             p.drawPolyline(
                 QPolygonF({QPointF(19, 36), QPointF(19, 10), QPointF(39, 6), QPointF(39, 32)}));
         }},
        {"book",
         [&](QPainter &p) {
             pen(p);
             p.setBrush(Qt::white);
             p.drawPolygon(
                 QPolygonF({QPointF(24, 12), QPointF(6, 8), QPointF(6, 38), QPointF(24, 42)}));
             p.drawPolygon(
                 QPolygonF({QPointF(24, 12), QPointF(42, 8), QPointF(42, 38), QPointF(24, 42)}));
         }},
        {"lightbulb",
         [&](QPainter &p) {
             pen(p, ink, 2.5);
             p.setBrush(QColor(0xff, 0xe0, 0x6b));
             QPainterPath bulb;
             bulb.moveTo(18, 32);
             bulb.cubicTo(6, 22, 12, 5, 24, 5);
             bulb.cubicTo(36, 5, 42, 22, 30, 32);
             bulb.closeSubpath();
             p.drawPath(bulb);
             p.setBrush(QColor(0x9a, 0xa4, 0xb0));
             p.drawRect(QRectF(18, 33, 12, 8));
         }},
        {"globe",
         [&](QPainter &p) {
             pen(p, accent, 2.5);
             p.setBrush(QColor(0xdf, 0xe9, 0xf6));
             p.drawEllipse(QPointF(24, 24), 18, 18);
             p.setBrush(Qt::NoBrush);
             p.drawEllipse(QPointF(24, 24), 8, 18);
             p.drawLine(QPointF(6, 24), QPointF(42, 24));
             p.drawLine(QPointF(24, 6), QPointF(24, 42));
         }},
        {"lock",
         [&](QPainter &p) {
             pen(p);
             p.setBrush(Qt::NoBrush);
             // Arc angles are in sixteenths of a degree: start 0 and span 180 × 16 draw the upper
             // half of the ellipse as the shackle. It ends at y = 18, and the two lines carry it
             // down into the body.
             p.drawArc(QRectF(14, 6, 20, 24), 0, 180 * 16);
             p.drawLine(QPointF(14, 18), QPointF(14, 22));
             p.drawLine(QPointF(34, 18), QPointF(34, 22));
             p.setBrush(warm);
             p.drawRoundedRect(QRectF(10, 21, 28, 21), 3, 3);
         }},
        {"key",
         [&](QPainter &p) {
             pen(p, QColor(0x8a, 0x5a, 0x08), 3.5);
             p.setBrush(QColor(0xf7, 0xc9, 0x3b));
             // The ring's right edge is at 15 + 9 = 24, where the shaft starts. The two short
             // lines are the teeth.
             p.drawEllipse(QPointF(15, 24), 9, 9);
             p.drawLine(QPointF(24, 24), QPointF(43, 24));
             p.drawLine(QPointF(37, 24), QPointF(37, 31));
             p.drawLine(QPointF(42, 24), QPointF(42, 30));
         }},
        {"pin",
         [&](QPainter &p) {
             pen(p, QColor(0xa8, 0x2a, 0x2a), 2);
             p.setBrush(QColor(0xd6, 0x45, 0x41));
             QPainterPath pin;
             pin.moveTo(24, 44);
             pin.cubicTo(8, 24, 10, 5, 24, 5);
             pin.cubicTo(38, 5, 40, 24, 24, 44);
             p.drawPath(pin);
             p.setBrush(Qt::white);
             p.drawEllipse(QPointF(24, 18), 5, 5);
         }},
        {"flag",
         [&](QPainter &p) {
             pen(p);
             p.drawLine(QPointF(10, 43), QPointF(10, 6));
             p.setBrush(QColor(0x3b, 0x8e, 0x5a));
             p.drawPolygon(QPolygonF({QPointF(10, 7), QPointF(40, 13), QPointF(10, 25)}));
         }},
        {"sun",
         [&](QPainter &p) {
             pen(p, warm, 3);
             // Eight rays 45° apart, each running from radius 13 to 20; the disc of radius 9 is
             // drawn after them.
             for (int i = 0; i < 8; ++i) {
                 const double a = i * M_PI / 4;
                 p.drawLine(QPointF(24 + 13 * std::cos(a), 24 + 13 * std::sin(a)),
                            QPointF(24 + 20 * std::cos(a), 24 + 20 * std::sin(a)));
             }
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(0xf7, 0xc9, 0x3b));
             p.drawEllipse(QPointF(24, 24), 9, 9);
         }},
        {"cloud",
         [&](QPainter &p) {
             pen(p, QColor(0x5d, 0x6d, 0x7e), 2);
             p.setBrush(QColor(0xee, 0xf3, 0xf8));
             QPainterPath parts[4];
             parts[0].addEllipse(QPointF(17, 28), 10, 9);
             parts[1].addEllipse(QPointF(27, 21), 12, 12);
             parts[2].addEllipse(QPointF(35, 29), 8, 8);
             parts[3].addRect(QRectF(17, 28, 18, 9));
             // Uniting the three circles and the rectangle gives one outline, so the stroke
             // follows only the outer edge and not the overlaps.
             QPainterPath c = parts[0];
             for (int i = 1; i < 4; ++i)
                 c = c.united(parts[i]);
             p.drawPath(c);
         }},
        {"printer",
         [&](QPainter &p) {
             pen(p);
             p.setBrush(Qt::white);
             p.drawRect(QRectF(14, 6, 20, 12));
             p.setBrush(QColor(0x9a, 0xa4, 0xb0));
             p.drawRoundedRect(QRectF(6, 17, 36, 16), 3, 3);
             p.setBrush(Qt::white);
             p.drawRect(QRectF(14, 27, 20, 15));
         }},
        {"chat",
         [&](QPainter &p) {
             pen(p);
             p.setBrush(QColor(0xdf, 0xe9, 0xf6));
             QPainterPath b;
             b.addRoundedRect(QRectF(5, 8, 38, 24), 8, 8);
             QPainterPath tail;
             tail.moveTo(14, 30);
             tail.lineTo(12, 42);
             tail.lineTo(24, 31);
             tail.closeSubpath();
             // The bubble and tail are united so the stroke does not cross the joint between them.
             p.drawPath(b.united(tail));
             p.setPen(Qt::NoPen);
             p.setBrush(accent);
             for (int i = 0; i < 3; ++i)
                 p.drawEllipse(QPointF(16 + i * 8, 20), 2.5, 2.5);
         }},
    };
    for (const auto &[name, draw] : icons)
        Make("icons", QStringLiteral("icon-%1").arg(name), 48, 48, draw);
}

// Arrows: 32 x 32, four directions in four designs.
void Arrows()
{
    const QStringList directions = {"right", "down", "left", "up"};
    // Four designs times four directions give 16 arrows, arrow-DIRECTION-DESIGN.
    for (int design = 0; design < 4; ++design)
        for (int d = 0; d < 4; ++d) {
            // Designs take palette entries 0, 2, 4 and 6.
            const QColor c = kPalette[design * 2 % kPalette.size()];
            Make(
                "arrows", QStringLiteral("arrow-%1-%2").arg(directions[d]).arg(design + 1), 32, 32,
                [&](QPainter &p) {
                    // Rotates about the tile centre (16, 16). Every shape is drawn pointing right,
                    // and because y grows downward, 90 × d degrees turns it clockwise: d = 1
                    // points down, 2 left and 3 up, matching the order of directions.
                    p.translate(16, 16);
                    p.rotate(90 * d);
                    p.translate(-16, -16);
                    if (design == 0) { // solid arrow
                        p.setPen(QPen(c.darker(140), 1));
                        p.setBrush(c);
                        p.drawPolygon(QPolygonF({QPointF(4, 12), QPointF(16, 12), QPointF(16, 5),
                                                 QPointF(28, 16), QPointF(16, 27), QPointF(16, 20),
                                                 QPointF(4, 20)}));
                    } else if (design == 1) { // round button
                        p.setPen(Qt::NoPen);
                        p.setBrush(c);
                        p.drawEllipse(QPointF(16, 16), 14, 14);
                        p.setPen(QPen(Qt::white, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                        p.drawPolyline(
                            QPolygonF({QPointF(13, 9), QPointF(20, 16), QPointF(13, 23)}));
                    } else if (design == 2) { // chevrons
                        p.setPen(QPen(c, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                        p.drawPolyline(QPolygonF({QPointF(7, 8), QPointF(15, 16), QPointF(7, 24)}));
                        p.drawPolyline(
                            QPolygonF({QPointF(17, 8), QPointF(25, 16), QPointF(17, 24)}));
                    } else { // triangle
                        p.setPen(
                            QPen(c.darker(140), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                        p.setBrush(c.lighter(120));
                        p.drawPolygon(QPolygonF({QPointF(8, 5), QPointF(27, 16), QPointF(8, 27)}));
                    }
                });
        }
}

} // namespace

int main(int argc, char **argv)
{
    // The offscreen platform must be set before QGuiApplication is constructed, so the tool runs
    // without a display. The application object is still needed for fonts and text drawing.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen-library-pictures RESOURCE_FOLDER\n");
        // A wrong argument count exits with 2, which is distinct from the 1 used for failed saves.
        return 2;
    }
    g_root = QString::fromLocal8Bit(argv[1]);
    // Each group draws and writes on its own; the order only sets the order in which files appear.
    Bars();
    Bullets();
    Buttons();
    Banners();
    Backgrounds();
    Icons();
    Arrows();
    std::printf("%d pictures written under %s\n", g_written, qPrintable(g_root));
    // Returns 1 if any picture failed to save, even though the others were written.
    return g_failed ? 1 : 0;
}
