/*
 * Watches the editor's viewport for mouse events and turns a drag on a table column border into a
 * new column width. Hovering switches the cursor when the pointer enters or leaves a border found
 * by ColumnBorderAt. A left press on a border records it and the start x, and the release sets the
 * column width from the distance moved. Between press and release every mouse event is consumed.
 */
#include "wTableColumnDrag.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QTextEdit>

TTableColumnDrag::TTableColumnDrag(QTextEdit *editor, std::function<void()> changed)
    : QObject(editor)
    , m_editor(editor)
    , m_changed(std::move(changed))
{
    // Mouse tracking delivers moves with no button held, which the hover cursor needs.
    editor->viewport()->setMouseTracking(true);
    editor->viewport()->installEventFilter(this);
}

QPointF TTableColumnDrag::documentPos(QPointF viewportPos) const
{
    // Adds the scroll offsets, so a point 10 pixels into a view scrolled 200 down lies at y 210 in
    // the document.
    return viewportPos
        + QPointF(m_editor->horizontalScrollBar()->value(), m_editor->verticalScrollBar()->value());
}

bool TTableColumnDrag::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseMove && type != QEvent::MouseButtonPress
        && type != QEvent::MouseButtonRelease)
        return QObject::eventFilter(watched, event);
    auto *mouse = static_cast<QMouseEvent *>(event);
    const QPointF at = documentPos(mouse->position());
    QWidget *viewport = m_editor->viewport();

    if (m_drag.table) {
        if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton) {
            // The drag is cleared before the width is applied, so any left release ends it even if
            // the table is gone.
            const TColumnBorder border = m_drag;
            m_drag = {};
            // New width = width at press + distance moved, e.g. 120 pressed at x 300 and released
            // at 340 gives 160; changed runs only when the width was set.
            if (m_dragTable
                && SetTableColumnWidth(border.table, border.column,
                                       qRound(border.width + at.x() - m_startX))
                && m_changed)
                m_changed();
        }
        return true; // the text's own selection stays out of a drag
    }
    if (m_editor->isReadOnly())
        return false;
    const bool hover = type == QEvent::MouseMove && mouse->buttons() == Qt::NoButton;
    const bool press = type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton;
    if (!hover && !press)
        return false; // a selection being dragged out: no layout walk per move
    const TColumnBorder border = ColumnBorderAt(*m_editor->document(), at);
    if (hover) {
        // The cursor is reset only on entering or leaving a border, not on every move.
        if (bool(border.table) != m_overBorder) {
            m_overBorder = border.table != nullptr;
            viewport->setCursor(m_overBorder ? Qt::SplitHCursor : Qt::IBeamCursor);
        }
        return false;
    }
    if (border.table) {
        m_drag = border;
        m_dragTable = border.table;
        m_startX = at.x();
        return true;
    }
    return false;
}
