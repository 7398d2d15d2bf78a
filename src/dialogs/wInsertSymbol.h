#pragma once

#include <QAbstractScrollArea>
#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

// The character grid: 28 columns, 8 rows for an 8-bit set or 2340 in Unicode mode; the cell
// in row r, column c stands for the code r * 28 + c + 32.
class TSymbolGrid : public QAbstractScrollArea
{
    Q_OBJECT
public:
    static constexpr int kColumns = 28;
    explicit TSymbolGrid(QWidget *parent = nullptr);

    void setFontName(const QString &name);
    QString fontName() const { return m_fontName; }
    void setCharset(int charset);
    int rows() const { return m_rows; }
    int selectedCode() const { return m_selected; }
    void selectCode(int code);
    QRect cellRect(int code) const; // in viewport coordinates
    int codeAt(const QPoint &pos) const;
    QString cellText(int code) const;

signals:
    void selectionChanged(int code);
    void activated(int code);
    void focused();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    int cellHeight() const { return 24; }
    void updateScroll();
    QString m_fontName;
    int m_charset = 1;
    int m_rows = 2340;
    int m_selected = 183;
};

// The selected character drawn large over its cell.
class TZoomPanel : public QWidget
{
    Q_OBJECT
public:
    explicit TZoomPanel(QWidget *parent = nullptr);
    void showText(const QString &text, const QString &fontName, const QRect &cell);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QString m_fontName;
};

// "Insert Symbol": a character map from which the text editor inserts one character.
class TfrmInsertSymbol : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmInsertSymbol(QWidget *parent = nullptr);

    void SetCharsetChoice(bool allowUnicode, bool showCharsets);
    struct TSymbol
    {
        int code = 0;
        QString fontName;
        int charset = 1;
    };
    TSymbol GetSymbol() const;
    // The character to insert: the code mapped from its character set to Unicode.
    char32_t SymbolCharacter() const;

    QComboBox *cbFont = nullptr;
    QComboBox *cbCharset = nullptr;
    QLabel *lblCharset = nullptr;
    TSymbolGrid *grid = nullptr;
    QLabel *lblCode = nullptr;
    TZoomPanel *zoom = nullptr;
    QPushButton *btnInsert = nullptr;
    QPushButton *btnCancel = nullptr;

private:
    void fontChanged();
    void charsetChanged();
    void cellSelected();
    void fillCharsets();
    bool m_allowUnicode = true;
};
