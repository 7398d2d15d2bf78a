#include "cwWebShape.h"

#include "cwGradientFill.h"
#include "gwGifWriter.h"
#include "gwPictureIO.h"
#include "gwPictureLimits.h"

#include <QFileInfo>
#include <QPainter>

#include <algorithm>
#include <vector>

namespace {

// Which pixels of a width x height bitmap lie in the shape's region (pixel centres inside the
// rounded rectangle with r x r corner ellipses, or the inscribed ellipse). Each row's inside
// is one run, so only the pixels at its two ends are tested; those between are inside.
std::vector<uchar> regionMask(int shapetype, int W, int H, int radius)
{
    std::vector<uchar> mask(size_t(W) * size_t(H), 0);
    const double rx = std::min(radius, W) / 2.0, ry = std::min(radius, H) / 2.0;
    auto in = [&](int x, int y) {
        const double px = x + 0.5, py = y + 0.5;
        if (shapetype == 2) {
            const double u = (px - W / 2.0) / (W / 2.0), v = (py - H / 2.0) / (H / 2.0);
            return u * u + v * v <= 1.0;
        }
        if (rx > 0 && ry > 0) {
            const double cx = px < rx ? rx : (px > W - rx ? W - rx : px);
            const double cy = py < ry ? ry : (py > H - ry ? H - ry : py);
            const double u = (px - cx) / rx, v = (py - cy) / ry;
            return u * u + v * v <= 1.0;
        }
        return true;
    };
    for (int y = 0; y < H; ++y) {
        int left = 0, right = W - 1;
        while (left <= right && !in(left, y))
            ++left;
        while (right > left && !in(right, y))
            --right;
        if (left <= right)
            std::fill_n(mask.begin() + ptrdiff_t(size_t(y) * W + left), right - left + 1, uchar(1));
    }
    return mask;
}

} // namespace

void TWebShape::LoadFromAttrs(TElementAttrs e)
{
    m_element = e;
    width = e.Number("width");
    height = e.Number("height");
    if (const int r = e.Number("radius"))
        radius = r;
    fillstyle = e.Number("fillstyle");
    fromcolor = HtmlToColor(e.Text("fromcolor"));
    if (!e.Text("tocolor").isEmpty())
        tocolor = HtmlToColor(e.Text("tocolor"));
    spborder = e.Number("spborder");
    if (const int w = e.Number("borderwidth"))
        borderwidth = w;
    if (!e.Text("bordercolor").isEmpty())
        bordercolor = HtmlToColor(e.Text("bordercolor"));
    shapetype = e.Number("shapetype");
    fillimage = e.Text("fillimage");
    fillmode = e.Number("fillmode");
}

QRgb TWebShape::KeyColour() const
{
    std::uint32_t key = fromcolor == 0xFF00FF ? 0xFF0000 : 0xFF00FF; // magenta, else blue
    if (key == bordercolor)
        key = 0xFFFFFF;
    return ColorRefToRgb(key);
}

QImage TWebShape::Render(std::optional<QRgb> *transparent) const
{
    if (transparent)
        transparent->reset();
    if (width <= 0 || height <= 0)
        return {};
    CheckPictureSize(width, height); // before the bitmap, the fill layer and the mask
    const QRgb key = KeyColour();
    const QRgb from = fromcolor == kNoColor ? key : ColorRefToRgb(fromcolor);
    const QRgb to = ColorRefToRgb(tocolor);
    const bool region = shapetype == 1 || shapetype == 2;

    QImage bitmap(width, height, QImage::Format_RGB32);
    bitmap.fill(region ? key : qRgb(255, 255, 255));
    std::vector<uchar> mask;
    QRect fillRect(0, 0, width, height);
    if (region) {
        mask = regionMask(shapetype, width, height, radius);
        if (transparent)
            *transparent = key;
    }

    // The fill goes to its own layer first so that the region can clip it pixel by pixel.
    // A gradient is made at the shape's size and is the layer itself.
    QImage fill = fillstyle > 0 ? GradientImage(fillstyle, from, width, height, to) : QImage();
    if (fill.isNull()) {
        fill = QImage(width, height, QImage::Format_RGB32);
        fill.fill(bitmap.pixel(0, 0));
    }
    bool filled = true;
    if (fillstyle <= 0) {
        QPainter p(&fill);
        if (fillstyle < 0) {
            // Read at loading: drawing never goes back to the element, so that it can run
            // while the document is written elsewhere.
            const QString &image = fillimage;
            if (!image.isEmpty() && QFileInfo(image).isFile()) {
                const QImage picture = LoadPicture(image);
                if (fillmode)
                    p.drawImage(fillRect, picture);
                else
                    p.drawTiledPixmap(fillRect, QPixmap::fromImage(picture), QPoint(0, 0));
            } else {
                filled = false; // a missing picture leaves the bitmap as it is
            }
        } else {
            p.fillRect(fillRect, QColor(from));
        }
    }
    if (filled) {
        if (region) {
            for (int y = 0; y < height; ++y) {
                auto *dst = reinterpret_cast<QRgb *>(bitmap.scanLine(y));
                const auto *src = reinterpret_cast<const QRgb *>(fill.constScanLine(y));
                const uchar *m = mask.data() + size_t(y) * width;
                for (int x = 0; x < width; ++x)
                    if (m[x])
                        dst[x] = src[x];
            }
        } else {
            bitmap = fill;
        }
    }

    if (spborder) {
        const int w = std::max(1, borderwidth);
        const QColor colour(ColorRefToRgb(bordercolor));
        if (!region) {
            // The line is centred on the outline, so its outer edge lies on the bitmap's edge.
            QPainter p(&bitmap);
            p.fillRect(0, 0, width, std::min(w, height), colour);
            p.fillRect(0, std::max(0, height - w), width, std::min(w, height), colour);
            p.fillRect(0, 0, std::min(w, width), height, colour);
            p.fillRect(std::max(0, width - w), 0, std::min(w, width), height, colour);
        } else {
            // A frame w pixels wide along the inside of the region's edge.
            auto inside = [&](int x, int y) {
                return x >= 0 && y >= 0 && x < width && y < height && mask[size_t(y) * width + x];
            };
            const QRgb c = colour.rgb();
            for (int y = 0; y < height; ++y) {
                auto *dst = reinterpret_cast<QRgb *>(bitmap.scanLine(y));
                for (int x = 0; x < width; ++x)
                    if (inside(x, y)
                        && (!inside(x - w, y) || !inside(x + w, y) || !inside(x, y - w)
                            || !inside(x, y + w)))
                        dst[x] = c;
            }
        }
    }
    return bitmap;
}

int TWebShape::RenderGif(const QString &path)
{
    if (width == 0 || height == 0)
        return 0;
    if (shapetype == 0 && fillstyle == -1) {
        if (m_element)
            m_element->SetText("previewfile", m_element->Text("fillimage"));
        return 1;
    }
    CheckPictureSize(width, height);
    std::optional<QRgb> key;
    const QImage bitmap = Render(&key);
    if (bitmap.isNull())
        throw EQuillError(QStringLiteral("Not enough memory for a picture of %1 x %2 pixels.")
                              .arg(width)
                              .arg(height));
    TGifOptions options;
    options.key = key;
    SaveGif(bitmap, path, options);
    return 0;
}
