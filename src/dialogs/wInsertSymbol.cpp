/*
 * Runs the Insert Symbol dialog. TSymbolGrid draws one cell per character code, starting at 32, in
 * the chosen font, and turns clicks and arrow keys into a selected code. TZoomPanel sits inside
 * the grid's viewport and shows that character enlarged over its cell. TfrmInsertSymbol joins
 * them: changing the font refills the character-set list, changing the set resizes the grid, and
 * every selectionChanged signal re-runs cellSelected. cellSelected updates the code label and the
 * Insert button and moves the zoom panel. After the dialog closes, GetSymbol and SymbolCharacter
 * read the grid and the combo boxes.
 */
#include "wInsertSymbol.h"

#include "cwRichStyles.h"
#include "cwSymbolMap.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>

TSymbolGrid::TSymbolGrid(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setBackgroundRole(QPalette::Base);
    // The minimum size fits 28 cells of 20 pixels across and 8 rows of 24 pixels, plus 4 pixels,
    // so an 8-bit set is shown whole without scrolling.
    setMinimumSize(28 * 20, 8 * cellHeight() + 4);
}

void TSymbolGrid::setFontName(const QString &name)
{
    m_fontName = name;
    viewport()->update();
}

void TSymbolGrid::setCharset(int charset)
{
    m_charset = charset;
    m_rows = charset == kUnicodeCharset ? 2340 : 8;
    // The last code is rows * 28 + 31: 255 for 8 rows, 65551 for 2340. A selection past the new
    // last code falls back to the first cell, 32.
    if (m_selected > m_rows * kColumns + 31)
        m_selected = 32;
    // The row count changed, so the scroll range must be recomputed before repainting.
    updateScroll();
    viewport()->update();
}

QString TSymbolGrid::cellText(int code) const
{
    const char32_t ch = CharsetToUnicode(code, m_charset, m_fontName);
    // A code with no mapping (0) gives an empty cell text rather than a NUL character.
    return ch ? QString::fromUcs4(&ch, 1) : QString();
}

QRect TSymbolGrid::cellRect(int code) const
{
    const int index = code - 32;
    const int w = viewport()->width() / kColumns;
    // Cells are numbered from 32. Code 183 gives index 151, so column 11 and row 5. Its top is (5
    // - first visible row) * 24, so the rectangle moves with the scroll bar and can lie above or
    // below the viewport.
    return QRect((index % kColumns) * w, (index / kColumns) * cellHeight()
                                             - verticalScrollBar()->value() * cellHeight(),
                 w, cellHeight());
}

int TSymbolGrid::codeAt(const QPoint &pos) const
{
    // The width is at least 1 so a very narrow viewport cannot cause division by zero.
    const int w = std::max(1, viewport()->width() / kColumns);
    const int col = pos.x() / w;
    const int row = pos.y() / cellHeight() + verticalScrollBar()->value();
    // Points right of the last column or below the last row give -1, and callers ignore them.
    if (col < 0 || col >= kColumns || row < 0 || row >= m_rows)
        return -1;
    return row * kColumns + col + 32;
}

void TSymbolGrid::selectCode(int code)
{
    // Codes outside the grid are dropped. This is how arrow keys stop at the first and last cell.
    if (code < 32 || code > m_rows * kColumns + 31)
        return;
    m_selected = code;
    const int row = (code - 32) / kColumns;
    const int visible = std::max(1, viewport()->height() / cellHeight());
    QScrollBar *bar = verticalScrollBar();
    // The view scrolls only as far as needed to bring the row into view: up to it as the top row,
    // or down to it as the bottom row.
    if (row < bar->value())
        bar->setValue(row);
    else if (row >= bar->value() + visible)
        bar->setValue(row - visible + 1);
    viewport()->update();
    // The signal is emitted even when the code did not change, so listeners also re-place the zoom
    // panel.
    emit selectionChanged(code);
}

void TSymbolGrid::updateScroll()
{
    const int visible = std::max(1, viewport()->height() / cellHeight());
    // The largest scroll value leaves the last row at the bottom of a full viewport.
    verticalScrollBar()->setRange(0, std::max(0, m_rows - visible));
    verticalScrollBar()->setPageStep(visible);
}

void TSymbolGrid::paintEvent(QPaintEvent *)
{
    QPainter p(viewport());
    QFont font(m_fontName);
    // The font grows with the widget. At 640 by 300, min(640, 600) * 10 / 320 gives 19 points; 6
    // points is the floor.
    const int points = qRound(std::min(width(), 2 * height()) * 10.0 / 320.0);
    font.setPointSize(std::max(6, points));
    p.setFont(font);
    const int first = verticalScrollBar()->value();
    // One row more than fits is drawn so a partly visible bottom row is not left blank.
    const int visible = viewport()->height() / cellHeight() + 1;
    for (int row = first; row < std::min(m_rows, first + visible); ++row) {
        for (int col = 0; col < kColumns; ++col) {
            const int code = row * kColumns + col + 32;
            const QRect r = cellRect(code);
            p.setPen(palette().color(QPalette::Mid));
            p.drawRect(r.adjusted(0, 0, -1, -1));
            if (code == m_selected)
                p.fillRect(r.adjusted(1, 1, -1, -1), palette().color(QPalette::Highlight));
            p.setPen(code == m_selected ? palette().color(QPalette::HighlightedText)
                                        : palette().color(QPalette::Text));
            p.drawText(r, Qt::AlignCenter, cellText(code));
        }
    }
}

void TSymbolGrid::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScroll();
    // The selected cell moves when the cell width changes, so listeners are told again.
    emit selectionChanged(m_selected);
}

void TSymbolGrid::scrollContentsBy(int, int)
{
    viewport()->update();
    // QAbstractScrollArea does not move the viewport's contents itself, so the visible rows are
    // repainted from the new scroll value. The zoom panel is then moved to follow its cell.
    emit selectionChanged(m_selected);
}

void TSymbolGrid::mousePressEvent(QMouseEvent *event)
{
    const int code = codeAt(event->position().toPoint());
    if (code >= 0)
        selectCode(code);
}

void TSymbolGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    const int code = codeAt(event->position().toPoint());
    if (code >= 0) {
        selectCode(code);
        emit activated(code);
    }
}

void TSymbolGrid::keyPressEvent(QKeyEvent *event)
{
    int code = m_selected;
    switch (event->key()) {
    case Qt::Key_Left:
        --code;
        break;
    case Qt::Key_Right:
        // Codes run on across rows, so Right at the end of a row moves to the start of the next
        // one.
        ++code;
        break;
    case Qt::Key_Up:
        code -= kColumns;
        break;
    case Qt::Key_Down:
        code += kColumns;
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    selectCode(code);
}

void TSymbolGrid::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    // The dialog shows the zoom panel only once the grid has focus.
    emit focused();
}

TZoomPanel::TZoomPanel(QWidget *parent)
    : QWidget(parent)
{
    // Mouse clicks fall through the panel to the grid cell underneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TZoomPanel::showText(const QString &text, const QString &fontName, const QRect &cell)
{
    m_text = text;
    m_fontName = fontName;
    // The panel extends 10 pixels past the cell on each side. With a 24-pixel cell it is 44 high,
    // and the text is drawn 34 pixels high.
    QRect r = cell.adjusted(-10, -10, 10, 10);
    QFont font(fontName);
    font.setPixelSize(std::max(6, r.height() - 10));
    const int textWidth = QFontMetrics(font).horizontalAdvance(text) + 10;
    if (textWidth > r.width())
        r.adjust(-(textWidth - r.width()) / 2, 0, (textWidth - r.width() + 1) / 2, 0);
    setGeometry(r);
    update();
}

void TZoomPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Highlight));
    p.setPen(palette().color(QPalette::Dark));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    QFont font(m_fontName);
    font.setPixelSize(std::max(6, height() - 10));
    p.setFont(font);
    p.setPen(palette().color(QPalette::HighlightedText));
    p.drawText(rect(), Qt::AlignCenter, m_text);
}

TfrmInsertSymbol::TfrmInsertSymbol(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Insert Symbol"));
    cbFont = new QComboBox(this);
    cbFont->addItems(ScreenFontFamilies());
    cbCharset = new QComboBox(this);
    lblCharset = new QLabel(QStringLiteral("&Character Set:"), this);
    lblCharset->setBuddy(cbCharset);
    auto *lblFont = new QLabel(QStringLiteral("&Font:"), this);
    lblFont->setBuddy(cbFont);
    grid = new TSymbolGrid(this);
    lblCode = new QLabel(this);
    btnInsert = new QPushButton(QStringLiteral("&Insert"), this);
    btnInsert->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);

    auto *top = new QHBoxLayout;
    top->addWidget(lblFont);
    top->addWidget(cbFont, 1);
    top->addWidget(lblCharset);
    top->addWidget(cbCharset, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(lblCode, 1);
    bottom->addWidget(btnInsert);
    bottom->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grid, 1);
    layout->addLayout(bottom);

    // The panel is a child of the grid's viewport, so cellRect's viewport coordinates place it
    // directly.
    zoom = new TZoomPanel(grid->viewport());
    zoom->hide();

    connect(cbFont, &QComboBox::currentIndexChanged, this, &TfrmInsertSymbol::fontChanged);
    connect(cbCharset, &QComboBox::currentIndexChanged, this, &TfrmInsertSymbol::charsetChanged);
    connect(grid, &TSymbolGrid::selectionChanged, this, &TfrmInsertSymbol::cellSelected);
    connect(grid, &TSymbolGrid::activated, this, [this] {
        if (btnInsert->isEnabled())
            accept();
    });
    connect(grid, &TSymbolGrid::focused, this, [this] {
        zoom->show();
        cellSelected();
    });
    connect(btnInsert, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    const int symbol = cbFont->findText(QStringLiteral("Symbol"), Qt::MatchFixedString);
    {
        // Signals are blocked so fontChanged does not run before the character-set list exists.
        // The grid's font is set by hand just after.
        const QSignalBlocker block(cbFont);
        cbFont->setCurrentIndex(symbol >= 0 ? symbol : 0);
    }
    // The grid is drawn in the font chosen from the first paint on.
    grid->setFontName(cbFont->currentText());
    fillCharsets();
    const int symbolSet = cbCharset->findData(kSymbolCharset);
    if (symbolSet >= 0)
        cbCharset->setCurrentIndex(symbolSet);
    // This is called directly because setCurrentIndex emits no signal when the Symbol set is
    // missing or already current.
    charsetChanged();
    grid->selectCode(183);
    resize(640, 360);
}

void TfrmInsertSymbol::fillCharsets()
{
    // An empty list, as on the first call, is treated as if Unicode were chosen before.
    const int previous = cbCharset->currentData().isValid() ? cbCharset->currentData().toInt()
                                                            : kUnicodeCharset;
    // No signals fire while the list is rebuilt, so every caller must call charsetChanged
    // afterwards.
    const QSignalBlocker block(cbCharset);
    cbCharset->clear();
    if (m_allowUnicode)
        cbCharset->addItem(QStringLiteral("Unicode"), kUnicodeCharset);
    for (const TCharsetEntry &e : FontCharsets(cbFont->currentText()))
        cbCharset->addItem(e.name, e.value);
    const int again = cbCharset->findData(previous);
    // The previous set is kept when the new font still offers it; otherwise the first entry is
    // chosen.
    cbCharset->setCurrentIndex(again >= 0 ? again : 0);
}

void TfrmInsertSymbol::SetCharsetChoice(bool allowUnicode, bool showCharsets)
{
    m_allowUnicode = allowUnicode;
    fillCharsets();
    if (!showCharsets) {
        // The "default" set (value 1) is used and the choice is not offered.
        const QSignalBlocker block(cbCharset);
        if (cbCharset->findData(kUnicodeCharset) < 0)
            cbCharset->insertItem(0, QStringLiteral("default"), kUnicodeCharset);
        cbCharset->setCurrentIndex(cbCharset->findData(kUnicodeCharset));
    }
    cbCharset->setVisible(showCharsets);
    lblCharset->setVisible(showCharsets);
    charsetChanged();
}

void TfrmInsertSymbol::fontChanged()
{
    grid->setFontName(cbFont->currentText());
    fillCharsets();
    charsetChanged();
}

void TfrmInsertSymbol::charsetChanged()
{
    grid->setCharset(cbCharset->currentData().toInt());
    cellSelected();
}

void TfrmInsertSymbol::cellSelected()
{
    const int code = grid->selectedCode();
    const int charset = cbCharset->currentData().toInt();
    const bool unicode = charset == kUnicodeCharset;
    const bool valid = CharsetToUnicode(code, charset, cbFont->currentText()) != 0;
    btnInsert->setEnabled(valid);
    // Insert is enabled only for a code that maps to a character. The activated handler checks
    // this, so a double click on an empty cell does not close the dialog.
    if (!valid && unicode)
        lblCode->setText(QStringLiteral("(no character)"));
    else if (unicode)
        lblCode->setText(QStringLiteral("Character code: Unicode %1").arg(code));
    else
        lblCode->setText(QStringLiteral("Character code : %1").arg(code));
    zoom->showText(grid->cellText(code), cbFont->currentText(), grid->cellRect(code));
}

TfrmInsertSymbol::TSymbol TfrmInsertSymbol::GetSymbol() const
{
    // The code is the raw cell number in the chosen set, not mapped to Unicode.
    return {grid->selectedCode(), cbFont->currentText(), cbCharset->currentData().toInt()};
}

char32_t TfrmInsertSymbol::SymbolCharacter() const
{
    const TSymbol s = GetSymbol();
    return CharsetToUnicode(s.code, s.charset, s.fontName);
}
