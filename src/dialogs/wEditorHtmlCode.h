#pragma once

#include <QDialog>
#include <QPlainTextEdit>

class THtmlHighlighter;

// The code box of "Html Editor": fixed-pitch text with automatic indent, tabs written as
// spaces, trailing spaces trimmed from a line when it is ended, and a line at column 120.
class TCodeEdit : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit TCodeEdit(QWidget *parent = nullptr);
    static constexpr int kRightMargin = 120;
    static constexpr int kTabWidth = 2;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
};

// "Html Editor": the code of an HTML code element.
class TfrmEditorHtmlCode : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmEditorHtmlCode(QWidget *parent = nullptr);

    void SetCode(const QString &text);
    QString GetCode() const;
    // "Open": the file's content replaces the whole text; false when it cannot be read.
    bool OpenFile(const QString &path);
    TCodeEdit *editor() const { return m_edit; }
    THtmlHighlighter *highlighter() const { return m_highlighter; }

private:
    TCodeEdit *m_edit = nullptr;
    THtmlHighlighter *m_highlighter = nullptr;
};
