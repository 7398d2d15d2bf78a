/*
 * Implements TCodeEdit, a plain-text editor whose key handling indents and trims lines, paints a
 * margin guide and offers a reduced context menu. It also implements TfrmEditorHtmlCode, which
 * wraps the editor with a toolbar, an HTML highlighter on its document and OK/Cancel buttons. A
 * caller puts text in with SetCode, runs the dialog and reads the result with GetCode; the
 * toolbar's Open replaces the text through OpenFile.
 */
#include "wEditorHtmlCode.h"

#include "cwHtmlHighlighter.h"
#include "gwCommonFunc.h"
#include "gwMessages.h"
#include "wEditorSupport.h"

#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QFile>
#include <QFontDatabase>
#include <QMenu>
#include <QPainter>
#include <QTextBlock>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

QFont CodeFont()
{
    // The TypeWriter hint and fixed pitch let a monospaced fallback be chosen when Courier New is
    // not installed.
    QFont font(QStringLiteral("Courier New"), 9);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    return font;
}

} // namespace

TCodeEdit::TCodeEdit(QWidget *parent)
    : QPlainTextEdit(parent)
{
    setFont(CodeFont());
    setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab stops are kTabWidth spaces wide. This affects only real tab characters, such as those in
    // opened or pasted text, since a typed Tab inserts spaces.
    setTabStopDistance(fontMetrics().horizontalAdvance(QLatin1Char(' ')) * kTabWidth);
}

void TCodeEdit::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // F1 and Shift+Enter are swallowed so that the base class does not act on them.
    if (event->key() == Qt::Key_F1 || (enter && (event->modifiers() & Qt::ShiftModifier))) {
        event->accept(); // no function here
        return;
    }
    if (event->key() == Qt::Key_Tab && event->modifiers() == Qt::NoModifier) {
        QTextCursor c = textCursor();
        const int column = c.positionInBlock();
        // Pads to the next multiple of kTabWidth: at column 3 it inserts 1 space, and at column 4
        // it inserts 2.
        c.insertText(QString(kTabWidth - column % kTabWidth, QLatin1Char(' ')));
        return;
    }
    // Everything sits in one edit block, so a single Undo reverts the whole Enter.
    if (enter && event->modifiers() == Qt::NoModifier) {
        QTextCursor c = textCursor();
        c.beginEditBlock();
        c.removeSelectedText();
        const QString line = c.block().text();
        const int at = c.positionInBlock();
        // The part before the cursor loses its trailing blanks; the new line takes the indent.
        const QString before = line.left(at);
        int keep = int(before.size());
        // isSpace also trims tabs, but only leading ' ' characters count toward the indent. For
        // example, "  abc  |def" keeps "  abc" and the new line starts with "  def"; a line of
        // blanks only is emptied and its new line has no indent.
        while (keep > 0 && before.at(keep - 1).isSpace())
            --keep;
        c.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, int(before.size()) - keep);
        c.removeSelectedText();
        int indent = 0;
        while (indent < keep && before.at(indent) == QLatin1Char(' '))
            ++indent;
        c.insertText(QStringLiteral("\n") + QString(indent, QLatin1Char(' ')));
        c.endEditBlock();
        // The widget's own cursor takes the position of the edited copy, after the inserted
        // indent.
        setTextCursor(c);
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TCodeEdit::paintEvent(QPaintEvent *event)
{
    QPlainTextEdit::paintEvent(event);
    QPainter p(viewport());
    // The guide sits after kRightMargin characters of text, shifted by the horizontal scroll
    // offset and the document margin. It is painted after the base class so it lies over the text.
    const int x = int(contentOffset().x() + document()->documentMargin()
                      + fontMetrics().horizontalAdvance(QString(kRightMargin, QLatin1Char('x'))));
    p.setPen(QColor(192, 192, 192));
    p.drawLine(x, 0, x, viewport()->height());
}

void TCodeEdit::contextMenuEvent(QContextMenuEvent *event)
{
    // The standard menu is replaced: only Cut, Copy, Paste and Select All are offered, with no
    // Undo or Redo.
    QMenu menu(this);
    menu.addAction(QStringLiteral("Cut"), QKeySequence(QStringLiteral("Ctrl+X")), this,
                   &QPlainTextEdit::cut);
    menu.addAction(QStringLiteral("Copy"), QKeySequence(QStringLiteral("Ctrl+C")), this,
                   &QPlainTextEdit::copy);
    menu.addAction(QStringLiteral("Paste"), QKeySequence(QStringLiteral("Ctrl+V")), this,
                   &QPlainTextEdit::paste);
    menu.addAction(QStringLiteral("Select All"), QKeySequence(QStringLiteral("Ctrl+A")), this,
                   &QPlainTextEdit::selectAll);
    menu.exec(event->globalPos());
}

TfrmEditorHtmlCode::TfrmEditorHtmlCode(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Html Editor"));
    // These flags add a maximize button to the dialog.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    auto *layout = new QVBoxLayout(this);
    auto *tools = new QToolBar(this);
    m_edit = new TCodeEdit(this);
    // The highlighter works on the editor's document, so it colours both typed and loaded text.
    m_highlighter = new THtmlHighlighter(m_edit->document());
    tools->addAction(QStringLiteral("Open"), this, [this] {
        QString folder;
        const QStringList files = ChooseEditorFiles(
            this,
            QStringLiteral("Text Files (*.txt)|*.txt|Html Files (*.htm, *.html)|*.htm;*.html|"
                           "All Files (*.*)|*.*"),
            folder, false);
        // Only the first chosen file is opened.
        if (!files.isEmpty())
            OpenFile(files.first());
    });
    tools->addSeparator();
    tools->addAction(QStringLiteral("Undo"), m_edit, &QPlainTextEdit::undo);
    tools->addAction(QStringLiteral("Redo"), m_edit, &QPlainTextEdit::redo);
    tools->addSeparator();
    tools->addAction(QStringLiteral("Cut"), m_edit, &QPlainTextEdit::cut);
    tools->addAction(QStringLiteral("Copy"), m_edit, &QPlainTextEdit::copy);
    tools->addAction(QStringLiteral("Paste"), m_edit, &QPlainTextEdit::paste);
    layout->addWidget(tools);
    layout->addWidget(m_edit, 1);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(720, 480);
}

void TfrmEditorHtmlCode::SetCode(const QString &text)
{
    m_edit->setPlainText(text);
}

QString TfrmEditorHtmlCode::GetCode() const
{
    return m_edit->toPlainText();
}

bool TfrmEditorHtmlCode::OpenFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // On failure the text is left unchanged, and the message names the path and Qt's reason.
        ShowMessageBox(QStringLiteral("Cannot open %1: %2").arg(path, file.errorString()));
        return false;
    }
    const QByteArray bytes = file.readAll();
    // Selected and replaced in one step, so that Undo brings the old text back.
    QTextCursor c(m_edit->document());
    c.select(QTextCursor::Document);
    c.insertText(DecodeText(bytes));
    return true;
}
