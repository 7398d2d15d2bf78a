#include "wEditorTextView.h"

#include "cwRichText.h"

#include <QAbstractTextDocumentLayout>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextList>

TRichTextEdit::TRichTextEdit(TRichText &text, QWidget *parent)
    : QTextEdit(parent)
    , m_text(text)
{
    setDocument(text.document());
    setAcceptRichText(true);
}

QString TRichTextEdit::pictureAt(int position) const
{
    QTextCursor c(document());
    c.setPosition(position);
    c.setPosition(position + 1, QTextCursor::KeepAnchor);
    const QTextCharFormat f = c.charFormat();
    return f.isImageFormat() ? f.toImageFormat().name() : QString();
}

bool TRichTextEdit::canInsertFromMimeData(const QMimeData *source) const
{
    return source->hasText() || QTextEdit::canInsertFromMimeData(source);
}

void TRichTextEdit::insertFromMimeData(const QMimeData *source)
{
    // Unicode text that differs in length from the clipboard's 8-bit text is taken as it is;
    // otherwise the component's own paste runs.
    if (source->hasText()) {
        const QString unicode = source->text();
        const QByteArray eightBit = source->data(QStringLiteral("text/plain"));
        if (!eightBit.isEmpty() && unicode.size() != eightBit.size()) {
            textCursor().insertText(unicode);
            return;
        }
    }
    QTextEdit::insertFromMimeData(source);
    m_text.normalise();
}

void TRichTextEdit::paintEvent(QPaintEvent *event)
{
    QTextEdit::paintEvent(event);
    // Picture bullets and numbers from a start other than 1: Qt 6.4 draws neither.
    QPainter p(viewport());
    m_text.drawListMarkers(
        p, *document(), QPointF(-horizontalScrollBar()->value(), -verticalScrollBar()->value()));
}

void TRichTextEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    const int pos = document()->documentLayout()->hitTest(
        event->position() + QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value()),
        Qt::ExactHit);
    if (pos >= 0 && !pictureAt(pos).isEmpty()) {
        emit pictureDoubleClicked(pos);
        return;
    }
    QTextEdit::mouseDoubleClickEvent(event);
}
