#pragma once

// The surface's DOM side replaced by a recording fake: it keeps every operation and its own
// mirror of what a page would show, and a host that records what the surface asked for.

#include "EditDocument.h"
#include "EditingView.h"
#include "EditorSettings.h"
#include "PageView.h"
#include "SurfaceController.h"
#include "cwHistoryManager.h"
#include "dwWebSite.h"
#include "gwFolders.h"

#include <QJsonArray>
#include <QStringList>
#include <QVector>

class TRecordingSink : public TSurfaceSink
{
public:
    void push(const QJsonArray &op) override
    {
        ops << op;
        dom.apply(op);
    }
    QVector<QJsonArray> ops;
    TViewMirror dom;
};

class TRecordingHost : public TSurfaceHost
{
public:
    void setStatusText(int panel, const QString &text) override { status[panel] = text; }
    void runCommand(Command command) override { commands << command; }
    void showContextMenu(QPoint) override { ++menus; }
    void selectionChanged() override { ++selectionChanges; }
    void recordChange(const QString &caption) override
    {
        captions << caption;
        if (document)
            document->recordChange(caption);
    }
    void insertToolChanged(int kind) override { toolChanges << kind; }
    QString status[3];
    QList<int> commands;
    QList<int> toolChanges;
    QStringList captions;
    int menus = 0;
    int selectionChanges = 0;
    TEditDocument *document = nullptr;
};

// Element description for fixtures: "id kind left top width height [lock] [group=name]".
inline TXMLWebComponent *AddElement(TXMLWebPage &page, const QString &layout)
{
    const QStringList f = layout.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    auto e = page.NewComponent(f.value(1).toInt());
    e->SetId(f.value(0));
    e->SetLeft(f.value(2).toInt());
    e->SetTop(f.value(3).toInt());
    e->SetWidth(f.value(4).toInt());
    e->SetHeight(f.value(5).toInt());
    for (const QString &opt : f.mid(6)) {
        if (opt == QLatin1String("lock"))
            e->SetLocked(true);
        else if (opt.startsWith(QLatin1String("group="))) {
            e->SetGrouped(true);
            e->SetGroupName(opt.mid(6));
        }
    }
    TXMLWebComponent *raw = e.get();
    page.AddComponent(std::move(e));
    return raw;
}

// One page of elements (each as AddElement describes it) shown on the recording fake, with the
// controller and the page view working on it. `recordLoad` records the page's "Load Page" step.
struct TFakeSurfaceBench
{
    explicit TFakeSurfaceBench(const QStringList &layout, bool recordLoad = false)
    {
        doc.startBlankSite();
        page = doc.page();
        for (const QString &s : layout)
            AddElement(*page, s);
        host.document = &doc;
        if (recordLoad)
            doc.recordChange(QStringLiteral("Load Page"));
        controller.setPage(page);
        controller.setPageView(&pageView);
        pageView.setPage(page);
        pageView.clearPageView();
        pageView.buildAll(false);
    }
    QStringList selected() const
    {
        QStringList out;
        for (const TSelectObject &e : controller.selection().selected())
            out << e.Id;
        return out;
    }

    TEditDocument doc;
    TXMLWebPage *page = nullptr;
    TEditorSettings settings;
    TRecordingSink sink;
    TEditingView view {&sink};
    TRecordingHost host;
    TSurfaceController controller {view, host, settings};
    TPageView pageView {view, settings, WorkFolder(), ComponentFolder()};
};
