// The text editor window's formatting commands and how its toolbar follows the caret.
#include "wEditorText.h"

#include "gwMessages.h"
#include "wEditorListStyle.h"
#include "wEditorTextView.h"

#include <QAction>
#include <QComboBox>
#include <QTextBlock>
#include <QTextList>
#include <QToolButton>

// While charFormatChanged is setting the toolbar from the caret (m_updating), the toolbar's
// signals reach this method and must not turn into edits. Bold, italic and underline take the new
// checked state of their action; every other code gets checked false and relies on the chosen
// font, size and colours.
void TfrmEditorText::ApplyConversion(int code)
{
    if (m_updating)
        return;
    TConversionArgs args;
    args.checked = code == ConvBold ? ActionBold->isChecked()
        : code == ConvItalic        ? ActionItalic->isChecked()
        : code == ConvUnderline     ? ActionUnderLine->isChecked()
                                    : false;
    args.fontName = m_chosenFont;
    args.fontSize = m_chosenSize;
    args.colour = m_fontColour;
    args.linkColour = m_linkColour;
    QTextCursor c = rvEditor->textCursor();
    const bool selected = c.hasSelection();
    m_rich.convertSelection(c, code, args);
    // With no selection, convertSelection only changes the cursor's format. Copying that format
    // into the editor's current format makes the next typed characters use it.
    if (!selected)
        rvEditor->setCurrentCharFormat(c.charFormat());
    focusEditor();
}

void TfrmEditorText::ApplyAlignment(int alignment)
{
    if (m_updating)
        return;
    QTextCursor c = rvEditor->textCursor();
    m_rich.setAlignment(c, alignment);
    focusEditor();
}

// Picks the run that link commands work on and makes it the editor's selection, so the user sees
// what will change. An existing selection is returned as it is.
QTextCursor TfrmEditorText::selectRunAtCaretIfEmpty()
{
    QTextCursor c = rvEditor->textCursor();
    if (c.hasSelection())
        return c;
    // The run at the caret: the fragment holding the caret, else the one ending at it.
    const int pos = c.position();
    QTextFragment found;
    // Example: fragments [0,5) and [5,9) with the caret at 5. The first fragment only ends at 5,
    // so it is noted. The second holds 5 and wins. With the caret at 9, the second fragment is the
    // one that ends there.
    for (auto it = c.block().begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        if (pos >= f.position() && pos < f.position() + f.length()) {
            found = f;
            break;
        }
        if (pos == f.position() + f.length())
            found = f;
    }
    // In an empty block there is no fragment, so the cursor comes back with no selection.
    if (found.isValid()) {
        c.setPosition(found.position());
        c.setPosition(found.position() + found.length(), QTextCursor::KeepAnchor);
        rvEditor->setTextCursor(c);
    }
    return c;
}

void TfrmEditorText::SetHyperlink()
{
    // The link data is read at the caret before the run is selected. This tells apart editing an
    // existing link from making a new one, and it prefills the dialog.
    QTextCursor probe = rvEditor->textCursor();
    const QString oldData = TRichText::linkDataAt(probe);
    QTextCursor c = selectRunAtCaretIfEmpty();
    TLinkInfo info = oldData.isEmpty() ? TLinkInfo {} : DecodeLinkInfo(oldData);
    // With no dialog set, or when it is cancelled, the text stays unchanged but the run chosen
    // above stays selected.
    if (!m_hyperlinkDialog || !m_hyperlinkDialog->Execute(this, info))
        return;
    // An empty address passes an empty string, so the run's link data is cleared rather than
    // encoded.
    m_rich.applyHyperlink(c, !oldData.isEmpty(),
                          info.url.isEmpty() ? QString() : EncodeLinkInfo(info), m_linkColour);
    selectionChanged();
    focusEditor();
}

void TfrmEditorText::RemoveHyperlink()
{
    if (TRichText::linkDataAt(rvEditor->textCursor()).isEmpty())
        return;
    QTextCursor c = selectRunAtCaretIfEmpty();
    // Converting the formatting and clearing the link data are grouped into one undo step.
    c.beginEditBlock();
    m_rich.convertSelection(c, ConvRemoveHyperlink, {});
    m_rich.setLinkData(c, QString());
    c.endEditBlock();
    selectionChanged();
}

void TfrmEditorText::ToggleBulletList()
{
    QTextCursor c = rvEditor->textCursor();
    // The click has already flipped the action's checked state, so checked means apply the list.
    // caretMoved then resets all three list actions from the result.
    if (ActionBulletList->isChecked())
        m_rich.applyList(c, TListStyle::bulletLook(), true, 0, false);
    else
        m_rich.removeList(c);
    caretMoved();
    focusEditor();
}

void TfrmEditorText::ToggleNumberList()
{
    QTextCursor c = rvEditor->textCursor();
    if (ActionNumberList->isChecked())
        m_rich.applyList(c, TListStyle::numberedLook(), true, 0, false);
    else
        m_rich.removeList(c);
    caretMoved();
    focusEditor();
}

// When the caret is in a list, the dialog starts from that list's look and start number.
// caretMoved runs even when the dialog is cancelled.
void TfrmEditorText::BulletsAndNumbering()
{
    TfrmEditorListStyle dialog(this);
    const QTextList *list = rvEditor->textCursor().block().textList();
    if (list) {
        TListChoice current
            = TListChoice::fromLook(m_rich.listStyle(TRichText::listStyleNoOf(list)));
        current.startNumber = TRichText::listStartOf(list);
        dialog.SetChoice(current);
    }
    if (dialog.exec() == QDialog::Accepted)
        ApplyListChoice(dialog.Choice());
    caretMoved();
}

void TfrmEditorText::ApplyListChoice(const TListChoice &choice)
{
    QTextCursor c = rvEditor->textCursor();
    if (choice.removesList()) {
        m_rich.removeList(c);
    } else {
        const TListStyle look = choice.look();
        // Without startFrom, the third argument is true and the start is 0. With startFrom, it is
        // false and the chosen number is passed.
        m_rich.applyList(c, look, !choice.startFrom, choice.startFrom ? choice.startNumber : 0,
                         true);
    }
    caretMoved();
}

void TfrmEditorText::InsertSymbol()
{
    char32_t ch = 0;
    QString font;
    // The charset starts at 1 and the font starts empty. With no chooseSymbol, or when it is
    // cancelled, nothing is inserted.
    int charset = 1;
    if (!chooseSymbol || !chooseSymbol(ch, font, charset))
        return;
    QTextCursor c = rvEditor->textCursor();
    m_rich.insertSymbol(c, ch, font, charset);
    // Writing the moved cursor back puts the caret after the inserted symbol.
    rvEditor->setTextCursor(c);
    focusEditor();
}

void TfrmEditorText::ReplacePicture(int position)
{
    const QString current = rvEditor->pictureAt(position);
    // The current picture's name seeds the picker. An empty answer, from a cancel or with no
    // picker set, leaves the picture unchanged.
    const QString chosen = pickPictureFile ? pickPictureFile(current) : QString();
    if (chosen.isEmpty())
        return;
    rvEditor->replacePicture(position, chosen);
}

void TfrmEditorText::ChooseFont(const QString &typed)
{
    if (m_updating)
        return;
    // The name is matched without regard to case. A typed name that is not in the list leaves the
    // current entry selected, and that entry's font is applied. When no entry is current, nothing
    // is applied.
    const int index = lsFonts->findText(typed, Qt::MatchFixedString);
    if (index >= 0 && index != lsFonts->currentIndex())
        lsFonts->setCurrentIndex(index);
    if (lsFonts->currentIndex() >= 0) {
        m_chosenFont = lsFonts->currentText();
        m_userFont = m_chosenFont;
        ApplyConversion(ConvFontName);
    }
    focusEditor();
}

void TfrmEditorText::ChooseSize(const QString &text)
{
    if (m_updating)
        return;
    bool ok = false;
    const int size = text.toInt(&ok);
    // Text that is not a positive number falls back to 10. For example "abc" or "0" gives 10, and
    // "12" gives 12.
    m_chosenSize = ok && size > 0 ? size : 10;
    m_userSize = m_chosenSize;
    ApplyConversion(ConvFontSize);
    focusEditor();
}

void TfrmEditorText::ChooseColor(std::uint32_t colour)
{
    m_fontColour = colour;
    updateColourIcon(bColorButton, colour);
    ApplyConversion(ConvColour);
    focusEditor();
}

void TfrmEditorText::ChooseBackground(std::uint32_t colour)
{
    m_rich.setBackgroundColour(colour);
    updateColourIcon(bEditorBgColor, colour);
    QPalette pal = rvEditor->palette();
    // kRichNoColour shows the dialog's own base colour; any other colour is shown as it is.
    pal.setColor(QPalette::Base,
                 colour == kRichNoColour ? palette().color(QPalette::Base)
                                         : ColourToQColor(colour));
    rvEditor->setPalette(pal);
    focusEditor();
}

void TfrmEditorText::charFormatChanged()
{
    const QTextCharFormat f = rvEditor->currentCharFormat();
    // A format without a style number (negative) is shown as text style 0.
    const TTextStyle &s = m_rich.styles().text(std::max(0, TRichText::styleNoOf(f)));
    m_updating = true;
    ActionBold->setChecked(s.bold);
    ActionItalic->setChecked(s.italic);
    ActionUnderLine->setChecked(s.underline);
    m_fontColour = s.colour;
    updateColourIcon(bColorButton, s.colour);
    lsSize->setCurrentText(QString::number(s.size));
    // A font that is not in the list gives index -1, which clears the combo's selection.
    // m_chosenFont still follows the caret.
    lsFonts->setCurrentIndex(lsFonts->findText(s.fontName, Qt::MatchFixedString));
    m_chosenFont = s.fontName;
    m_chosenSize = s.size;
    m_updating = false;
}

void TfrmEditorText::caretMoved()
{
    const QTextBlock b = rvEditor->textCursor().block();
    const int paraNo = b.blockFormat().intProperty(PropParaStyleNo);
    // value() gives a default entry for an unknown paragraph style number. Any alignment other
    // than centre, right or justify checks the left action.
    const int align = m_rich.styles().paraStyles.value(paraNo).alignment;
    m_updating = true;
    (align == AlignCenterValue        ? ActionMiddleAlign
         : align == AlignRightValue   ? ActionRightAlign
         : align == AlignJustifyValue ? ActionJustify
                                      : ActionLeftAlign)
        ->setChecked(true);
    const QTextList *list = b.textList();
    // The style is looked up even when the caret is in no list. The list checks below keep all
    // three actions unchecked in that case.
    const TListStyle look = m_rich.listStyle(TRichText::listStyleNoOf(list));
    actBulletAndNubmer->setChecked(list && look.kind == ListPicture);
    ActionBulletList->setChecked(list && look.kind == ListBullet);
    ActionNumberList->setChecked(list && look.numbered());
    m_updating = false;
    selectionChanged();
}

void TfrmEditorText::selectionChanged()
{
    const QTextCursor c = rvEditor->textCursor();
    const bool selected = c.hasSelection();
    const bool linked = !TRichText::linkDataAt(c).isEmpty();
    ActionCopy->setEnabled(selected);
    ActionCut->setEnabled(selected);
    ActionPaste->setEnabled(rvEditor->canPaste());
    ActionRemoveHyperLink->setEnabled(linked);
    // Making a link needs a selection or a caret already in a link. Removing one needs a caret in
    // a link.
    ActionHyperLink->setEnabled(selected || linked);
}
