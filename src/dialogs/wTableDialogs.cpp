/*
 * Holds the table dialogs of the editor: new table, inserting, deleting or splitting rows and
 * columns, table properties and table text. Each one builds its controls in its constructor.
 * Callers read the chosen values through getters, or pass whole value structs in with SetValues
 * and take them back with Values, usually before exec and after it is accepted. Shared helpers
 * make range-limited spin boxes, an OK and Cancel box wired to accept and reject, and colour
 * buttons with a default choice.
 */
#include "wTableDialogs.h"

#include "wDialogKit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The range is set before the value because a spin box clamps to its current range (0 to 99 by
// default), which would turn 300 into 99.
QSpinBox *spin(QWidget *parent, int low, int high, int value)
{
    auto *box = new QSpinBox(parent);
    box->setRange(low, high);
    box->setValue(value);
    return box;
}

// Gives the buttons their own mnemonic texts and ties AcceptRole and RejectRole to accept and
// reject, so exec reports which was pressed.
QDialogButtonBox *okCancel(QDialog *dialog)
{
    auto *buttons = new QDialogButtonBox(dialog);
    buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

TColorButton *colourChoice(QWidget *parent, const QColor &defaultShows)
{
    auto *button = new TColorButton(QStringLiteral("Default Color"),
                                    QStringLiteral("More Colors .."), parent, defaultShows);
    return button;
}

} // namespace

// --- New Table ---

TfrmTableNew::TfrmTableNew(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("New Table"));
    // Rows and columns run from 1 to 99 and start at 3.
    edtRows = spin(this, 1, 99, 3);
    edtColumns = spin(this, 1, 99, 3);
    chkWidth = new QCheckBox(QStringLiteral("Specify &Width: "), this);
    edtWidth = spin(this, 1, 9999, 300);
    // The width box stays disabled until "Specify Width" is checked; the toggled connection keeps
    // the two in step.
    edtWidth->setEnabled(false);
    connect(chkWidth, &QCheckBox::toggled, edtWidth, &QWidget::setEnabled);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&Number of Rows: "), edtRows);
    form->addRow(QStringLiteral("&Number of Columns: "), edtColumns);
    auto *widthRow = new QHBoxLayout;
    widthRow->addWidget(edtWidth);
    widthRow->addWidget(new QLabel(QStringLiteral("pixels"), this));
    form->addRow(chkWidth, widthRow);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(okCancel(this));
}

int TfrmTableNew::Rows() const
{
    return edtRows->value();
}

int TfrmTableNew::Columns() const
{
    return edtColumns->value();
}

int TfrmTableNew::TableWidth() const
{
    // Returns 0 when no width is specified; the width box's minimum of 1 means 0 never comes from
    // the box itself.
    return chkWidth->isChecked() ? edtWidth->value() : 0;
}

// --- Insert, delete or split rows and columns ---

TfrmTableSelectRowCol::TfrmTableSelectRowCol(Mode mode, QWidget *parent)
    : QDialog(parent)
    , m_mode(mode)
{
    // These captions are indexed by the Mode value, so each array must list its texts in the order
    // of Mode's enumerators.
    static const char *captions[]
        = {"Insert Rows or Columns", "Delete Rows or Columns", "Split Cell"};
    static const char *rows[] = {"Insert &Rows", "Delete &Rows", "Split into &rows"};
    static const char *columns[] = {"Insert &Columns", "Delete &Columns", "Split into &columns"};
    setWindowTitle(QLatin1String(captions[mode]));
    rbRows = new QRadioButton(QLatin1String(rows[mode]), this);
    rbColumns = new QRadioButton(QLatin1String(columns[mode]), this);
    rbRows->setChecked(true);
    lblCount = new QLabel(this);
    // A split needs at least two parts, so its value starts at 2 and its minimum is raised to 2;
    // insert and delete range from 1 to 99.
    edtCount = spin(this, 1, 99, mode == Split ? 2 : 1);
    if (mode == Split)
        edtCount->setMinimum(2);
    // The buddy makes the label's mnemonic move focus to the count box.
    lblCount->setBuddy(edtCount);
    // rbBefore and rbAfter share this group box as parent, which makes them exclusive apart from
    // rbRows and rbColumns.
    auto *position = new QGroupBox(this);
    rbBefore = new QRadioButton(position);
    rbAfter = new QRadioButton(position);
    rbBefore->setChecked(true);
    auto *pl = new QVBoxLayout(position);
    pl->addWidget(rbBefore);
    pl->addWidget(rbAfter);
    auto *layout = new QVBoxLayout(this);
    auto *kind = new QHBoxLayout;
    kind->addWidget(rbRows);
    kind->addWidget(rbColumns);
    layout->addLayout(kind);
    auto *count = new QHBoxLayout;
    count->addWidget(lblCount);
    count->addWidget(edtCount);
    layout->addLayout(count);
    layout->addWidget(position);
    layout->addWidget(okCancel(this));
    // Deleting and splitting have no position part.
    position->setVisible(mode == Insert);
    // One signal is enough because rbRows and rbColumns share a parent and are auto-exclusive, so
    // any change of kind toggles rbRows.
    connect(rbRows, &QRadioButton::toggled, this, &TfrmTableSelectRowCol::updateCaptions);
    // Called once directly, because setChecked ran before the connection existed.
    updateCaptions();
}

void TfrmTableSelectRowCol::updateCaptions()
{
    const bool rows = rbRows->isChecked();
    lblCount->setText(rows ? QStringLiteral("&Number of rows : ")
                           : QStringLiteral("&Number of columns : "));
    rbBefore->setText(rows ? QStringLiteral("&Above the current row")
                           : QStringLiteral("&Left side of the current column"));
    rbAfter->setText(rows ? QStringLiteral("&Below the current row")
                          : QStringLiteral("&Right side of the current column"));
}

bool TfrmTableSelectRowCol::Rows() const
{
    return rbRows->isChecked();
}

int TfrmTableSelectRowCol::Count() const
{
    return edtCount->value();
}

bool TfrmTableSelectRowCol::Before() const
{
    // Only meaningful in Insert mode, the only mode that shows the position choice.
    return rbBefore->isChecked();
}

// --- Table Properties ---

TfrmTableProperty::TfrmTableProperty(bool showCells, QWidget *parent)
    : QDialog(parent)
    , m_showCells(showCells)
{
    setWindowTitle(QStringLiteral("Table Properties"));
    tabs = new QTabWidget(this);
    auto *table = new QWidget(tabs);
    // Border, padding and spacing each range from 0 to 99.
    edtBorder = spin(table, 0, 99, 1);
    edtPadding = spin(table, 0, 99, 1);
    edtSpacing = spin(table, 0, 99, 2);
    btnColor = colourChoice(table, Qt::white);
    btnBorder = colourChoice(table, Qt::black);
    btnLight = colourChoice(table, QColor(0xC0, 0xC0, 0xC0));
    btnDark = colourChoice(table, QColor(0x80, 0x80, 0x80));
    auto *tf = new QFormLayout(table);
    tf->addRow(QStringLiteral("Border Width: "), edtBorder);
    tf->addRow(QStringLiteral("Cell Padding: "), edtPadding);
    tf->addRow(QStringLiteral("Cell Spacing: "), edtSpacing);
    auto *background = new QGroupBox(QStringLiteral("Background"), table);
    auto *bl = new QFormLayout(background);
    bl->addRow(QStringLiteral("Color: "), btnColor);
    tf->addRow(background);
    auto *borders = new QGroupBox(QStringLiteral("Border"), table);
    auto *bf = new QFormLayout(borders);
    bf->addRow(QStringLiteral("Border Color: "), btnBorder);
    bf->addRow(QStringLiteral("Light Color: "), btnLight);
    bf->addRow(QStringLiteral("Dark Color: "), btnDark);
    tf->addRow(borders);
    tabs->addTab(table, QStringLiteral("Table"));

    auto *cells = new QWidget(tabs);
    cbHorizontal = new QComboBox(cells);
    cbHorizontal->addItems({QStringLiteral("(Default)"), QStringLiteral("Left"),
                            QStringLiteral("Right"), QStringLiteral("Center")});
    cbVertical = new QComboBox(cells);
    cbVertical->addItems({QStringLiteral("(Default)"), QStringLiteral("Top"),
                          QStringLiteral("Center"), QStringLiteral("Bottom")});
    btnCellBorder = colourChoice(cells, Qt::black);
    btnCellLight = colourChoice(cells, QColor(0xC0, 0xC0, 0xC0));
    btnCellDark = colourChoice(cells, QColor(0x80, 0x80, 0x80));
    btnCellColor = colourChoice(cells, Qt::white);
    auto *cf = new QFormLayout(cells);
    cf->addRow(QStringLiteral("Hori&zontal: "), cbHorizontal);
    cf->addRow(QStringLiteral("&Vertical: "), cbVertical);
    cf->addRow(QStringLiteral("Border Color:  "), btnCellBorder);
    cf->addRow(QStringLiteral("Light Color:  "), btnCellLight);
    cf->addRow(QStringLiteral("Dark Color:  "), btnCellDark);
    cf->addRow(QStringLiteral("Color: "), btnCellColor);
    // Without showCells the cell controls are hidden rather than deleted, so SetValues and Values
    // still reach them.
    if (showCells)
        tabs->addTab(cells, QStringLiteral("Cells "));
    else
        cells->hide();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addWidget(okCancel(this));
}

void TfrmTableProperty::ShowCellsTab()
{
    // Index 1 is the "Cells" tab, which exists only when showCells was given.
    if (m_showCells)
        tabs->setCurrentIndex(1);
}

void TfrmTableProperty::SetValues(const TTablePropValues &v)
{
    edtBorder->setValue(v.borderWidth);
    edtPadding->setValue(v.cellPadding);
    edtSpacing->setValue(v.cellSpacing);
    btnColor->setColour(v.colour);
    btnBorder->setColour(v.b);
    btnLight->setColour(v.l);
    btnDark->setColour(v.d);
    // Clamped to the four combo entries (0 to 3), with 0 as "(Default)".
    cbHorizontal->setCurrentIndex(std::clamp(v.horizontal, 0, 3));
    cbVertical->setCurrentIndex(std::clamp(v.vertical, 0, 3));
    btnCellBorder->setColour(v.cellB);
    btnCellLight->setColour(v.cellL);
    btnCellDark->setColour(v.cellD);
    btnCellColor->setColour(v.cellColour);
}

TTablePropValues TfrmTableProperty::Values() const
{
    TTablePropValues v;
    v.borderWidth = edtBorder->value();
    v.cellPadding = edtPadding->value();
    v.cellSpacing = edtSpacing->value();
    v.colour = btnColor->colour();
    v.b = btnBorder->colour();
    v.l = btnLight->colour();
    v.d = btnDark->colour();
    // The combo index is returned as it stands: 0 "(Default)", then Left, Right and Center
    // horizontally and Top, Center and Bottom vertically.
    v.horizontal = cbHorizontal->currentIndex();
    v.vertical = cbVertical->currentIndex();
    v.cellB = btnCellBorder->colour();
    v.cellL = btnCellLight->colour();
    v.cellD = btnCellDark->colour();
    v.cellColour = btnCellColor->colour();
    return v;
}

// --- Table Text ---

TfrmTableFont::TfrmTableFont(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Table Text"));
    cbFont = new TFontCombo(this);
    // Size ranges from 8 to 64 and starts at 10; SetValues values outside that range are clamped
    // by the spin box.
    edtSize = spin(this, 8, 64, 10);
    auto toggle = [this](const QString &text) {
        auto *b = new QToolButton(this);
        b->setText(text);
        b->setCheckable(true);
        return b;
    };
    btnBold = toggle(QStringLiteral("Bold"));
    btnItalic = toggle(QStringLiteral("Italic"));
    btnUnderline = toggle(QStringLiteral("Underline"));
    btnColor = new TColorButton(QString(), QStringLiteral("More Color .."), this);
    btnLeft = toggle(QStringLiteral("Align Left"));
    btnCenter = toggle(QStringLiteral("Align Center"));
    btnRight = toggle(QStringLiteral("Align Right"));
    btnJustify = toggle(QStringLiteral("Justify"));
    // The exclusive group keeps exactly one alignment checked; bold, italic and underline stay
    // independent toggles.
    auto *align = new QButtonGroup(this);
    align->setExclusive(true);
    for (QToolButton *b : {btnLeft, btnCenter, btnRight, btnJustify})
        align->addButton(b);
    // Left is the starting alignment.
    btnLeft->setChecked(true);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Font: "), cbFont);
    form->addRow(QStringLiteral("Size: "), edtSize);
    auto *styles = new QHBoxLayout;
    styles->addWidget(btnBold);
    styles->addWidget(btnItalic);
    styles->addWidget(btnUnderline);
    form->addRow(styles);
    form->addRow(QStringLiteral("Text Color: "), btnColor);
    auto *aligns = new QHBoxLayout;
    for (QToolButton *b : {btnLeft, btnCenter, btnRight, btnJustify})
        aligns->addWidget(b);
    form->addRow(QStringLiteral("Alignment:"), aligns);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(okCancel(this));
}

// Any alignment other than center, right or justify checks Left; the exclusive group unchecks the
// previous choice.
void TfrmTableFont::SetValues(const TTableFontValues &v)
{
    cbFont->setFontName(v.fontName);
    edtSize->setValue(v.size);
    btnBold->setChecked(v.bold);
    btnItalic->setChecked(v.italic);
    btnUnderline->setChecked(v.underline);
    btnColor->setColour(v.colour);
    (v.alignment == AlignCenterValue        ? btnCenter
         : v.alignment == AlignRightValue   ? btnRight
         : v.alignment == AlignJustifyValue ? btnJustify
                                            : btnLeft)
        ->setChecked(true);
}

TTableFontValues TfrmTableFont::Values() const
{
    TTableFontValues v;
    v.fontName = cbFont->fontName();
    v.size = edtSize->value();
    v.bold = btnBold->isChecked();
    v.italic = btnItalic->isChecked();
    v.underline = btnUnderline->isChecked();
    v.colour = btnColor->colour();
    // The reverse of SetValues: the checked button gives the value, with Left when none of the
    // others is checked.
    v.alignment = btnCenter->isChecked() ? AlignCenterValue
        : btnRight->isChecked()          ? AlignRightValue
        : btnJustify->isChecked()        ? AlignJustifyValue
                                         : AlignLeftValue;
    return v;
}
