#include "gwRenderServices.h"

#include "cwArtText.h"
#include "cwNavBar.h"
#include "cwWebShape.h"
#include "dwWebComponent.h"
#include "gwCommonFunc.h"
#include "gwGifWriter.h"
#include "gwPictureIO.h"
#include "gwPictureLimits.h"
#include "gwRenderCache.h"
#include "gwSafeFiles.h"
#include "gwServices.h"

#include <QFile>
#include <QFileInfo>

namespace {

void WritePicture(const QString &path, const QByteArray &bytes)
{
    QString reason;
    if (!WriteFileAtomic(path, bytes, wmScratch, &reason))
        throw EQuillError(QStringLiteral("Cannot write %1: %2").arg(path, reason));
}

// Gives the element's drawing the files prefix + suffix: copied from the render cache when it
// holds the drawing, else drawn by draw() and kept for the next time. A drawing that wrote
// none of the files (nothing to draw, a picture shown as it is) is not kept.
template<class Draw>
void DrawThroughCache(const TXMLWebComponent &element, const QString &prefix,
                      const QStringList &suffixes, Draw draw)
{
    TRenderCache &cache = TRenderCache::Instance();
    if (!cache.Enabled()) {
        draw();
        return;
    }
    const QString key = DrawingKey(element);
    TRenderCache::TFiles files;
    if (cache.Fetch(key, files) && files.size() == suffixes.size()) {
        bool same = true;
        for (qsizetype i = 0; i < files.size(); ++i)
            same = same && files.at(i).first == suffixes.at(i);
        if (same) {
            for (const auto &[suffix, bytes] : files)
                WritePicture(prefix + suffix, bytes);
            return;
        }
    }
    draw();
    files.clear();
    for (const QString &suffix : suffixes) {
        QFile file(prefix + suffix);
        if (!file.open(QIODevice::ReadOnly))
            return;
        files.append({suffix, file.readAll()});
    }
    cache.Store(key, files);
}

class TRenderServices : public TPictureServices
{
public:
    bool ImageSize(const QString &path, int &width, int &height) override
    {
        return ReadPictureSize(path, width, height);
    }

    void RenderShapeGif(TXMLWebComponent &element, const QString &path) override
    {
        TWebShape shape;
        shape.LoadFromElement(element);
        if (shape.shapetype == 0 && shape.fillstyle == -1) {
            shape.RenderGif(path); // shows its fill picture as it is: nothing drawn
            return;
        }
        DrawThroughCache(element, path, {QString()}, [&] { shape.RenderGif(path); });
    }

    QString RenderNavBarGifs(TXMLWebComponent &element, const QString &folder) override
    {
        TNavBar bar;
        bar.LoadFromElement(element);
        // Every button has the same size: a bar too large to draw fails before any file.
        CheckPictureSize(bar.ButtonWidth(), bar.ButtonHeight());
        const QString base = GenerateName(folder, QStringLiteral("Nav"), QString());
        QStringList suffixes;
        for (int i = 0; i < bar.Count(); ++i)
            suffixes << QString::number(i) + QStringLiteral("i.gif")
                     << QString::number(i) + QStringLiteral("a.gif");
        DrawThroughCache(element, base, suffixes, [&] { bar.RenderGifsAt(base); });
        return base;
    }

    void RenderArtTextGif(TXMLWebComponent &element, const QString &path) override
    {
        DrawThroughCache(element, path, {QString()}, [&] {
            // A texture restored from the project goes beside the picture, in the work folder.
            TArtText art;
            art.LoadFromElement(element, QFileInfo(path).absolutePath());
            art.RenderGif(path);
        });
    }

    QString DrawingName(const TXMLWebComponent &element) override
    {
        return DrawingKey(element).left(16);
    }

    void MakeGridTile(int size, std::uint32_t colour, const QString &path) override
    {
        if (size <= 0)
            return;
        CheckPictureSize(size, size); // GridSize comes from a settings file
        QImage tile(size, size, QImage::Format_RGB32);
        tile.fill(Qt::white);
        const QRgb line = ColorRefToRgb(colour);
        for (int i = 0; i < size; ++i) {
            tile.setPixel(i, 0, line);
            tile.setPixel(0, i, line);
        }
        TGifOptions options;
        options.key = qRgb(255, 255, 255);
        SaveGif(tile, path, options);
    }

    void MakePlaceholderGif(const QString &path) override
    {
        // A grey box with a cross, as browsers mark a picture that is not there.
        constexpr int side = 32;
        QImage box(side, side, QImage::Format_RGB32);
        box.fill(qRgb(240, 240, 240));
        const QRgb line = qRgb(128, 128, 128);
        for (int i = 0; i < side; ++i) {
            box.setPixel(i, 0, line);
            box.setPixel(i, side - 1, line);
            box.setPixel(0, i, line);
            box.setPixel(side - 1, i, line);
            box.setPixel(i, i, line);
            box.setPixel(side - 1 - i, i, line);
        }
        SaveGif(box, path);
    }
};

} // namespace

void InstallRenderServices()
{
    static TRenderServices services;
    SetPictureServices(&services);
}
