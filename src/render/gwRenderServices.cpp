#include "gwRenderServices.h"

#include "cwArtText.h"
#include "cwNavBar.h"
#include "cwWebShape.h"
#include "dwNumberedAttrs.h"
#include "dwWebComponent.h"
#include "gwCommonFunc.h"
#include "gwGifWriter.h"
#include "gwHeldFiles.h"
#include "gwPictureIO.h"
#include "gwPictureLimits.h"
#include "gwRenderCache.h"
#include "gwSafeFiles.h"
#include "gwServices.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>
#include <QThreadPool>
#include <QWaitCondition>

#include <functional>
#include <memory>

namespace {

// Gives a drawing the files prefix + suffix from the render cache's entry for key: false
// when there is none or it does not hold exactly those files.
bool FetchCached(TRenderCache &cache, const QString &key, const QString &prefix,
                 const QStringList &suffixes)
{
    TRenderCache::TFiles files;
    if (!cache.Fetch(key, files) || files.size() != suffixes.size())
        return false;
    for (qsizetype i = 0; i < files.size(); ++i)
        if (files.at(i).first != suffixes.at(i))
            return false;
    for (const auto &[suffix, bytes] : files)
        HeldFiles::HoldOrWrite(prefix + suffix, bytes);
    return true;
}

// Gives a drawing the files prefix + suffix: copied from the render cache when it holds the
// drawing (key not empty), else drawn by draw() and kept for the next time. A drawing that
// wrote none of the files (nothing to draw) is not kept. Touches no document: it may run on
// any thread.
void FetchOrDraw(const QString &key, const QString &prefix, const QStringList &suffixes,
                 const std::function<void()> &draw)
{
    TRenderCache &cache = TRenderCache::Instance();
    if (key.isEmpty() || !cache.Enabled()) {
        draw();
        return;
    }
    if (FetchCached(cache, key, prefix, suffixes))
        return;
    draw();
    TRenderCache::TFiles files;
    for (const QString &suffix : suffixes) {
        // Held pictures are taken from memory, never read back.
        QByteArray bytes;
        if (!HeldFiles::Get(prefix + suffix, bytes)) {
            QFile file(prefix + suffix);
            if (!file.open(QIODevice::ReadOnly))
                return;
            bytes = file.readAll();
        }
        files.append({suffix, bytes});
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

    // The renderers read the element here, on the calling thread; the drawing itself, which
    // reads only the renderer's own copy, goes to the pool while a batch is open.
    void RenderShapeGif(TXMLWebComponent &element, const QString &path) override
    {
        TWebShape shape;
        shape.LoadFromElement(element);
        if (shape.shapetype == 0 && shape.fillstyle == -1) {
            shape.RenderGif(path); // shows its fill picture as it is: nothing drawn
            return;
        }
        Draw(CacheKey(element), element, path, {QString()},
             [shape, path]() mutable { shape.RenderGif(path); });
    }

    QString RenderNavBarGifs(TXMLWebComponent &element, const QString &folder) override
    {
        TRenderCache &cache = TRenderCache::Instance();
        const QString key = cache.Enabled() ? DrawingKey(element) : QString();
        const QString base = GenerateName(folder, QStringLiteral("Nav"), QString());
        // A bar the cache holds is not loaded at all: loading reads and decodes its button
        // pictures, which costs more than the whole copy from the cache.
        if (!key.isEmpty()
            && FetchCached(
                cache, key, base,
                NavButtonFiles(QString(), TNumberedAttrs(element, "navcount", {}).Count())))
            return base;
        TNavBar bar;
        bar.LoadFromElement(element);
        // Every button has the same size: a bar too large to draw fails before any file.
        CheckPictureSize(bar.ButtonWidth(), bar.ButtonHeight());
        Draw(key, element, base, NavButtonFiles(QString(), bar.Count()),
             [bar, base] { bar.RenderGifsAt(base); });
        return base;
    }

    void RenderArtTextGif(TXMLWebComponent &element, const QString &path) override
    {
        // A texture restored from the project goes beside the picture, in the work folder.
        TArtText art;
        art.LoadFromElement(element, QFileInfo(path).absolutePath());
        Draw(CacheKey(element), element, path, {QString()}, [art, path] { art.RenderGif(path); });
    }

    void BeginDrawings() override
    {
        if (m_open)
            Wait(m_open);
        m_open = std::make_shared<TBatch>();
    }

    int TakeDrawings() override
    {
        if (!m_open)
            return 0;
        const int ticket = m_nextTicket++;
        m_aside.insert(ticket, std::move(m_open));
        m_open.reset();
        return ticket;
    }

    QList<TDrawingProblem> WaitForDrawings(int ticket) override
    {
        const std::shared_ptr<TBatch> batch = m_aside.take(ticket);
        return batch ? Wait(batch) : QList<TDrawingProblem>();
    }

    QString DrawingName(const TXMLWebComponent &element) override
    {
        return DrawingKey(element).left(16);
    }

    // Drawings are made on as many threads as the setting allows, each one as a single
    // thread would make it: the same bytes either way.
    void SetThreads(int count)
    {
        WaitForAll();
        m_pool.setMaxThreadCount(count > 0 ? count : QThread::idealThreadCount());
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

private:
    struct TPending
    {
        TXMLWebComponent *element;
        std::shared_ptr<QString> problem;
    };

    // The drawings asked for between BeginDrawings and EndDrawings (or TakeDrawings).
    struct TBatch
    {
        int running = 0; // started and not finished; guarded by m_runningMutex
        QList<TPending> pending;
    };

    static QString CacheKey(const TXMLWebComponent &element)
    {
        return TRenderCache::Instance().Enabled() ? DrawingKey(element) : QString();
    }

    void Draw(const QString &key, TXMLWebComponent &element, const QString &prefix,
              const QStringList &suffixes, std::function<void()> draw)
    {
        if (!m_open || m_pool.maxThreadCount() <= 1) {
            FetchOrDraw(key, prefix, suffixes, draw);
            return;
        }
        auto problem = std::make_shared<QString>();
        std::shared_ptr<TBatch> batch = m_open;
        batch->pending.append({&element, problem});
        {
            QMutexLocker lock(&m_runningMutex);
            ++batch->running;
            ++m_running;
        }
        m_pool.start([this, key, prefix, suffixes, draw = std::move(draw), problem, batch] {
            try {
                FetchOrDraw(key, prefix, suffixes, draw);
            } catch (const EQuillError &error) {
                *problem = error.message();
            } catch (const std::exception &error) {
                *problem = QString::fromLocal8Bit(error.what());
            }
            QMutexLocker lock(&m_runningMutex);
            --batch->running;
            --m_running;
            m_done.wakeAll();
        });
    }

    // Not QThreadPool::waitForDone(): it also ends the pool's threads, and an export waits
    // once per page, so every page would start its threads anew.
    QList<TDrawingProblem> Wait(const std::shared_ptr<TBatch> &batch)
    {
        {
            QMutexLocker lock(&m_runningMutex);
            while (batch->running > 0)
                m_done.wait(&m_runningMutex);
        }
        QList<TDrawingProblem> problems;
        for (const TPending &pending : std::as_const(batch->pending))
            if (!pending.problem->isEmpty())
                problems.append({pending.element, *pending.problem});
        return problems;
    }

    void WaitForAll()
    {
        QMutexLocker lock(&m_runningMutex);
        while (m_running > 0)
            m_done.wait(&m_runningMutex);
    }

    QMutex m_runningMutex;
    QWaitCondition m_done;
    int m_running = 0; // drawings started and not finished, in all batches
    QThreadPool m_pool;
    std::shared_ptr<TBatch> m_open; // the batch new drawings join, when one is open
    QHash<int, std::shared_ptr<TBatch>> m_aside;
    int m_nextTicket = 1;
};

TRenderServices &Services()
{
    static TRenderServices services;
    return services;
}

} // namespace

void SetDrawingThreads(int count)
{
    Services().SetThreads(count);
}

void InstallRenderServices()
{
    SetPictureServices(&Services());
}
