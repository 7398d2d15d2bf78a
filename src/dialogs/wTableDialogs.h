#pragma once

#include "cwRichTable.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QToolButton;
class TColorButton;
class TFontCombo;

// The small dialogs of the table editor. Each is filled through setters, edited, and read
// back through getters by the caller after OK.

// "New Table": rows, columns and an optional width.
class TfrmTableNew : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmTableNew(QWidget *parent = nullptr);
    int Rows() const;
    int Columns() const;
    // 0 when "Specify &Width: " is not checked.
    int TableWidth() const;

    QSpinBox *edtRows, *edtColumns, *edtWidth;
    QCheckBox *chkWidth;
};

// "Insert Rows or Columns", also used to delete and to split.
class TfrmTableSelectRowCol : public QDialog
{
    Q_OBJECT
public:
    enum Mode { Insert, Delete, Split };
    explicit TfrmTableSelectRowCol(Mode mode, QWidget *parent = nullptr);
    bool Rows() const;
    int Count() const;
    // Insert: above the current row / left of the current column.
    bool Before() const;

    QRadioButton *rbRows, *rbColumns, *rbBefore, *rbAfter;
    QSpinBox *edtCount;
    QLabel *lblCount;

private:
    void updateCaptions();
    Mode m_mode;
};

// "Table Properties" with its "Table" and "Cells " tabs.
struct TTablePropValues
{
    int borderWidth = 1;
    int cellPadding = 1;
    int cellSpacing = 2;
    std::uint32_t colour = kRichNoColour;
    std::uint32_t b = kRichNoColour, l = kRichNoColour, d = kRichNoColour;
    // The cells tab.
    int horizontal = 0; // 0 "(Default)", 1 Left, 2 Right, 3 Center
    int vertical = 0; // 0 "(Default)", 1 Top, 2 Center, 3 Bottom
    std::uint32_t cellB = kRichNoColour, cellL = kRichNoColour, cellD = kRichNoColour;
    std::uint32_t cellColour = kRichNoColour;
};

class TfrmTableProperty : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmTableProperty(bool showCells, QWidget *parent = nullptr);
    void SetValues(const TTablePropValues &values);
    TTablePropValues Values() const;
    bool CellsShown() const { return m_showCells; }
    void ShowCellsTab();

    QTabWidget *tabs;
    QSpinBox *edtBorder, *edtPadding, *edtSpacing;
    TColorButton *btnColor, *btnBorder, *btnLight, *btnDark;
    QComboBox *cbHorizontal, *cbVertical;
    TColorButton *btnCellBorder, *btnCellLight, *btnCellDark, *btnCellColor;

private:
    bool m_showCells;
};

// "Table Text": font, size, styles, colour and alignment.
struct TTableFontValues
{
    QString fontName = QStringLiteral("Arial");
    int size = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    std::uint32_t colour = 0;
    int alignment = AlignLeftValue;
};

class TfrmTableFont : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmTableFont(QWidget *parent = nullptr);
    void SetValues(const TTableFontValues &values);
    TTableFontValues Values() const;

    TFontCombo *cbFont;
    QSpinBox *edtSize;
    QToolButton *btnBold, *btnItalic, *btnUnderline;
    TColorButton *btnColor;
    QToolButton *btnLeft, *btnCenter, *btnRight, *btnJustify;
};
