// Waiting on and reading the real editing surface from tests that run Qt WebEngine.
#pragma once

#include "../common/TestHome.h"
#include "WebSurface.h"
#include "cwHistoryManager.h"
#include "dwWebPage.h"
#include "wEditMain.h"

#include <QtTest>

inline bool WaitSurfaceIdle(TWebSurface &surface)
{
    return QTest::qWaitFor([&surface] { return surface.isReady() && surface.idle(); }, 20000);
}

// Makes the editor window, opens project (a new site when empty), shows it at size and waits
// until its first page stands on the surface; null when it did not come up.
inline std::unique_ptr<TfrmEditMain> StartEditor(TEditorSettings &settings, const QString &work,
                                                 const QString &project, QSize size = {1200, 900})
{
    auto window = std::make_unique<TfrmEditMain>(settings, work);
    QSignalSpy loaded(window.get(), &TfrmEditMain::pageViewLoaded);
    window->startWith(project);
    window->resize(size);
    window->show();
    if (!(loaded.wait(30000) || loaded.count() > 0) || !WaitSurfaceIdle(window->surface()))
        return nullptr;
    return window;
}

// Runs a script on the page once the surface is idle and waits for its value; an invalid
// value when the surface or the page did not answer in time.
inline QVariant EvaluateOnSurface(TWebSurface &surface, const QString &script)
{
    if (!WaitSurfaceIdle(surface))
        return {};
    QVariant result;
    bool done = false;
    surface.evaluate(script, [&](const QVariant &v) {
        result = v;
        done = true;
    });
    if (!QTest::qWaitFor([&done] { return done; }, 20000))
        return {};
    return result;
}

// The page's own description of every element box, as the view script reports it.
inline QVariantList DumpSurface(TWebSurface &surface)
{
    return EvaluateOnSurface(surface, QStringLiteral("quill.dump()")).toList();
}

inline QString LastStepCaption(TXMLWebPage &page)
{
    THistoryManage &h = page.History();
    return h.Record(h.Current()).caption;
}
