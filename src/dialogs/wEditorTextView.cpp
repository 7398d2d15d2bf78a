#include "wEditorTextView.h"

#include "cwRichTable.h"
#include "cwRichText.h"
#include "gwFolders.h"
#include "gwMessages.h"
#include "gwPastedPicture.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextList>

#include <memory>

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
    return source->hasText() || source->hasImage()
        || source->hasFormat(TRichText::clipboardMimeType())
        || QTextEdit::canInsertFromMimeData(source);
}

QMimeData *TRichTextEdit::createMimeDataFromSelection() const
{
    // Qt's own clipboard data lists a fixed set of formats: its contents are copied into
    // plain data that can carry ours as well.
    std::unique_ptr<QMimeData> base(QTextEdit::createMimeDataFromSelection());
    auto *data = new QMimeData;
    if (base)
        for (const QString &format : base->formats())
            data->setData(format, base->data(format));
    if (textCursor().hasSelection())
        data->setData(TRichText::clipboardMimeType(), m_text.saveSelection(textCursor()));
    return data;
}

namespace {

// Pictures of pasted HTML that are not local files (web addresses, names relative to a web
// page) are left out: nothing is fetched, and a reference that cannot be exported is not
// kept. Returns how many went.
int dropRemotePictures(QString &html)
{
    static const QRegularExpression img(QStringLiteral("<img\\b[^>]*>"),
                                        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression src(
        QStringLiteral("\\bsrc\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s>]+))"),
        QRegularExpression::CaseInsensitiveOption);
    int dropped = 0;
    for (qsizetype at = 0;;) {
        const QRegularExpressionMatch m = img.match(html, at);
        if (!m.hasMatch())
            break;
        const QRegularExpressionMatch s = src.match(m.captured(0));
        const QString where = s.captured(1) + s.captured(2) + s.captured(3);
        const bool local = where.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)
            || where.startsWith(QLatin1Char('/'));
        if (local) {
            at = m.capturedEnd();
            continue;
        }
        html.remove(m.capturedStart(), m.capturedLength());
        at = m.capturedStart();
        ++dropped;
    }
    return dropped;
}

} // namespace

void TRichTextEdit::insertFromMimeData(const QMimeData *source)
{
    QTextCursor c = textCursor();
    // One paste is one undo step, its fixes below included: undone half-way, runs would be
    // left without the component's styles.
    c.beginEditBlock();
    const int dropped = insertMimeData(c, source);
    c.endEditBlock();
    setTextCursor(c);
    if (dropped > 0)
        ShowMessageBox(QStringLiteral("Pictures from the web were left out of the pasted text."));
}

int TRichTextEdit::insertMimeData(QTextCursor &c, const QMimeData *source)
{
    // Inside the program the component's own form keeps everything.
    if (source->hasFormat(TRichText::clipboardMimeType())
        && m_text.insertStored(c, source->data(TRichText::clipboardMimeType())))
        return 0;
    QString html = source->hasHtml() ? source->html() : QString();
    const int dropped = dropRemotePictures(html);
    const QTextDocumentFragment fragment = QTextDocumentFragment::fromHtml(html, document());
    // "Copy image" in a browser: the bitmap, and HTML that held only the web picture.
    const bool onlyDropped
        = dropped > 0 && source->hasImage() && fragment.toPlainText().trimmed().isEmpty();
    if (source->hasHtml() && !onlyDropped) {
        const int from = c.selectionStart();
        c.insertFragment(fragment);
        // Pictures keep local paths, as pictures inserted here do.
        QTextCursor fix(document());
        for (int pos = from; pos < c.position(); ++pos) {
            fix.setPosition(pos);
            fix.setPosition(pos + 1, QTextCursor::KeepAnchor);
            QTextCharFormat f = fix.charFormat();
            if (!f.isImageFormat())
                continue;
            QTextImageFormat img = f.toImageFormat();
            const QString name = img.name();
            const QString path = name.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)
                ? QUrl(name).toLocalFile()
                : name;
            if (path != name) {
                img.setName(path);
                fix.setCharFormat(img);
            }
        }
        m_text.normalise();
        m_text.loadPictures();
        return dropped;
    }
    if (source->hasImage()) {
        const QImage image = qvariant_cast<QImage>(source->imageData());
        // In the user folder: the work folder goes when the program ends.
        const QString path = SavePastedPicture(image, ImportFolder());
        if (!path.isEmpty()) {
            m_text.insertPicture(c, path);
            return 0;
        }
    }
    if (source->hasText())
        c.insertText(source->text());
    return 0;
}

void TRichTextEdit::paintEvent(QPaintEvent *event)
{
    QTextEdit::paintEvent(event);
    // Picture bullets and numbers from a start other than 1: Qt 6.4 draws neither.
    QPainter p(viewport());
    m_text.drawListMarkers(p, *document(),
                           QPointF(-horizontalScrollBar()->value(), -verticalScrollBar()->value()));
}

void TRichTextEdit::keyPressEvent(QKeyEvent *event)
{
    const bool back = event->key() == Qt::Key_Backtab
        || (event->key() == Qt::Key_Tab && (event->modifiers() & Qt::ShiftModifier));
    const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    if (tab && !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))) {
        QTextCursor c = textCursor();
        if (c.currentTable()) {
            if (MoveToNextCell(c, back))
                setTextCursor(c);
            event->accept();
            return;
        }
    }
    QTextEdit::keyPressEvent(event);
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

int AskSaveObjectChanges(const QString &object)
{
    return AskMessageBox(
        QStringLiteral("Save changes to %s? ").replace(QStringLiteral("%s"), object),
        {TMessageService::Yes, TMessageService::No, TMessageService::Cancel},
        TMessageService::Warning);
}

bool TRichTextEdit::replacePicture(int position, const QString &file)
{
    const QImage img(file);
    if (img.isNull()) {
        AskMessageBox(QStringLiteral("Cannot read picture from file ") + file,
                      {TMessageService::Ok}, TMessageService::Error);
        return false;
    }
    QTextCursor c(document());
    c.setPosition(position);
    c.setPosition(position + 1, QTextCursor::KeepAnchor);
    QTextImageFormat f = c.charFormat().toImageFormat();
    document()->addResource(QTextDocument::ImageResource, QUrl(file), img);
    f.setName(file);
    f.setWidth(img.width());
    f.setHeight(img.height());
    c.setCharFormat(f); // the hyperlink data stays with the format
    return true;
}
