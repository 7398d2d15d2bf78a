#include "WebSurface.h"

#include "gwSafeFiles.h"

#include "SurfaceInput.h"
#include "SurfaceScript.h"

#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFile>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QWebEngineNavigationRequest>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

int SurfaceKeyCode(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Delete:
        return 46;
    case Qt::Key_F5:
        return 116;
    default:
        break;
    }
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return 65 + (qtKey - Qt::Key_A);
    return 0;
}

namespace {

// The editing view draws through Qt Quick. With its software renderer the page is drawn into
// the window like any widget; the OpenGL path composes the whole window through textures on
// every repaint of any widget, which where OpenGL is emulated (virtual machines, remote X,
// Xvfb) costs tens of milliseconds per status-bar change and made drags lag by seconds. Set
// before any window exists; a QT_QUICK_BACKEND chosen by the user wins.
void UseSoftwareQuick()
{
    if (!qEnvironmentVariableIsSet("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
}
Q_CONSTRUCTOR_FUNCTION(UseSoftwareQuick)

// Refuses every navigation but the shell page's own load and every new window.
class TSurfacePage : public QWebEnginePage
{
public:
    TSurfacePage(QWebEngineProfile *profile, QUrl shell, QObject *parent)
        : QWebEnginePage(profile, parent)
        , m_shell(std::move(shell))
    {
        connect(this, &QWebEnginePage::newWindowRequested, this,
                [](QWebEngineNewWindowRequest &) { /* not opened */ });
    }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        Q_UNUSED(type);
        if (!isMainFrame)
            return false;
        if (m_expectShell && url.adjusted(QUrl::RemoveFragment) == m_shell) {
            m_expectShell = false;
            return true;
        }
        return false;
    }
    QWebEnginePage *createWindow(WebWindowType) override { return nullptr; }

public:
    // Allows the next load of the shell page (the first one, and again after the renderer died).
    void expectShellLoad() { m_expectShell = true; }

private:
    QUrl m_shell;
    bool m_expectShell = true;
};

} // namespace

TWebSurface::TWebSurface(const QString &shellFile, QWidget *parent)
    : QWebEngineView(parent)
    , m_view(this)
{
    WriteFileAtomic(shellFile, SurfaceShellHtml().toUtf8(), wmScratch);
    m_shellUrl = QUrl::fromLocalFile(shellFile);

    // A private profile that keeps nothing on disk.
    m_profile = new QWebEngineProfile(this);
    m_profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    m_profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    QWebEngineScript script;
    script.setName(QStringLiteral("quill-view"));
    script.setSourceCode(SurfaceViewScript());
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setRunsOnSubFrames(false);
    m_profile->scripts()->insert(script);

    auto *page = new TSurfacePage(m_profile, m_shellUrl, this);
    QWebEngineSettings *s = page->settings();
    s->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    s->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    s->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, false);
    s->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
    setPage(page);
    setContextMenuPolicy(Qt::PreventContextMenu);
    setAcceptDrops(true);

    connect(page, &QWebEnginePage::loadFinished, this, &TWebSurface::onLoadFinished);
    connect(page, &QWebEnginePage::scrollPositionChanged, this,
            [this](const QPointF &p) { m_view.setScroll(qRound(p.x()), qRound(p.y())); });
    connect(page, &QWebEnginePage::renderProcessTerminated, this,
            [this, page](QWebEnginePage::RenderProcessTerminationStatus, int) {
                m_ready = false;
                m_inFlight = 0;
                ++m_generation;
                m_pending.clear();
                m_geometryAt.clear();
                page->expectShellLoad();
                QTimer::singleShot(0, this, &TWebSurface::loadShell);
            });
    installEventFilter(this);
    // The page takes its new size a moment after the view's; ask for the metrics once it
    // settled rather than on every step of a drag of the window's edge.
    m_metricsTimer = new QTimer(this);
    m_metricsTimer->setSingleShot(true);
    m_metricsTimer->setInterval(100);
    connect(m_metricsTimer, &QTimer::timeout, this, &TWebSurface::refreshMetrics);
    loadShell();
}

TWebSurface::~TWebSurface()
{
    // The page must go before its profile.
    delete page();
}

void TWebSurface::loadShell()
{
    m_ready = false;
    page()->load(m_shellUrl);
}

void TWebSurface::onLoadFinished(bool ok)
{
    if (!ok)
        return;
    attachInput();
    // The profile's script is not given to a renderer started after the first one died: run
    // the view script here as well (it does nothing where it already ran). Scripts run in the
    // order sent, so it is in place before the first batch.
    page()->runJavaScript(SurfaceViewScript(), QWebEngineScript::ApplicationWorld);
    const bool rebuilt = m_sent > 0;
    m_ready = true;
    // The page starts empty: put the mirror in the same state before anything is built.
    m_pending.clear();
    m_geometryAt.clear();
    m_view.send(SurfaceOp::Clear());
    if (rebuilt)
        emit rebuildRequested();
    emit ready();
}

void TWebSurface::setInput(TSurfaceInput *input)
{
    m_input = input;
}

void TWebSurface::attachInput()
{
    QWidget *proxy = focusProxy();
    if (!proxy || proxy == m_proxy)
        return;
    m_proxy = proxy;
    proxy->installEventFilter(this);
    proxy->setMouseTracking(true);
    proxy->setAcceptDrops(true);
}

void TWebSurface::push(const QJsonArray &op)
{
    const QString name = op.at(0).toString();
    if (name == QLatin1String("geom")) {
        const QString id = op.at(1).toString();
        auto it = m_geometryAt.constFind(id);
        if (it != m_geometryAt.constEnd()) {
            m_pending[*it] = op; // only the newest geometry counts
            return;
        }
        m_geometryAt.insert(id, int(m_pending.size()));
    } else if (name == QLatin1String("clear") || name == QLatin1String("remove")
               || name == QLatin1String("add")) {
        m_geometryAt.clear(); // later geometry must come after these
    }
    m_pending.append(op);
    scheduleFlush();
}

void TWebSurface::scheduleFlush()
{
    if (m_flushScheduled)
        return;
    m_flushScheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_flushScheduled = false;
            flush();
        },
        Qt::QueuedConnection);
}

namespace {
// Batches on their way to the page at once. The answer of a batch comes back a frame or more
// after the page applied it; waiting for it before sending the next would add that delay to
// every change of a drag.
constexpr int kMaxInFlight = 3;
} // namespace

// The scroll and size figures the view script answers with (the first six values of a batch's
// or a metrics call's answer); false when the answer is too short.
static bool ReadMetrics(const QVariantList &m, TSurfaceMetrics &x)
{
    if (m.size() < 6)
        return false;
    x.scrollX = m[0].toInt();
    x.scrollY = m[1].toInt();
    x.clientWidth = m[2].toInt();
    x.clientHeight = m[3].toInt();
    x.scrollWidth = m[4].toInt();
    x.scrollHeight = m[5].toInt();
    return true;
}

void TWebSurface::flush()
{
    if (!m_ready || m_inFlight >= kMaxInFlight || m_pending.isEmpty())
        return;
    QJsonArray batch;
    for (const QJsonArray &op : std::as_const(m_pending))
        batch.append(op);
    m_pending.clear();
    m_geometryAt.clear();
    ++m_inFlight;
    const quint64 number = ++m_sent;
    const QString script
        = QStringLiteral("quill.apply(%1)")
              .arg(QString::fromUtf8(QJsonDocument(batch).toJson(QJsonDocument::Compact)));
    page()->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                          [this, number, generation = m_generation](const QVariant &result) {
                              if (generation != m_generation)
                                  return;
                              const QVariantList m = result.toList();
                              TSurfaceMetrics x;
                              if (ReadMetrics(m, x))
                                  m_view.setMetrics(x);
                              if (m.size() >= 7)
                                  m_appliedAt = m[6].toDouble();
                              m_inFlight = std::max(0, m_inFlight - 1);
                              m_applied = std::max(m_applied, number);
                              emit batchApplied(number);
                              flush();
                          });
}

void TWebSurface::resizeEvent(QResizeEvent *event)
{
    QWebEngineView::resizeEvent(event);
    if (m_ready)
        m_metricsTimer->start();
}

void TWebSurface::refreshMetrics()
{
    if (!m_ready)
        return;
    page()->runJavaScript(QStringLiteral("quill.metrics()"), QWebEngineScript::ApplicationWorld,
                          [this, generation = m_generation](const QVariant &result) {
                              if (generation != m_generation)
                                  return;
                              TSurfaceMetrics x;
                              if (!ReadMetrics(result.toList(), x))
                                  return;
                              m_view.setMetrics(x);
                              emit metricsChanged();
                          });
}

void TWebSurface::evaluate(const QString &script, const std::function<void(const QVariant &)> &done)
{
    page()->runJavaScript(script, QWebEngineScript::ApplicationWorld, done);
}

TSurfaceDrag SurfaceDragOf(const QMimeData *mime)
{
    TSurfaceDrag drag;
    if (!mime)
        return drag;
    for (const QUrl &url : mime->urls())
        if (url.isLocalFile())
            drag.files << url.toLocalFile();
    if (mime->hasFormat(kLibraryImageMime)) {
        drag.hasLibraryData = true;
        drag.libraryData = mime->data(kLibraryImageMime);
    }
    return drag;
}

// Drags are decided here, never by the page: a dropped file must not replace the view, and
// what is taken is always a copy.
bool TWebSurface::dragEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *e = static_cast<QDragMoveEvent *>(event);
        if (m_dropTarget && (e->possibleActions() & Qt::CopyAction)
            && m_dropTarget->dragEnter(SurfaceDragOf(e->mimeData()))) {
            e->setDropAction(Qt::CopyAction);
            e->accept();
        } else {
            e->ignore();
        }
        return true;
    }
    case QEvent::DragLeave:
        event->accept();
        return true;
    case QEvent::Drop: {
        auto *e = static_cast<QDropEvent *>(event);
        const TSurfaceDrag drag = SurfaceDragOf(e->mimeData());
        if (!m_dropTarget || !(e->possibleActions() & Qt::CopyAction)
            || !m_dropTarget->dragEnter(drag)) {
            e->ignore();
            return true;
        }
        e->setDropAction(Qt::CopyAction);
        e->accept();
        m_dropTarget->drop(drag, e->position().toPoint());
        return true;
    }
    default:
        return false;
    }
}

namespace {
Qt::CursorShape CursorShape(const QString &css)
{
    const QString c = css.toLower();
    if (c == QLatin1String("move"))
        return Qt::SizeAllCursor;
    if (c == QLatin1String("n-resize") || c == QLatin1String("s-resize"))
        return Qt::SizeVerCursor;
    if (c == QLatin1String("e-resize") || c == QLatin1String("w-resize"))
        return Qt::SizeHorCursor;
    if (c == QLatin1String("nw-resize") || c == QLatin1String("se-resize"))
        return Qt::SizeFDiagCursor;
    if (c == QLatin1String("ne-resize") || c == QLatin1String("sw-resize"))
        return Qt::SizeBDiagCursor;
    if (c == QLatin1String("lock"))
        return Qt::ForbiddenCursor;
    if (c == QLatin1String("crosshair"))
        return Qt::CrossCursor;
    return Qt::ArrowCursor;
}
} // namespace

bool TWebSurface::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == this || watched == m_proxy) && dragEvent(event))
        return true;
    if (watched == this) {
        if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildPolished)
            QTimer::singleShot(0, this, &TWebSurface::attachInput);
        return QWebEngineView::eventFilter(watched, event);
    }
    if (watched != m_proxy || !m_input)
        return QWebEngineView::eventFilter(watched, event);

    auto updateCursor = [this](QPoint client) {
        const TViewMirror &m = m_view.mirror();
        const QPoint doc = client + QPoint(m.metrics.scrollX, m.metrics.scrollY);
        const QString id = m.hitTest(doc);
        const TMirrorItem *i = id.isEmpty() ? nullptr : m.item(id);
        QString css = i ? i->overlayCursor : m.bodyCursor;
        if (m.bodyCursor == QLatin1String("crosshair"))
            css = m.bodyCursor; // the insertion tool: everywhere on the page
        else if (m.bodyCursor.endsWith(QLatin1String("-resize"))
                 || m.bodyCursor == QLatin1String("move"))
            css = (i && i->overlayCursor != QLatin1String("default")) ? i->overlayCursor
                                                                      : m.bodyCursor;
        m_proxy->setCursor(CursorShape(css));
    };

    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *e = static_cast<QMouseEvent *>(event);
        const int button = e->button() == Qt::LeftButton ? TSurfaceInput::Left
            : e->button() == Qt::RightButton             ? TSurfaceInput::Right
                                                         : TSurfaceInput::Middle;
        m_proxy->setFocus(Qt::MouseFocusReason);
        m_input->mouseDown(e->position().toPoint(), button, e->modifiers() & Qt::ShiftModifier);
        updateCursor(e->position().toPoint());
        return true;
    }
    case QEvent::MouseMove: {
        auto *e = static_cast<QMouseEvent *>(event);
        m_input->mouseMove(e->position().toPoint(), e->buttons() != Qt::NoButton,
                           e->modifiers() & Qt::ShiftModifier);
        updateCursor(e->position().toPoint());
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *e = static_cast<QMouseEvent *>(event);
        m_input->mouseUp(e->position().toPoint());
        updateCursor(e->position().toPoint());
        return true;
    }
    case QEvent::MouseButtonDblClick:
        m_input->doubleClick();
        return true;
    case QEvent::ContextMenu: {
        auto *e = static_cast<QContextMenuEvent *>(event);
        m_input->contextMenu(e->pos(), e->globalPos());
        return true;
    }
    case QEvent::ShortcutOverride:
        // Leave the editor's shortcuts (Ctrl+Z, Ctrl+C ...) to its actions.
        event->ignore();
        return true;
    case QEvent::KeyPress: {
        auto *e = static_cast<QKeyEvent *>(event);
        m_input->keyDown(SurfaceKeyCode(e->key()), e->modifiers() & Qt::ControlModifier,
                         e->modifiers() & Qt::ShiftModifier);
        return true;
    }
    case QEvent::KeyRelease: {
        auto *e = static_cast<QKeyEvent *>(event);
        m_input->keyUp(SurfaceKeyCode(e->key()), e->isAutoRepeat());
        return true;
    }
    default:
        break;
    }
    return QWebEngineView::eventFilter(watched, event);
}
