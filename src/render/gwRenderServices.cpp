#include "gwRenderServices.h"

#include "cwArtText.h"
#include "cwNavBar.h"
#include "cwWebShape.h"
#include "dwWebComponent.h"
#include "gwGifWriter.h"
#include "gwPictureIO.h"
#include "gwPictureLimits.h"
#include "gwServices.h"

#include <QFileInfo>

namespace {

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
        shape.RenderGif(path);
    }

    QString RenderNavBarGifs(TXMLWebComponent &element, const QString &folder) override
    {
        TNavBar bar;
        bar.LoadFromElement(element);
        return bar.RenderGifs(folder);
    }

    void RenderArtTextGif(TXMLWebComponent &element, const QString &path) override
    {
        // A texture restored from the project goes beside the picture, in the work folder.
        TArtText art;
        art.LoadFromElement(element, QFileInfo(path).absolutePath());
        art.RenderGif(path);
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
