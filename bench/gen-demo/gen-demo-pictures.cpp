// gen-demo-pictures: draws the pictures of the demo site (examples/demo/demo.files).
//
//   gen-demo-pictures FOLDER
//
// Everything is drawn here from shapes and gradients, so the demo carries only our own work.
// The output is committed; run this again only to change the pictures.

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <cstdio>

namespace {

// A quill: a curved vane with a shaft, on a round badge.
QImage logo()
{
    // The logo is 200 by 80 with alpha and starts fully transparent, so everything outside the
    // badge and the ink strokes stays see-through in the saved PNG.
    QImage image(200, 80, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient's radius of 38 is slightly larger than the drawn circle's 36, so the circle's
    // rim reaches only about 95% of the way to the darker outer colour.
    QRadialGradient badge(QPointF(40, 40), 38);
    badge.setColorAt(0, QColor(0x4f, 0x9d, 0xde));
    badge.setColorAt(1, QColor(0x1d, 0x4f, 0x91));
    p.setBrush(badge);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(40, 40), 36, 36);

    // Two cubic curves run from the base at (24,64) to the tip at (62,10) and back, bowing to
    // opposite sides to close a leaf shape. The pen is still NoPen from the badge, so the vane is
    // filled with no outline.
    QPainterPath vane;
    vane.moveTo(24, 64);
    vane.cubicTo(30, 40, 44, 18, 62, 10);
    vane.cubicTo(58, 30, 46, 50, 24, 64);
    p.setBrush(QColor(0xf4, 0xf1, 0xe6));
    p.drawPath(vane);
    // The shaft is drawn after the vane, so it lies across it.
    p.setPen(QPen(QColor(0x8a, 0x5a, 0x2b), 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(20, 70), QPointF(50, 28));

    // Three strokes of "ink" to the right of the badge.
    const QColor ink[]
        = {QColor(0x1d, 0x4f, 0x91), QColor(0x3b, 0x8e, 0x5a), QColor(0xd9, 0x7a, 0x1e)};
    // The strokes' baselines are y = 24, 40 and 56. Each runs from x = 88 to 192 in steps of 4,
    // swinging 4 px up and down, with the phase shifted per stroke. The brush is cleared first: it
    // still holds the vane colour and would fill these open paths.
    for (int i = 0; i < 3; ++i) {
        QPainterPath wave;
        const double y = 24 + i * 16;
        wave.moveTo(88, y);
        for (int x = 88; x <= 192; x += 4)
            wave.lineTo(x, y + 4 * std::sin((x + i * 20) / 9.0));
        p.setPen(QPen(ink[i], 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(wave);
    }
    return image;
}

// A landscape: sky, sun, two rows of hills and a scatter of flowers.
QImage landscape(QColor skyTop, QColor skyBottom, QColor sun, QColor hillBack, QColor hillFront,
                 int seed)
{
    QImage image(320, 220, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 150);
    sky.setColorAt(0, skyTop);
    sky.setColorAt(1, skyBottom);
    // The gradient spans only y 0 to 150, so the part below is padded with skyBottom.
    p.fillRect(image.rect(), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(sun);
    // The sun moves with the seed: seeds 0, 1 and 2 put it at x = 70, 130 and 190.
    p.drawEllipse(QPointF(70 + seed * 60, 60), 26, 26);

    // Each row of hills is a closed shape that runs from the bottom-left corner, along a sine
    // curve sampled every 8 px, to the bottom-right corner. The peaks rise up to `amplitude` above
    // `base`.
    auto hills = [&](double base, double amplitude, double phase, QColor colour) {
        QPainterPath path;
        path.moveTo(0, 220);
        for (int x = 0; x <= 320; x += 8)
            path.lineTo(x, base - amplitude * std::sin(x / 55.0 + phase));
        path.lineTo(320, 220);
        path.closeSubpath();
        p.setBrush(colour);
        p.drawPath(path);
    };
    // The back row is drawn first so the front row covers its lower part.
    hills(140, 22, seed * 1.3, hillBack);
    hills(175, 14, seed * 2.1 + 1.0, hillFront);

    const QColor petals[] = {QColor(0xe8, 0x3f, 0x6f), QColor(0xff, 0xd2, 0x3f),
                             QColor(0xff, 0xff, 0xff), QColor(0x9b, 0x5d, 0xe5)};
    // A linear congruential generator seeded from `seed` places the same flowers on every run, so
    // regenerated pictures match the committed ones. `next` takes the bits from 16 upwards, modulo
    // `range`.
    unsigned state = 12345u + unsigned(seed) * 977u;
    auto next = [&state](unsigned range) {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % range;
    };
    // The 40 flowers fall at x 0 to 319 and y 180 to 217. Each is a coloured disc with a smaller
    // brown centre drawn on top.
    for (int i = 0; i < 40; ++i) {
        const QPointF at(next(320), 180 + next(38));
        p.setBrush(petals[next(4)]);
        p.drawEllipse(at, 3.5, 3.5);
        p.setBrush(QColor(0x6b, 0x3e, 0x12));
        p.drawEllipse(at, 1.2, 1.2);
    }
    return image;
}

// A soft paper texture tile for page backgrounds.
QImage paperTile()
{
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(QColor(0xfb, 0xf8, 0xef));
    QPainter p(&image);
    p.setPen(QColor(0xf1, 0xea, 0xd8));
    // The 45° lines are spaced 8 px apart, which divides the tile's 64 px. Starting at −64 covers
    // the lower-left corner, so the stripes continue across the edges of repeated tiles.
    for (int i = -64; i < 64; i += 8)
        p.drawLine(i, 0, i + 64, 64);
    return image;
}

// Navigation button backgrounds: normal and mouse-over.
QImage button(QColor top, QColor bottom)
{
    QImage image(120, 28, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 28);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setBrush(g);
    p.setPen(QPen(bottom.darker(130), 1));
    // The half-pixel offset puts the 1 px border on pixel centres so it stays sharp inside the 120
    // by 28 image.
    p.drawRoundedRect(QRectF(0.5, 0.5, 119, 27), 8, 8);
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: gen-demo-pictures FOLDER\n", stderr);
        return 64;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "gen-demo-pictures: cannot create %s\n", argv[1]);
        return 3;
    }
    const struct
    {
        const char *name;
        QImage image;
    } pictures[] = {
        {"logo.png", logo()},
        {"garden1.jpg",
         landscape(QColor(0x5b, 0xa6, 0xe8), QColor(0xd6, 0xee, 0xff), QColor(0xff, 0xe0, 0x5c),
                   QColor(0x6c, 0xb3, 0x5e), QColor(0x3f, 0x8a, 0x3c), 0)},
        {"garden2.jpg",
         landscape(QColor(0x3b, 0x2a, 0x6e), QColor(0xf7, 0x9d, 0x5c), QColor(0xff, 0x7b, 0x3b),
                   QColor(0x5d, 0x6e, 0x4a), QColor(0x2f, 0x4a, 0x2c), 1)},
        {"garden3.jpg",
         landscape(QColor(0x8e, 0xc9, 0xf2), QColor(0xf2, 0xf7, 0xe1), QColor(0xff, 0xf4, 0xb0),
                   QColor(0x9c, 0xc4, 0x5a), QColor(0x58, 0x94, 0x36), 2)},
        {"paper.png", paperTile()},
        {"button.png", button(QColor(0x6f, 0xb1, 0xe8), QColor(0x2c, 0x6a, 0xb0))},
        {"buttonover.png", button(QColor(0xf5, 0xbf, 0x5a), QColor(0xd9, 0x7a, 0x1e))},
    };
    for (const auto &picture : pictures) {
        const QString path = folder + QLatin1Char('/') + QLatin1String(picture.name);
        // With a null format, the format is chosen from the name's suffix (PNG or JPEG) at quality
        // 88. The first failure stops the run, and any files already written stay.
        if (!picture.image.save(path, nullptr, 88)) {
            std::fprintf(stderr, "gen-demo-pictures: cannot write %s\n", qPrintable(path));
            return 3;
        }
    }
    return 0;
}
