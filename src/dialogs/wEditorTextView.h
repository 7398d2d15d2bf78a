#pragma once

#include <QTextEdit>

class TRichText;

// "Save changes to this <object>? " with Yes, No and Cancel, as the editor windows ask when
// they are closed with changes.
int AskSaveObjectChanges(const QString &object);

// The editing component of the text and table editor windows: a QTextEdit over a TRichText's
// document that draws picture bullets, copies and pastes with the component's own clipboard
// form and reports double clicks on pictures.
class TRichTextEdit : public QTextEdit
{
    Q_OBJECT
public:
    TRichTextEdit(TRichText &text, QWidget *parent = nullptr);
    // The picture at a document position, or an empty name.
    QString pictureAt(int position) const;
    // Puts the picture file in place of the picture at position, keeping the character's
    // other settings (its link among them). False, after telling the user, when the file is
    // not a readable picture.
    bool replacePicture(int position, const QString &file);

signals:
    void pictureDoubleClicked(int position);

protected:
    void insertFromMimeData(const QMimeData *source) override;
    QMimeData *createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void paintEvent(QPaintEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    // Tab and Shift+Tab in a table go from cell to cell.
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The paste itself; returns how many web pictures were left out.
    int insertMimeData(QTextCursor &c, const QMimeData *source);

    TRichText &m_text;
};
