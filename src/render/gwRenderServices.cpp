#include "gwRenderServices.h"

#include "cwArtText.h"
#include "cwNavBar.h"
#include "cwWebShape.h"
#include "dwWebComponent.h"
#include "gwGifWriter.h"
#include "gwPictureIO.h"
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
};

} // namespace

void InstallRenderServices()
{
    static TRenderServices services;
    SetPictureServices(&services);
}
