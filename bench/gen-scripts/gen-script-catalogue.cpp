// gen-script-catalogue: writes the ready-to-use script catalogue (js.dat).
//
//   gen-script-catalogue SOURCE_FOLDER OUTPUT_FILE
//
// Each *.txt file of SOURCE_FOLDER is one script, taken in file name order:
//
//   jsname: Digital Clock          attributes of the entry, one "name: value" a line
//   jspaser: 0
//   picture: sun                   kinds 2 and 4: the default picture, drawn here
//   @@ script                      then sections, each to the next "@@" line
//   <span>...</span><script>...</script>
//
// Every entry also gets `previewdata`, the small picture the editing view shows for the element:
// a label with the script's name, drawn here. The output is committed; run this again (through
// scripts/gen-script-catalogue) after changing a script.

#include "gwCommonFunc.h"
#include "gwGifWriter.h"

#include <pugixml.hpp>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <cstdio>
#include <map>

namespace {

// Any kind outside 0 to 5, such as 9 or -1, falls back to the first colour, so an unexpected
// jspaser value still gets a label tab and the index never leaves the six-entry table.
QColor KindColour(int kind)
{
    static const QColor colours[]
        = {QColor(0x2f, 0x6d, 0xb5), QColor(0xc0, 0x4b, 0x2c), QColor(0x3b, 0x8e, 0x5a),
           QColor(0x6b, 0x4f, 0xa8), QColor(0xd9, 0x7a, 0x1e), QColor(0x1f, 0x8a, 0x8f)};
    return colours[kind >= 0 && kind < 6 ? kind : 0];
}

// The label shown in the editing view: 104 x 31, a coloured tab with "JS" and the name.
QImage Label(const QString &name, int kind)
{
    // RGB32 has no alpha channel, so the label handed to the GIF encoder is opaque; the fill is
    // the background that shows inside the border.
    QImage image(104, 31, QImage::Format_RGB32);
    image.fill(QColor(0xf6, 0xf7, 0xf9));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(QColor(0x9a, 0xa4, 0xb0));
    p.setBrush(Qt::NoBrush);
    // The half-pixel offset puts the 1 px antialiased pen on whole pixels, and 103 x 30 from 0.5
    // reaches 103.5 x 30.5, so the frame runs along the outer pixel row and column of the 104 x 31
    // image.
    p.drawRect(QRectF(0.5, 0.5, 103, 30));
    // The tab covers x 1 to 22 inside the frame; the name box starts at x 26, which leaves a
    // three-pixel gap between the tab and the text.
    p.fillRect(QRect(1, 1, 22, 29), KindColour(kind));
    QFont tag(QStringLiteral("Liberation Sans"));
    tag.setPixelSize(10);
    tag.setBold(true);
    p.setFont(tag);
    p.setPen(Qt::white);
    p.drawText(QRect(1, 1, 22, 29), Qt::AlignCenter, QStringLiteral("JS"));
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(10);
    p.setFont(font);
    p.setPen(QColor(0x22, 0x2a, 0x33));
    // TextWordWrap lets a long name take a second line inside the 76 x 27 box right of the tab,
    // vertically centred as a block.
    p.drawText(QRect(26, 2, 76, 27), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, name);
    return image;
}

// Opaque tile of the given size that each drawing below paints on.
QImage Canvas(int w, int h, const QColor &background)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(background);
    return image;
}

// A sun with rays on a sky-blue tile.
QImage Sun()
{
    // After translate everything is drawn around the tile centre (48, 48); twelve rays turned 30
    // degrees each make a full circle, and each ray runs from radius 28 to 42.
    QImage image = Canvas(96, 96, QColor(0xcf, 0xe6, 0xfa));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(48, 48);
    p.setPen(QPen(QColor(0xf0, 0x9a, 0x1a), 5, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 12; ++i) {
        p.drawLine(QPointF(0, 28), QPointF(0, 42));
        p.rotate(30);
    }
    // The gradient centre sits up and to the left of the disc centre, which puts the light spot
    // there; the disc of radius 23 is drawn after the rays and covers their inner ends at 28 only
    // partly.
    QRadialGradient disc(QPointF(-6, -6), 26);
    disc.setColorAt(0, QColor(0xff, 0xf1, 0x7a));
    disc.setColorAt(1, QColor(0xf7, 0xb5, 0x24));
    p.setPen(Qt::NoPen);
    p.setBrush(disc);
    p.drawEllipse(QPointF(0, 0), 23, 23);
    return image;
}

// A five-pointed star on a white tile.
QImage Star()
{
    QImage image = Canvas(80, 80, Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath star;
    // Ten vertices, 36 degrees apart, alternate outer radius 36 (even i) and inner 15 (odd i),
    // starting at -90 degrees; i = 0 gives (40, 6), the top point, and the lowest outer points
    // reach y of about 71, inside the 6 to 76 gradient.
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 ? 15 : 36;
        const double a = -M_PI / 2 + i * M_PI / 5;
        const QPointF point(40 + r * std::cos(a), 42 + r * std::sin(a));
        // Only the first vertex starts the path; every later one adds an edge, and closeSubpath
        // joins the last back to the top.
        i ? star.lineTo(point) : star.moveTo(point);
    }
    star.closeSubpath();
    QLinearGradient fill(0, 6, 0, 76);
    fill.setColorAt(0, QColor(0xff, 0xd9, 0x4a));
    fill.setColorAt(1, QColor(0xe0, 0x7b, 0x12));
    p.setBrush(fill);
    p.setPen(QPen(QColor(0xa8, 0x55, 0x0c), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(star);
    return image;
}

// A shaded ball on a white tile.
QImage Ball()
{
    QImage image = Canvas(64, 64, Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient centre (24, 22) is up-left of the ball centre (32, 32), so the light stop lands
    // on that side and the dark stop on the far rim.
    QRadialGradient shade(QPointF(24, 22), 34);
    shade.setColorAt(0, QColor(0xff, 0xa8, 0x9a));
    shade.setColorAt(0.6, QColor(0xd8, 0x3a, 0x2c));
    shade.setColorAt(1, QColor(0x8c, 0x1c, 0x14));
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    p.drawEllipse(QPointF(32, 32), 28, 28);
    return image;
}

// A flower of six petals on a pale green tile.
QImage Flower()
{
    QImage image = Canvas(80, 80, QColor(0xe8, 0xf5, 0xe4));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(40, 40);
    p.setPen(QPen(QColor(0xb0, 0x3a, 0x74), 1.5));
    p.setBrush(QColor(0xf2, 0x8c, 0xbf));
    // Each petal is an ellipse from y -34 to -4 above the centre; six turns of 60 degrees fill the
    // circle, and the centre disc of radius 10, drawn last, hides the petals' inner ends.
    for (int i = 0; i < 6; ++i) {
        p.drawEllipse(QRectF(-9, -34, 18, 30));
        p.rotate(60);
    }
    p.setBrush(QColor(0xf7, 0xc9, 0x3b));
    p.setPen(QPen(QColor(0xb8, 0x86, 0x12), 1.5));
    p.drawEllipse(QPointF(0, 0), 10, 10);
    return image;
}

// A landscape "photo" with a frame: sky, sun, hills and a lake.
QImage Landscape()
{
    // Layers go back to front: sky, sun, hills closed along the bottom edge, the lake over the
    // hills, and the frame last so nothing covers it.
    QImage image = Canvas(120, 80, Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 50);
    sky.setColorAt(0, QColor(0x5d, 0x9c, 0xe0));
    sky.setColorAt(1, QColor(0xc9, 0xe3, 0xf7));
    p.fillRect(QRect(0, 0, 120, 80), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xff, 0xe0, 0x6b));
    p.drawEllipse(QPointF(90, 18), 9, 9);
    QPainterPath far;
    far.moveTo(0, 52);
    far.cubicTo(30, 28, 55, 40, 70, 44);
    far.cubicTo(90, 30, 110, 36, 120, 42);
    far.lineTo(120, 80);
    far.lineTo(0, 80);
    p.setBrush(QColor(0x5f, 0x9e, 0x5a));
    p.drawPath(far);
    p.setBrush(QColor(0x3d, 0x7d, 0xb8));
    p.drawEllipse(QRectF(20, 58, 60, 14));
    p.setPen(QPen(QColor(0x55, 0x55, 0x55), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(1, 1, 118, 78));
    return image;
}

// A name missing from the table, for example when the entry has no picture line, yields a null
// QImage, and main treats that as an error for kinds 2 and 4.
QImage Picture(const QString &name)
{
    static const std::map<QString, QImage (*)()> drawings
        = {{QStringLiteral("sun"), Sun},
           {QStringLiteral("star"), Star},
           {QStringLiteral("ball"), Ball},
           {QStringLiteral("flower"), Flower},
           {QStringLiteral("landscape"), Landscape}};
    const auto found = drawings.find(name);
    return found == drawings.end() ? QImage() : found->second();
}

// attributes keeps file order and becomes the XML attribute order; picture is held apart because
// only its drawing is written, while kind and name are copies of jspaser and jsname that also stay
// in attributes.
struct TEntry
{
    QList<QPair<QString, QString>> attributes;
    QString picture;
    int kind = 0;
    QString name;
};

// Header lines "key: value" come first; from the first "@@ " line on, every line belongs to the
// current section until the next "@@ " line. Returns false when the file cannot be opened, when a
// header line has no colon or starts with one, or when no jsname is given.
bool ReadEntry(const QString &path, TEntry &entry)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    QString section, body;
    // Nothing is stored before the first section; otherwise trailing newlines are dropped, so a
    // body "a\n\n" is stored as "a".
    auto close = [&] {
        if (section.isEmpty())
            return;
        while (body.endsWith(QLatin1Char('\n')))
            body.chop(1);
        entry.attributes.append({section, body});
        body.clear();
    };
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1String("@@ "))) {
            close();
            // "@@ script" opens a section named script; a bare "@@ " leaves section empty, so the
            // lines after it are read as headers again.
            section = line.mid(3).trimmed();
            continue;
        }
        // Inside a section, blank lines and lines with colons are kept verbatim as body text.
        if (!section.isEmpty()) {
            body += line + QLatin1Char('\n');
            continue;
        }
        if (line.trimmed().isEmpty())
            continue;
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        // indexOf returns -1 when there is no colon; 0 means the key would be empty.
        if (colon <= 0)
            return false;
        const QString key = line.left(colon).trimmed();
        const QString value = line.mid(colon + 1).trimmed();
        if (key == QLatin1String("picture"))
            entry.picture = value;
        else
            entry.attributes.append({key, value});
        // A value that is not a number gives kind 0.
        if (key == QLatin1String("jspaser"))
            entry.kind = value.toInt();
        if (key == QLatin1String("jsname"))
            entry.name = value;
    }
    // Stores the last section, which no "@@ " line follows.
    close();
    return !entry.name.isEmpty();
}

} // namespace

int main(int argc, char **argv)
{
    // The offscreen platform must be set before QGuiApplication is built, so no display is needed;
    // the application object itself is what lets QPainter draw text with fonts.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: gen-script-catalogue SOURCE_FOLDER OUTPUT_FILE\n");
        return 2;
    }
    const QDir sources(QString::fromLocal8Bit(argv[1]));
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("javascripts");
    int count = 0;
    // QDir::Name sorts entries by file name; an empty folder produces a bare javascripts element.
    for (const QString &name :
         sources.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name)) {
        TEntry entry;
        // The first bad entry ends the run with exit code 1 before anything is written.
        if (!ReadEntry(sources.filePath(name), entry)) {
            std::fprintf(stderr, "%s: cannot read the entry\n", qPrintable(name));
            return 1;
        }
        if (entry.kind == 2 || entry.kind == 4) {
            const QImage picture = Picture(entry.picture);
            if (picture.isNull()) {
                std::fprintf(stderr, "%s: no drawing named \"%s\"\n", qPrintable(name),
                             qPrintable(entry.picture));
                return 1;
            }
            // The drawing goes in GIF form as Base64 text, placed after the file's own attributes.
            entry.attributes.append(
                {QStringLiteral("paramdata"), BytesToBase64Text(EncodeGif(picture))});
        }
        // previewdata is appended last, so it is the final attribute of every script element.
        entry.attributes.append({QStringLiteral("previewdata"),
                                 BytesToBase64Text(EncodeGif(Label(entry.name, entry.kind)))});
        pugi::xml_node script = root.append_child("script");
        for (const auto &[key, value] : entry.attributes)
            script.append_attribute(key.toUtf8().constData()) = value.toUtf8().constData();
        ++count;
    }
    // encodeName gives the file name in the local 8-bit form that save_file takes.
    const QByteArray out = QFile::encodeName(QString::fromLocal8Bit(argv[2]));
    // Two-space indentation, written as UTF-8.
    if (!doc.save_file(out.constData(), "  ", pugi::format_indent, pugi::encoding_utf8)) {
        std::fprintf(stderr, "cannot write %s\n", out.constData());
        return 1;
    }
    std::printf("%d scripts written to %s\n", count, out.constData());
    return 0;
}
