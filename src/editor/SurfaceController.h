#pragma once

#include "EditorSettings.h"
#include "SurfaceInput.h"
#include "SurfaceSelection.h"

#include <QPoint>
#include <QRect>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>

class TEditingView;
class TGestureStrategy;
class TPageView;
class TXMLWebPage;

// What the surface asks of its window: status texts, the commands its keys and clicks run,
// the context menu, and RecordChange after a gesture.
class TSurfaceHost
{
public:
    enum Command {
        SelectAll, Copy, Cut, Paste, Lock, Open, Save, Undo, Redo, Delete, EditComponent,
        PageProperties
    };
    virtual ~TSurfaceHost() = default;
    virtual void setStatusText(int panel, const QString &text) = 0;
    virtual void runCommand(Command command) = 0;
    virtual void showContextMenu(QPoint global) = 0;
    virtual void selectionChanged() = 0;
    virtual void recordChange(const QString &caption) = 0;
    // The insertion tool was armed for kind (2 text, 4 shape) or, with 0, released.
    virtual void insertToolChanged(int kind) { Q_UNUSED(kind); }
};

enum class SurfaceMode { Idle, BandSelect, MoveOne, Resize, InsertTool, MoveMany, Editing };

// The surface's pointer and key handling: on mouse-down it hit-tests the mirror and picks a
// gesture (band, move or resize), which then gets the moves and the release. Keys nudge and
// resize by one pixel and route the editor's shortcuts.
class TSurfaceController : public TSurfaceInput
{
public:
    TSurfaceController(TEditingView &view, TSurfaceHost &host, const TEditorSettings &settings);
    ~TSurfaceController() override;

    void setPage(TXMLWebPage *page);
    TXMLWebPage *page() const { return m_page; }
    void setPageView(TPageView *pageView) { m_pageView = pageView; }

    TEditingView &view() { return m_view; }
    TSurfaceSelection &selection() { return m_selection; }
    const TSurfaceSelection &selection() const { return m_selection; }
    const TEditorSettings &settings() const { return m_settings; }
    TSurfaceHost &host() { return m_host; }
    SurfaceMode mode() const { return m_mode; }
    void setMode(SurfaceMode mode) { m_mode = mode; }
    QPoint downPoint() const { return m_down; }
    bool gestureActive() const { return bool(m_gesture); }

    // TSurfaceInput
    void mouseDown(QPoint client, int button, bool shift) override;
    void mouseMove(QPoint client, bool buttonDown, bool shift = false) override;
    void mouseUp(QPoint client) override;
    void doubleClick() override;
    void contextMenu(QPoint client, QPoint global) override;
    void keyDown(int keyCode, bool ctrl, bool shift) override;
    void keyUp(int keyCode, bool autoRepeat) override;
    // Shift as the last pointer event had it.
    bool shiftHeld() const { return m_shift; }

    // Selection verbs shared with the commands.
    void selectOverlay(const QString &id);
    void clearSelection();
    void selectAll();
    // Ends a gesture in progress without committing it (the view goes back).
    void cancelGesture();

    // The insertion tool: armed for a kind (2 or 4) until a press and release on the page
    // made the element (through toolInsert) or another insertion ended it.
    void startInsertTool(int kind);
    void endInsertTool();
    int insertKind() const { return m_insertKind; }
    std::function<void(int kind, const QRect &rect)> toolInsert;

    // The edge code of a document point on an element ("", "N", "SE" ...).
    QString edgeAt(QPoint doc, const QString &id) const;
    QPoint snapPoint(QPoint p) const;
    // Writes the view's geometry of the selection into the elements; false when nothing
    // changed.
    bool commitGeometry(bool resized);

private:
    QPoint toDocument(QPoint client) const;
    void hoverCursor(QPoint doc);
    void showSize();
    void selectionHint();
    void insertCursor(QPoint doc);

    TEditingView &m_view;
    TSurfaceHost &m_host;
    const TEditorSettings &m_settings;
    TSurfaceSelection m_selection;
    TXMLWebPage *m_page = nullptr;
    TPageView *m_pageView = nullptr;
    SurfaceMode m_mode = SurfaceMode::Idle;
    bool m_buttonDown = false;
    bool m_shift = false;
    QPoint m_down{250, 200};
    std::unique_ptr<TGestureStrategy> m_gesture;
    bool m_movedByKeys = false;
    bool m_resizedByKeys = false;
    int m_insertKind = 0;
    QSet<QString> m_crosshairs; // elements given the tool's cursor
};
