// gen-navbar-styles: writes the navigation bar style library (all.nav).
//
//   gen-navbar-styles OUTPUT_FILE
//
// Every style is a colour in one of the button families below, offered in three looks. Each
// look is a pair of GIF pictures (normal and mouse-over, transparent outside the button) kept
// as Base64 in the library; the style's preview sheet shows the looks side by side, drawn with
// the bar renderer itself so the sheet shows what the bar will show. The output is committed;
// run this again (through scripts/gen-navbar-styles) after changing a drawing.

#include "cwNavBar.h"
#include "gwCommonFunc.h"
#include "gwGifWriter.h"
#include "gwRenderColor.h"

#include <pugixml.hpp>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

// Every look picture is 110 × 28. The preview sheet layout and the mask coordinates are derived
// from these sizes.
constexpr int kWidth = 110;
constexpr int kHeight = 28;
// Three looks per style; their ids end in a, b and c.
constexpr int kLooks = 3;
// Passed as options.key to EncodeGif for every look picture. The preview sheet is encoded without
// these options.
constexpr QRgb kKey = 0xffff00ff;

// Draws one look: the rectangle to fill, the style's colour, mouse-over or not, the look number.
using TDrawing = std::function<void(QPainter &, const QRectF &, const QColor &, bool, int)>;

// One button family. Each named colour becomes one Style element with kLooks items, all drawn by
// draw.
struct TFamily
{
    const char *category;
    const char *id; // start of the look ids
    bool sideBySide; // tabs make side-by-side bars
    bool lightCaption; // captions drawn white on the preview sheet
    TDrawing draw;
    QList<QPair<const char *, QColor>> colours;
};

// Channel-wise linear mix. Alpha is not interpolated, so the result is opaque.
QColor Mix(const QColor &a, const QColor &b, double t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

// t is the fraction of the way toward white, unlike QColor::lighter, which takes a percentage
// factor.
QColor Lighter(const QColor &c, double t)
{
    return Mix(c, Qt::white, t);
}
// t is the fraction of the way toward black.
QColor Darker(const QColor &c, double t)
{
    return Mix(c, Qt::black, t);
}

QPainterPath Rounded(const QRectF &r, double radius)
{
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

// Look 0 is plain fill. Look 1 adds a 5-pixel stripe at the left, and look 2 adds a 3-pixel bar
// along the bottom. On mouse-over the fill lightens and the stripe or bar turns pale instead of
// dark.
void Flat(QPainter &p, const QRectF &r, const QColor &c, bool over, int look)
{
    const QColor fill = over ? Lighter(c, 0.18) : c;
    p.fillRect(r, fill);
    if (look == 1)
        p.fillRect(QRectF(r.left(), r.top(), 5, r.height()),
                   over ? Lighter(c, 0.7) : Darker(c, 0.3));
    if (look == 2)
        p.fillRect(QRectF(r.left(), r.bottom() - 3, r.width(), 3),
                   over ? Lighter(c, 0.7) : Darker(c, 0.3));
}

void RoundedButton(QPainter &p, const QRectF &r, const QColor &c, bool over, int look)
{
    // Radius 6 for look 0. Look 1 uses half the height (14 for 28), which makes a pill. Look 2
    // uses 10 with a vertical gradient.
    const double radius = look == 0 ? 6 : look == 1 ? r.height() / 2 : 10;
    // The half-pixel inset keeps the 1-pixel outline inside the image and on pixel centres.
    const QRectF inner = r.adjusted(0.5, 0.5, -0.5, -0.5);
    if (look == 2) {
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, over ? Lighter(c, 0.45) : Lighter(c, 0.25));
        g.setColorAt(1, over ? c : Darker(c, 0.15));
        p.setBrush(g);
    } else {
        p.setBrush(over ? Lighter(c, 0.2) : c);
    }
    p.setPen(QPen(Darker(c, 0.25), 1));
    p.drawPath(Rounded(inner, radius));
}

void Glossy(QPainter &p, const QRectF &r, const QColor &c, bool over, int look)
{
    const double radius = look == 0 ? 5 : look == 1 ? r.height() / 2 : 1.5;
    const QRectF inner = r.adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    const QColor base = over ? Lighter(c, 0.2) : c;
    // The stops at 0.5 and 0.51 make an almost hard step from the base colour to a darker shade in
    // the middle.
    g.setColorAt(0, Lighter(base, 0.35));
    g.setColorAt(0.5, base);
    g.setColorAt(0.51, Darker(base, 0.12));
    g.setColorAt(1, Lighter(base, 0.1));
    p.setBrush(g);
    p.setPen(QPen(Darker(c, 0.35), 1));
    p.drawPath(Rounded(inner, radius));
    // The shine across the upper half.
    QLinearGradient shine(r.topLeft(), QPointF(r.left(), r.center().y()));
    shine.setColorAt(0, QColor(255, 255, 255, 150));
    shine.setColorAt(1, QColor(255, 255, 255, 20));
    p.setPen(Qt::NoPen);
    p.setBrush(shine);
    // The shine is inset 3 pixels at the sides and 2 at the top, and it is r.height() / 2 − 2 = 12
    // pixels tall. Its radius is 2 less than the button's, but never below 1.
    p.drawPath(Rounded(QRectF(r.left() + 3, r.top() + 2, r.width() - 6, r.height() / 2 - 2),
                       std::max(1.0, radius - 2)));
}

void Tab(QPainter &p, const QRectF &r, const QColor &c, bool over, int look)
{
    QPainterPath path;
    // The top starts 2.5 pixels down the image. The bottom edge is closed by closeSubpath below,
    // from (x1, y1) back to (x0, y1).
    const double x0 = r.left() + 0.5, x1 = r.right() - 0.5, y0 = r.top() + 2.5, y1 = r.bottom();
    if (look == 0) { // rounded top corners
        path.moveTo(x0, y1);
        path.lineTo(x0, y0 + 8);
        path.quadTo(x0, y0, x0 + 8, y0);
        path.lineTo(x1 - 8, y0);
        path.quadTo(x1, y0, x1, y0 + 8);
        path.lineTo(x1, y1);
    } else if (look == 1) { // slanted sides
        path.moveTo(x0, y1);
        path.lineTo(x0 + 12, y0);
        path.lineTo(x1 - 12, y0);
        path.lineTo(x1, y1);
    } else { // folder tab: a raised left part
        // The left 40 pixels rise to full height, then slope down 5 pixels over 8, and the rest of
        // the tab stays lower.
        path.moveTo(x0, y1);
        path.lineTo(x0, y0);
        path.lineTo(x0 + 40, y0);
        path.lineTo(x0 + 48, y0 + 5);
        path.lineTo(x1, y0 + 5);
        path.lineTo(x1, y1);
    }
    path.closeSubpath();
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, over ? Lighter(c, 0.5) : Lighter(c, 0.2));
    g.setColorAt(1, over ? Lighter(c, 0.15) : c);
    p.setBrush(g);
    p.setPen(QPen(Darker(c, 0.3), 1));
    p.drawPath(path);
}

void Outlined(QPainter &p, const QRectF &r, const QColor &c, bool over, int look)
{
    // Inset by 1 so the 2-pixel pen stays inside the image.
    const QRectF inner = r.adjusted(1, 1, -1, -1);
    const double radius = look == 1 ? 8 : 0;
    p.setBrush(over ? Lighter(c, 0.82) : QColor(Qt::white));
    p.setPen(QPen(c, 2));
    p.drawPath(Rounded(inner, radius));
    if (look == 2) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(c, 1));
        p.drawRect(r.adjusted(4.5, 4.5, -4.5, -4.5));
    }
}

void Raised(QPainter &p, const QRectF &r, const QColor &c, bool over, int look)
{
    // Bevel width in pixels: 2, 4 or 3 for looks 0, 1 and 2. Each pass of the loop below draws one
    // 1-pixel ring further inside.
    const int bevel = look == 0 ? 2 : look == 1 ? 4 : 3;
    p.fillRect(r, c);
    const QColor light = Lighter(c, 0.55), dark = Darker(c, 0.45);
    // Mouse-over shows the button pressed: the light and dark edges change places.
    const QColor topLeft = over ? dark : light, bottomRight = over ? light : dark;
    for (int i = 0; i < bevel; ++i) {
        const QRectF e = r.adjusted(i, i, -i, -i);
        p.fillRect(QRectF(e.left(), e.top(), e.width(), 1), topLeft);
        p.fillRect(QRectF(e.left(), e.top(), 1, e.height()), topLeft);
        // A QRectF's bottom is top + height, so the last row inside the ring is bottom − 1; the
        // same applies to the right column.
        p.fillRect(QRectF(e.left(), e.bottom() - 1, e.width(), 1), bottomRight);
        p.fillRect(QRectF(e.right() - 1, e.top(), 1, e.height()), bottomRight);
    }
    if (look == 2) { // a groove inside the bevel
        p.setPen(QPen(Darker(c, 0.2), 1));
        p.setBrush(Qt::NoBrush);
        // The asymmetric half-pixel insets put the 1-pixel groove on pixel centres just inside the
        // bevel.
        p.drawRect(r.adjusted(bevel + 2.5, bevel + 2.5, -bevel - 3.5, -bevel - 3.5));
    }
}

// Six families with 29 colours in all (five each, and four for Raised). Each colour gives one
// Style in the output, in this order.
QList<TFamily> Families()
{
    const QColor blue(0x2f, 0x6d, 0xb5), green(0x3b, 0x8e, 0x5a), red(0xc0, 0x39, 0x2b),
        orange(0xd9, 0x77, 0x1e), purple(0x6b, 0x4f, 0xa8), teal(0x1f, 0x8a, 0x8f),
        grey(0x5d, 0x6d, 0x7e), gold(0xb8, 0x8a, 0x1a), pink(0xc2, 0x41, 0x7a),
        navy(0x23, 0x36, 0x4d), black(0x2b, 0x2b, 0x2b), sky(0x3a, 0x9a, 0xd9);
    return {
        {"Flat",
         "flat",
         false,
         true,
         Flat,
         {{"Flat Blue", blue},
          {"Flat Green", green},
          {"Flat Charcoal", black},
          {"Flat Orange", orange},
          {"Flat Purple", purple}}},
        {"Rounded",
         "round",
         false,
         true,
         RoundedButton,
         {{"Rounded Sky", sky},
          {"Rounded Teal", teal},
          {"Rounded Rose", pink},
          {"Rounded Slate", grey},
          {"Rounded Red", red}}},
        {"Glossy",
         "gloss",
         false,
         true,
         Glossy,
         {{"Glossy Blue", blue},
          {"Glossy Green", green},
          {"Glossy Black", black},
          {"Glossy Red", red},
          {"Glossy Gold", gold}}},
        {"Tabs",
         "tab",
         true,
         true,
         Tab,
         {{"Tabs Blue", blue},
          {"Tabs Green", green},
          {"Tabs Orange", orange},
          {"Tabs Navy", navy},
          {"Tabs Purple", purple}}},
        {"Outlined",
         "outline",
         false,
         false,
         Outlined,
         {{"Outlined Blue", blue},
          {"Outlined Green", green},
          {"Outlined Red", red},
          {"Outlined Grey", grey},
          {"Outlined Purple", purple}}},
        {"Raised",
         "raised",
         false,
         true,
         Raised,
         {{"Raised Grey", grey},
          {"Raised Navy", navy},
          {"Raised Teal", teal},
          {"Raised Brown", QColor(0x8a, 0x5a, 0x2b)}}},
    };
}

// Draws one look onto a fresh transparent image, passing the whole 110 × 28 rectangle to the
// family's drawing.
QImage Look(const TFamily &family, const QColor &colour, bool over, int look)
{
    QImage image(kWidth, kHeight, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    family.draw(p, QRectF(0, 0, kWidth, kHeight), colour, over, look);
    return image;
}

QByteArray Gif(const QImage &image)
{
    TGifOptions options;
    options.key = kKey;
    return EncodeGif(image, options);
}

// True only if the file opened and every byte was written.
bool WriteFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen-navbar-styles OUTPUT_FILE\n");
        return 2;
    }
    // TNavBar loads its pictures from files, so each look's GIFs are written here first;
    // QTemporaryDir removes the folder when it goes out of scope.
    QTemporaryDir temp;
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("NavBar");
    int styles = 0;
    for (const TFamily &family : Families()) {
        pugi::xml_node category = root.append_child("Category");
        category.append_attribute("name") = family.category;
        int number = 0;
        for (const auto &[name, colour] : family.colours) {
            ++number;
            pugi::xml_node style = category.append_child("Style");
            style.append_attribute("name") = name;
            // Only families marked sideBySide (Tabs) get this attribute.
            if (family.sideBySide)
                style.append_attribute("style") = "false";
            // The sheet: the looks side by side, 10 pixels apart, each with a caption.
            const int sheetWidth = 10 + kLooks * (kWidth + 10);
            QImage sheet(sheetWidth, kHeight + 20, QImage::Format_RGB32);
            sheet.fill(Qt::white);
            QPainter painter(&sheet);
            QList<pugi::xml_node> items;
            for (int look = 0; look < kLooks; ++look) {
                // The id is the family prefix, the colour's number from 1 and a letter per look;
                // for example, "flat", colour 2, look 1 gives "flat2b".
                const QString id = QStringLiteral("%1%2%3")
                                       .arg(QLatin1String(family.id))
                                       .arg(number)
                                       .arg(QChar('a' + look));
                // Each look is encoded once. The same bytes are written to the temporary file for
                // the bar and stored as Base64 in the item, so the sheet and the library share one
                // picture.
                const QByteArray normal = Gif(Look(family, colour, false, look));
                const QByteArray over = Gif(Look(family, colour, true, look));
                const QString normalPath = temp.filePath(id + QStringLiteral("in.gif"));
                const QString overPath = temp.filePath(id + QStringLiteral("over.gif"));
                if (!WriteFile(normalPath, normal) || !WriteFile(overPath, over)) {
                    std::fprintf(stderr, "cannot write into %s\n", qPrintable(temp.path()));
                    return 1;
                }
                // A one-button bar with the caption Home, using the two GIFs just written, draws
                // this look onto the sheet.
                TNavBar bar;
                bar.SetNormalPicture(normalPath);
                bar.SetMouseOverPicture(overPath);
                // Captions are white except in families with lightCaption unset (Outlined), where
                // they take the style colour.
                const QRgb caption = family.lightCaption ? qRgb(255, 255, 255) : colour.rgb();
                bar.SetFont(QStringLiteral("Liberation Sans"), 9, RgbToColorRef(caption), 1);
                bar.Add({QStringLiteral("Home"), QString(), QString(), 0, 0});
                const int left = 10 + look * (kWidth + 10);
                bar.DrawButton(painter, left, 0, 0, 10);

                pugi::xml_node item = style.append_child("Item");
                item.append_attribute("id") = id.toUtf8().constData();
                // The mask records where this look sits on the sheet: from left = 10 + look × 120
                // and top 10, spanning one look's width and height.
                item.append_attribute("maskleft") = left;
                item.append_attribute("masktop") = 10;
                item.append_attribute("maskright") = left + kWidth;
                item.append_attribute("maskbottom") = 10 + kHeight;
                item.append_child("inActive").text()
                    = BytesToBase64Text(normal).toUtf8().constData();
                item.append_child("MouseOver").text()
                    = BytesToBase64Text(over).toUtf8().constData();
                items.append(item);
            }
            painter.end();
            // Prepended so the preview comes before the items within the Style element, once all
            // looks have been drawn and the painter has ended.
            pugi::xml_node preview = style.prepend_child("PreviewData");
            preview.append_child(pugi::node_pcdata)
                .set_value(BytesToBase64Text(EncodeGif(sheet)).toUtf8().constData());
            ++styles;
        }
    }
    // encodeName converts the path into the local file-name encoding for pugixml.
    const QByteArray out = QFile::encodeName(QString::fromLocal8Bit(argv[1]));
    // Creates the output file's folder if it is missing.
    QDir().mkpath(QFileInfo(QString::fromLocal8Bit(argv[1])).absolutePath());
    // Saved as UTF-8 with two-space indentation. A failed save exits with 1, and nothing is
    // reported as written.
    if (!doc.save_file(out.constData(), "  ", pugi::format_indent, pugi::encoding_utf8)) {
        std::fprintf(stderr, "cannot write %s\n", out.constData());
        return 1;
    }
    std::printf("%d styles written to %s\n", styles, out.constData());
    return 0;
}
