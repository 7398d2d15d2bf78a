#pragma once

#include "SurfaceOps.h"
#include "ViewMirror.h"

#include <QJsonArray>

// Where the surface operations go: the web page in the program (TWebSurface), a recording
// fake in tests.
class TSurfaceSink
{
public:
    virtual ~TSurfaceSink() = default;
    virtual void push(const QJsonArray &op) = 0;
};

// The editor's handle on the surface: every change goes through send(), which applies it to
// the mirror at once and queues it for the page. Reads come from the mirror only.
class TEditingView
{
public:
    explicit TEditingView(TSurfaceSink *sink = nullptr)
        : m_sink(sink)
    {}
    void setSink(TSurfaceSink *sink) { m_sink = sink; }

    void send(const QJsonArray &op)
    {
        m_mirror.apply(op);
        if (m_sink)
            m_sink->push(op);
    }

    const TViewMirror &mirror() const { return m_mirror; }
    const TMirrorItem *item(const QString &id) const { return m_mirror.item(id); }
    void setMetrics(const TSurfaceMetrics &m) { m_mirror.metrics = m; }
    void setScroll(int x, int y)
    {
        m_mirror.metrics.scrollX = x;
        m_mirror.metrics.scrollY = y;
    }
    const TSurfaceMetrics &metrics() const { return m_mirror.metrics; }

    // Convenience setters that keep the parts of an item the caller does not change.
    void setGeometry(const QString &id, const QRect &r) { send(SurfaceOp::Geometry(id, r)); }
    void setCursors(const QString &id, const QString &cursor)
    {
        if (const TMirrorItem *i = item(id); i && (i->boxCursor != cursor || i->overlayCursor != cursor))
            send(SurfaceOp::Cursor(id, cursor, cursor));
    }
    void setBodyCursor(const QString &cursor)
    {
        if (m_mirror.bodyCursor != cursor)
            send(SurfaceOp::BodyCursor(cursor));
    }

private:
    TSurfaceSink *m_sink;
    TViewMirror m_mirror;
};
