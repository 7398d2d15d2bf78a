// The text editor window and the symbol dialog, driven offscreen.
#include "../common/RecordingMessages.h"
#include "../common/ReviewShot.h"
#include "cwRichServices.h"
#include "dwWebComponent.h"
#include "gwFolders.h"
#include "gwLinks.h"
#include "gwMessages.h"
#include "wEditorListStyle.h"
#include "wEditorText.h"
#include "wEditorTextView.h"
#include "wInsertSymbol.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextList>
#include <QTimer>

namespace {

// Stands in for the hyperlink dialog. It records the link info the window offers and replaces it
// with a fixed answer, always returning true as if confirmed.
class FakeLinkDialog : public THyperlinkDialogIntf
{
public:
    explicit FakeLinkDialog(TLinkInfo answer)
        : m_answer(std::move(answer))
    {
    }
    bool Execute(QWidget *, TLinkInfo &info) override
    {
        seen = info;
        info = m_answer;
        return true;
    }
    // The info passed in by the last Execute call. It stays default-constructed until the window
    // opens the dialog.
    TLinkInfo seen;

private:
    TLinkInfo m_answer;
};

// Selects from..to in the window's editor with the anchor at from. Equal values just place the
// caret. textCursor() returns a copy, so the cursor has to be set back on the editor for the
// selection to take effect.
void select(TfrmEditorText &w, int from, int to)
{
    QTextCursor c = w.Editor()->textCursor();
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    w.Editor()->setTextCursor(c);
}

} // namespace

class TestEditorText : public QObject
{
    Q_OBJECT

private:
    // Holds the home folder for the whole run. The folder is removed when the test object is
    // destroyed.
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        // The variable and the home folder exist before ResetFolders and SetupFolders run, in that
        // order, so the folders are set up inside the temporary directory.
        qputenv("QUILLMARK_HOME", m_dir.filePath(QStringLiteral("home")).toUtf8());
        QDir().mkpath(m_dir.filePath(QStringLiteral("home")));
        ResetFolders();
        SetupFolders();
    }

    void sizeRule()
    {
        TfrmEditorText w;
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // Expected width is 78% of the available width, at least 720, then capped at the screen.
        // Height is 66% of the uncapped width, capped at the screen height. On a 1000x700 screen
        // this gives width 780 and height lround(514.8) = 515.
        const int width = std::max(720, int(std::lround(screen.width() * 0.78)));
        QCOMPARE(w.width(), std::min(width, screen.width()));
        QCOMPARE(w.height(), std::min(int(std::lround(width * 0.66)), screen.height()));
        // The window offers no minimise button.
        QVERIFY(!(w.windowFlags() & Qt::WindowMinimizeButtonHint));
    }

    // The program frees the window at exit, shown or not; the focus leaving the editing
    // component then must not reach the freed document.
    void freedWhileShown()
    {
        // The window is shown and focused, then deleted through reset while it still holds focus.
        // The wait lets the show and focus events arrive first. The test passes if nothing
        // crashes.
        auto w = std::make_unique<TfrmEditorText>();
        w->show();
        w->Editor()->setFocus();
        QTest::qWait(50);
        w.reset();
    }

    void formattingCommandsAndToolbar()
    {
        auto e = TXMLWebComponent::CreateDetached();
        e->SetKind(2);
        e->SetWidth(300);
        e->SetHeight(100);
        TfrmEditorText w;
        // The default text colour is set before LoadText.
        w.SetDefaultTextColor(0x00000080);
        w.LoadText(*e);
        // In "alpha beta\ngamma", alpha spans 0..5, beta 6..10 and gamma starts at 11, after the
        // newline.
        w.Editor()->insertPlainText(QStringLiteral("alpha beta\ngamma"));
        select(w, 0, 5);
        w.ActionBold->trigger();
        QVERIFY(w.ActionBold->isChecked());
        select(w, 6, 10);
        w.ActionBold->trigger();
        // Carets at 2 and at 7 both lie inside a bold run, so the Bold check state follows the
        // character under the caret.
        select(w, 2, 2);
        QVERIFY(w.ActionBold->isChecked());
        select(w, 7, 7);
        QVERIFY(w.ActionBold->isChecked());
        // Copy stays disabled while nothing is selected.
        QVERIFY(!w.ActionCopy->isEnabled());

        // Set and remove a hyperlink on the word at the caret.
        auto *fake = new FakeLinkDialog({QStringLiteral("http://q.example/"),
                                         QStringLiteral("_top"),
                                         {},
                                         QStringLiteral("Tip")});
        // The window takes ownership of the fake. The raw pointer stays valid only as long as w
        // does.
        w.SetHyperlinkDialog(std::unique_ptr<THyperlinkDialogIntf>(fake));
        select(w, 6, 10);
        // Set Hyperlink needs a selection. Remove Hyperlink only needs the caret inside a link.
        QVERIFY(w.ActionHyperLink->isEnabled());
        w.ActionHyperLink->trigger();
        select(w, 8, 8);
        QVERIFY(w.ActionRemoveHyperLink->isEnabled());
        // The link data stored on the text decodes back to the title the fake answered.
        QCOMPARE(DecodeLinkInfo(TRichText::linkDataAt(w.Editor()->textCursor())).title,
                 QStringLiteral("Tip"));
        w.ActionRemoveHyperLink->trigger();
        select(w, 8, 8);
        QVERIFY(!w.ActionRemoveHyperLink->isEnabled());
        QVERIFY(w.ActionBold->isChecked()); // back to the bold style it had

        // Alignment and lists follow the caret.
        select(w, 12, 12);
        // The caret at 12 is in gamma's paragraph. Centring and numbering it leaves the first
        // paragraph left-aligned and outside any list.
        w.ActionMiddleAlign->trigger();
        w.ActionNumberList->trigger();
        select(w, 0, 0);
        QVERIFY(w.ActionLeftAlign->isChecked());
        QVERIFY(!w.ActionNumberList->isChecked());
        select(w, 13, 13);
        QVERIFY(w.ActionMiddleAlign->isChecked());
        QVERIFY(w.ActionNumberList->isChecked());

        // Font size box and colour palette.
        select(w, 0, 5);
        // The size is chosen by its text, as the size box would give it.
        w.ChooseSize(QStringLiteral("14"));
        w.ChooseColor(0x000000FF);
        select(w, 1, 1);
        // With the caret at 1, inside the run resized and recoloured above, the size box and
        // FontColor read back that run's values.
        QCOMPARE(w.lsSize->currentText(), QStringLiteral("14"));
        // Colours keep red in the low byte: 0x000000FF comes out as #FF0000 in the export checked
        // below.
        QCOMPARE(w.FontColor(), 0x000000FFu);

        // Insert Symbol through the chooser.
        w.chooseSymbol = [](char32_t &ch, QString &font, int &charset) {
            // The chooser is replaced by a lambda that answers a fixed character, font and
            // charset, returning true as if confirmed.
            ch = 0x2022;
            font = QStringLiteral("Symbol");
            charset = 2;
            return true;
        };
        select(w, 5, 5);
        w.ActionInsertSymbol->trigger();
        // Inserted at the caret, so position 5 now holds the character, just after alpha.
        QCOMPARE(w.Editor()->toPlainText().mid(5, 1), QString(QChar(0x2022)));

        w.SetSiteFolder(QString());
        QVERIFY(w.StoreText());
        const QString html = e->ExportHtml();
        // The expected export has the sized, coloured run as a ws14 class with #FF0000 around the
        // bold word, the numbered paragraph inside <ol>, and the centred item carrying its own
        // alignment.
        QVERIFY(html.contains(QStringLiteral("<font class=\"ws14\" color=\"#FF0000\"><B>alpha"
                                             "</B></font>")));
        QVERIFY(html.contains(QStringLiteral("<ol>")));
        QVERIFY(html.contains(QStringLiteral("<li style=\"text-align:center\">gamma</li>")));
    }

    void bulletsAndNumberingChoice()
    {
        auto e = TXMLWebComponent::CreateDetached();
        TfrmEditorText w;
        w.LoadText(*e);
        // a sits at 0, b at 2 and c at 4. The range 0..3 covers a and b, which become numbered,
        // and the caret at 4 then sits in c.
        w.Editor()->insertPlainText(QStringLiteral("a\nb\nc"));
        select(w, 0, 3);
        w.ActionNumberList->trigger();
        select(w, 4, 4);
        TListChoice choice;
        choice.page = TListChoice::NumbersPage;
        choice.choice = 1;
        choice.startFrom = true;
        choice.startNumber = 5;
        // The choice applies to the caret's paragraph and starts its numbering at 5, which the
        // export shows as <ol start=5>.
        w.ApplyListChoice(choice);
        const QString html = w.Rich().saveHtml(RichHtmlForm::Export, {});
        QVERIFY(html.contains(QStringLiteral("<ol start=5>")));
        TfrmEditorListStyle dialog;
        // A numbered look read into the dialog comes back on the numbers page with startFrom set.
        dialog.SetChoice(TListChoice::fromLook(TListStyle::numberedLook()));
        QCOMPARE(dialog.Choice().page, int(TListChoice::NumbersPage));
        QVERIFY(dialog.Choice().startFrom);
        choice.choice = 0;
        w.ApplyListChoice(choice);
        // Choice 0 on the numbers page takes the caret's paragraph out of any list.
        QVERIFY(!w.Editor()->textCursor().block().textList());
    }

    void closeQuestion_data()
    {
        // Each answer is tried twice, by closing the window and by Esc in the editor. Yes closes
        // and stores, No closes without storing, and Cancel keeps the window open and stores
        // nothing.
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("escape");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("stored");
        for (bool escape : {false, true}) {
            const char *how = escape ? "Esc, " : "close, ";
            QTest::addRow("%syes", how) << int(TMessageService::Yes) << escape << true << true;
            QTest::addRow("%sno", how) << int(TMessageService::No) << escape << true << false;
            QTest::addRow("%scancel", how)
                << int(TMessageService::Cancel) << escape << false << false;
        }
    }
    void closeQuestion()
    {
        QFETCH(int, answer);
        QFETCH(bool, escape);
        QFETCH(bool, closed);
        QFETCH(bool, stored);
        QStringList log;
        // A recorder answers the question with this row's answer and logs its text. The previous
        // service is put back at the end.
        auto previous = SetMessageService(std::make_unique<TRecordingMessages>(&log, answer));
        auto e = TXMLWebComponent::CreateDetached();
        TfrmEditorText w;
        w.LoadText(*e);
        w.show();
        w.Editor()->insertPlainText(QStringLiteral("changed"));
        if (escape)
            QTest::keyClick(w.Editor(), Qt::Key_Escape);
        else
            w.close();
        // Exactly one question is asked, with this wording, including its trailing space.
        QCOMPARE(log, QStringList {QStringLiteral("Save changes to this text object? ")});
        QCOMPARE(!w.isVisible(), closed);
        // RichData becomes non-empty only when the text was stored.
        QCOMPARE(!e->RichData().isEmpty(), stored);
        // Hidden here because Cancel leaves the window shown.
        w.hide();
        SetMessageService(std::move(previous));
    }

    // HTML on the clipboard keeps its formatting whatever characters the text holds.
    void pasteKeepsFormatting_data()
    {
        QTest::addColumn<QString>("words");
        QTest::newRow("ASCII") << QStringLiteral("plain");
        QTest::newRow("accented") << QStringLiteral("grün café");
        QTest::newRow("CJK") << QStringLiteral("漢字");
    }
    void pasteKeepsFormatting()
    {
        QFETCH(QString, words);
        // The clipboard takes ownership of the mime data, so it is not deleted here.
        auto *mime = new QMimeData;
        mime->setHtml(QStringLiteral("<b>bold</b> ") + words);
        // A plain-text form is offered as well. Bold at position 2 then shows that the HTML form
        // was the one pasted.
        mime->setText(QStringLiteral("bold ") + words);
        QApplication::clipboard()->setMimeData(mime);
        auto e = TXMLWebComponent::CreateDetached();
        TfrmEditorText w;
        w.LoadText(*e);
        w.Editor()->paste();
        QCOMPARE(w.Rich().document()->toPlainText(), QStringLiteral("bold ") + words);
        QTextCursor c(w.Rich().document());
        c.setPosition(2);
        // Position 2 lies inside "bold". The style number taken from the character format indexes
        // the text style table.
        QVERIFY(w.Rich().styles().text(TRichText::styleNoOf(c.charFormat())).bold);
        // One step: undo takes the whole paste back, redo brings it with its styles.
        w.Rich().document()->undo();
        QCOMPARE(w.Rich().document()->toPlainText(), QString());
        w.Rich().document()->redo();
        QCOMPARE(w.Rich().document()->toPlainText(), QStringLiteral("bold ") + words);
        c.setPosition(2);
        // After redo the style number must still be valid before it is used to look up the style.
        QVERIFY(TRichText::styleNoOf(c.charFormat()) >= 0);
        QVERIFY(w.Rich().styles().text(TRichText::styleNoOf(c.charFormat())).bold);
    }

    // Copy and paste inside the program keeps links, list start numbers and sizes.
    void copyPasteInside()
    {
        auto e = TXMLWebComponent::CreateDetached();
        TfrmEditorText from;
        from.LoadText(*e);
        QTextCursor c(from.Rich().document());
        // In "link\nfive\nsix", link spans 0..4, five 5..9 and six 10..13, so 5..13 covers the
        // last two paragraphs.
        c.insertText(QStringLiteral("link\nfive\nsix"));
        select(from, 0, 4);
        QTextCursor link = from.Editor()->textCursor();
        // One cursor takes three steps in order: a hyperlink style, then the link data, then font
        // size 13.
        from.Rich().convertSelection(link, ConvSetHyperlink, {});
        const QString data = EncodeLinkInfo(QStringLiteral("http://a.b/"), QStringLiteral("_top"),
                                            QStringLiteral("nav"), QStringLiteral("Tip"));
        from.Rich().setLinkData(link, data);
        TConversionArgs size;
        size.fontSize = 13;
        from.Rich().convertSelection(link, ConvFontSize, size);
        select(from, 5, 13);
        QTextCursor items = from.Editor()->textCursor();
        // The two paragraphs become a numbered list starting at 5.
        from.Rich().applyList(items, TListStyle::numberedLook(), false, 5, true);
        from.Editor()->selectAll();
        from.Editor()->copy();

        auto other = TXMLWebComponent::CreateDetached();
        TfrmEditorText to;
        to.LoadText(*other);
        to.Editor()->paste();
        QTextCursor at(to.Rich().document());
        at.setPosition(2);
        // At position 2 of the pasted copy, the full link data, the size and the hyperlink flag
        // all survive.
        QCOMPARE(TRichText::linkDataAt(at), data);
        const TTextStyle &style = to.Rich().styles().text(TRichText::styleNoOf(at.charFormat()));
        QCOMPARE(style.size, 13);
        QVERIFY(style.hyperlink);
        // Block 1 is "five", the first item of the list, and its list still starts at 5.
        const QTextBlock five = to.Rich().document()->findBlockByNumber(1);
        QVERIFY(five.textList());
        QCOMPARE(TRichText::listStartOf(five.textList()), 5);
        QCOMPARE(five.text(), QStringLiteral("five"));
    }

    // A bitmap on the clipboard becomes a picture file in the user folder's Import/; pictures
    // of pasted HTML that live on the web are left out with a notice.
    void pastedPictures()
    {
        QStringList log;
        auto previous = SetMessageService(std::make_unique<TRecordingMessages>(&log));
        // An 8x6 red bitmap. The file made from the paste must keep that size.
        QImage image(8, 6, QImage::Format_RGB32);
        image.fill(Qt::red);
        auto *mime = new QMimeData;
        mime->setImageData(image);
        QApplication::clipboard()->setMimeData(mime);
        auto e = TXMLWebComponent::CreateDetached();
        TfrmEditorText w;
        w.LoadText(*e);
        w.Editor()->paste();
        const QStringList pictures = w.Rich().picturePaths();
        QCOMPARE(pictures.size(), 1);
        // The file lands in the Import folder under a name starting with "paste".
        QCOMPARE(QFileInfo(pictures[0]).absolutePath(), QDir(ImportFolder()).absolutePath());
        QVERIFY(QFileInfo(pictures[0]).fileName().startsWith(QStringLiteral("paste")));
        QCOMPARE(QImage(pictures[0]).size(), QSize(8, 6));

        // The HTML holds one web picture and one local picture, the file just made. Only the local
        // one is kept, and exactly one notice is logged for the dropped picture.
        auto *web = new QMimeData;
        web->setHtml(QStringLiteral("<p>a<img src=\"http://example.com/x.png\">b"
                                    "<img src=\"file://%1\"></p>")
                         .arg(pictures[0]));
        QApplication::clipboard()->setMimeData(web);
        TfrmEditorText w2;
        w2.LoadText(*e);
        log.clear();
        w2.Editor()->paste();
        QCOMPARE(w2.Rich().picturePaths(), QStringList {pictures[0]});
        QCOMPARE(log.size(), 1);

        // "Copy image" in a browser: the bitmap beside HTML that holds only the web picture.
        auto *copied = new QMimeData;
        copied->setImageData(image);
        copied->setHtml(QStringLiteral("<meta charset=\"utf-8\"><img src=\"https://example.com/"
                                       "photo.jpg\" alt=\"\">"));
        QApplication::clipboard()->setMimeData(copied);
        TfrmEditorText w3;
        w3.LoadText(*e);
        log.clear();
        w3.Editor()->paste();
        const QStringList bitmap = w3.Rich().picturePaths();
        QCOMPARE(bitmap.size(), 1);
        QCOMPARE(QImage(bitmap[0]).size(), QSize(8, 6));
        // The bitmap is used and no notice is logged, even though the HTML names a web picture.
        QVERIFY(log.isEmpty());
        SetMessageService(std::move(previous));
    }

    // Text without a colour of its own follows the page's current text colour.
    void pageTextColour()
    {
        auto e = TXMLWebComponent::CreateDetached();
        {
            TfrmEditorText w;
            w.SetDefaultTextColor(0x000000FF); // red page
            w.LoadText(*e);
            w.Editor()->insertPlainText(QStringLiteral("plain bold blue"));
            // In "plain bold blue", plain spans 0..5, bold 6..10 and blue 11..15.
            select(w, 6, 10);
            // The Bold action is checked by hand and the conversion applied directly, instead of
            // triggering the action.
            w.ActionBold->setChecked(true);
            w.ApplyConversion(ConvBold);
            select(w, 11, 15);
            // 0x00FF0000 has blue in its high byte and is exported as #0000FF below.
            w.ChooseColor(0x00FF0000);
            w.StoreText();
        }
        TfrmEditorText w;
        w.SetDefaultTextColor(0x0000FF00); // the page is green now
        w.LoadText(*e);
        QTextCursor c(w.Rich().document());
        auto colourAt = [&](int pos) {
            c.setPosition(pos);
            return w.Rich().styles().text(TRichText::styleNoOf(c.charFormat())).colour;
        };
        // Positions 2 and 8 have no colour of their own and take the new green. Position 13 keeps
        // its own blue.
        QCOMPARE(colourAt(2), 0x0000FF00u);
        QCOMPARE(colourAt(8), 0x0000FF00u);
        QCOMPARE(colourAt(13), 0x00FF0000u);
        // Nothing was edited since loading, so the document is marked modified before storing
        // again. The first page's red must not reach the export.
        w.Rich().document()->setModified(true);
        w.StoreText();
        QVERIFY(e->ExportHtml().contains(QStringLiteral("<B>bold</B>")));
        QVERIFY(!e->ExportHtml().contains(QStringLiteral("#FF0000")));
        QVERIFY(e->ExportHtml().contains(QStringLiteral("#0000FF")));
    }

    void symbolDialog()
    {
        TfrmInsertSymbol d;
        // The grid shows the chosen font from the start.
        QVERIFY(!d.cbFont->currentText().isEmpty());
        // The grid's font matches the font box even before any choice is made.
        QCOMPARE(d.grid->fontName(), d.cbFont->currentText());
        d.resize(640, 360);
        SaveReviewShot(&d, QStringLiteral("symbol-grid"));
        d.SetCharsetChoice(true, true);
        const bool hasSymbol = d.cbFont->findText(QStringLiteral("Symbol")) >= 0;
        if (hasSymbol) {
            // These checks run only where the font exists. In it, code 183 stands for U+2022.
            QCOMPARE(d.cbFont->currentText(), QStringLiteral("Symbol"));
            QCOMPARE(d.lblCode->text(), QStringLiteral("Character code : 183"));
            QCOMPARE(d.SymbolCharacter(), char32_t(0x2022));
        }
        // The symbol's code is 183 whether or not that font is installed.
        QCOMPARE(d.GetSymbol().code, 183);
        d.cbCharset->setCurrentIndex(d.cbCharset->findData(1));
        // Charset 1 lays its codes out in 2340 rows.
        QCOMPARE(d.grid->rows(), 2340);
        // The code is built as row 2339, the last row, and column 27, with 28 codes a row counted
        // from 32. It shows no character and disables Insert.
        d.grid->selectCode(2339 * 28 + 27 + 32);
        QCOMPARE(d.lblCode->text(), QStringLiteral("(no character)"));
        QVERIFY(!d.btnInsert->isEnabled());
        d.grid->selectCode(0xD800); // a lone surrogate is no character either
        QCOMPARE(d.lblCode->text(), QStringLiteral("(no character)"));
        d.grid->selectCode(0x41);
        // 0x41 is shown as Unicode 65 and can be inserted.
        QCOMPARE(d.lblCode->text(), QStringLiteral("Character code: Unicode 65"));
        QVERIFY(d.btnInsert->isEnabled());
        d.cbCharset->setCurrentIndex(d.cbCharset->findData(0));
        // Charset 0 shrinks the grid to 8 rows, and 0xE9 maps to the same code point.
        QCOMPARE(d.grid->rows(), 8);
        d.grid->selectCode(0xE9);
        QCOMPARE(d.SymbolCharacter(), char32_t(0xE9));
    }
};

int main(int argc, char **argv)
{
    // A full QApplication is created because the tests build widgets and use the clipboard.
    QApplication app(argc, argv);
    TestEditorText test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_editortext.moc"
