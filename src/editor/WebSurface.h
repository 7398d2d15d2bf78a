#pragma once

#include "EditingView.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QPointer>
#include <QUrl>
#include <QVector>
#include <QWebEngineView>

#include <functional>

class QTimer;
class QMimeData;
class QWebEngineProfile;
class TSurfaceDropTarget;
class TSurfaceInput;
struct TSurfaceDrag;

// The local files of a drag and the image library's data when it carries its format.
TSurfaceDrag SurfaceDragOf(const QMimeData *mime);

// The editing surface on Qt WebEngine. It loads the shell page once, refuses every other
// navigation and every new window, keeps the page's own scripts off (the view script runs in
// an isolated world), and sends the queued operations as one JSON batch per event-loop turn.
// A few batches may be on their way at once, so the page's answer never holds up the next
// change; beyond that the queue keeps only the newest geometry of an element. When the
// renderer process dies it reloads the shell and asks to be rebuilt.
class TWebSurface : public QWebEngineView, public TSurfaceSink
{
    Q_OBJECT
public:
    // shellFile: where the shell page is written (the work folder).
    TWebSurface(const QString &shellFile, QWidget *parent = nullptr);
    ~TWebSurface() override;

    TEditingView &view() { return m_view; }
    bool isReady() const { return m_ready; }

    void push(const QJsonArray &op) override;
    // Sends what is queued now (normally done once per event-loop turn).
    void flush();
    // Number of the last batch sent to and applied by the page.
    quint64 sentBatches() const { return m_sent; }
    quint64 appliedBatches() const { return m_applied; }
    bool hasPending() const { return !m_pending.isEmpty(); }
    bool idle() const { return m_inFlight == 0 && m_pending.isEmpty(); }
    // When the page applied the last answered batch, by the page's clock (milliseconds since
    // the epoch, fractional); 0 before the first.
    double appliedAt() const { return m_appliedAt; }

    // Asks the page for its scroll and size metrics again (after the view was resized);
    // metricsChanged() follows once they are in the mirror.
    void refreshMetrics();

    // Runs script in the view script's world (checks and tests only).
    void evaluate(const QString &script, const std::function<void(const QVariant &)> &done);

    // Where mouse and key events of the surface go.
    void setInput(TSurfaceInput *input);
    // Where files and library pictures dropped on the surface go (nullptr: drops refused).
    void setDropTarget(TSurfaceDropTarget *target) { m_dropTarget = target; }

signals:
    void ready(); // the shell page has loaded; the view is empty
    void rebuildRequested(); // the renderer restarted: build the view again from the model
    void batchApplied(quint64 batch);
    void metricsChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void loadShell();
    void attachInput();
    void onLoadFinished(bool ok);
    void scheduleFlush();
    bool dragEvent(QEvent *event);

    TEditingView m_view;
    QWebEngineProfile *m_profile = nullptr;
    QUrl m_shellUrl;
    QVector<QJsonArray> m_pending;
    QHash<QString, int> m_geometryAt; // element id -> index of its queued geometry
    bool m_ready = false;
    int m_inFlight = 0;
    // Counts shell loads: answers to batches sent to an earlier page are ignored.
    int m_generation = 0;
    double m_appliedAt = 0;
    bool m_flushScheduled = false;
    quint64 m_sent = 0;
    quint64 m_applied = 0;
    TSurfaceInput *m_input = nullptr;
    TSurfaceDropTarget *m_dropTarget = nullptr;
    QPointer<QWidget> m_proxy;
    QTimer *m_metricsTimer = nullptr;
};
