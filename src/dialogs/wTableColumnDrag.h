#pragma once

#include "cwRichTable.h"

#include <QObject>
#include <QPointer>
#include <QTextTable>

#include <functional>

class QTextEdit;

// Column widths in the table editor: over a column border of a table the pointer becomes a
// split cursor, and dragging the border gives the column the width it is dropped at (one
// undo step of the editor). changed runs after each new width.
class TTableColumnDrag : public QObject
{
    Q_OBJECT
public:
    TTableColumnDrag(QTextEdit *editor, std::function<void()> changed);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointF documentPos(QPointF viewportPos) const;

    QTextEdit *m_editor;
    std::function<void()> m_changed;
    TColumnBorder m_drag; // the border being dragged; table null otherwise
    QPointer<QTextTable> m_dragTable; // null when an undo took the table away mid-drag
    qreal m_startX = 0;
    bool m_overBorder = false;
};
