// The table editor: new tables and edits through the element-editor registry, the dialogs
// answered as a user would, element sizes after OK, Cancel, old tables rebuilt from their
// cached HTML, Esc with unsaved changes, and a table drawn by headless Chromium.
#include "../common/RecordingMessages.h"
#include "../html/htmlTestSupport.h"
#include "ElementEditors.h"
#include "cwExportSite.h"
#include "cwRichServices.h"
#include "cwRichTable.h"
#include "dwWebPage.h"
#include "dwWebSite.h"
#include "wDialogKit.h"
#include "wEditorTable.h"
#include "wEditorTextView.h"
#include "wTableDialogs.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QProcess>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextTable>
#include <QtTest>

namespace {

// Chromium binary used only by tableInBrowser, which skips itself when no executable file is at
// this path.
const QString kChromium = QStringLiteral("/usr/bin/chromium");

// Looks only at the direct child frames of the root frame and returns the first that is a
// QTextTable, or nullptr when there is none, so a table nested inside a cell is never returned;
// callers such as caretIn use the result unchecked and so need a document that holds a table.
QTextTable *tableOf(TfrmEditorTable &editor)
{
    for (QTextFrame *f : editor.Rich().document()->rootFrame()->childFrames())
        if (auto *t = qobject_cast<QTextTable *>(f))
            return t;
    return nullptr;
}

void caretIn(TfrmEditorTable &editor, int row, int column)
{
    // Puts the caret at the start of the given cell; row and column must lie inside the table.
    editor.Editor()->setTextCursor(tableOf(editor)->cellAt(row, column).firstCursorPosition());
}

void typeIn(TfrmEditorTable &editor, int row, int column, const QString &text)
{
    // The caret is placed first so that the key clicks, which go through the editor widget's own
    // key handling rather than a direct insert, land in the wanted cell.
    caretIn(editor, row, column);
    QTest::keyClicks(editor.Editor(), text);
}

// The link dialog answered with a fixed address.
class TFixedLink : public THyperlinkDialogIntf
{
public:
    // Keeps the address that every later Execute call hands back.
    explicit TFixedLink(QString url)
        : m_url(std::move(url))
    {
    }
    // Ignores the parent widget and fills the link as a user pressing OK would, so SetHyperlink
    // goes on without a dialog; insertThroughRegistry then looks for target="_blank" in the
    // exported anchor.
    bool Execute(QWidget *, TLinkInfo &info) override
    {
        info.url = m_url;
        info.linktarget = QStringLiteral("_blank");
        return true;
    }

private:
    QString m_url;
};

QString Attributes(const TXMLWebComponent &e)
{
    // Flattens the element's XML node into lines, "name=value" for each attribute and "name:text"
    // for each child, in node order, so comparing two snapshots shows any attribute or child text
    // that was added, removed or changed by an edit.
    QStringList out;
    for (pugi::xml_attribute a : e.Node().attributes())
        out << QString::fromUtf8(a.name()) + "=" + QString::fromUtf8(a.value());
    for (pugi::xml_node n : e.Node().children())
        out << QString::fromUtf8(n.name()) + ":" + QString::fromUtf8(n.child_value());
    return out.join('\n');
}

} // namespace

// Test slots run in declaration order and share one site and page; the dialog-answer and
// file-chooser hooks set by a test stay in force until the next one replaces them or
// cleanupTestCase clears them.
class TestTableEditor : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Messages caught by the recording service set up in initTestCase; init empties it before
    // every test.
    QStringList m_messages;
    // The message service that was in place before the tests, returned by SetMessageService and
    // put back in cleanupTestCase.
    std::unique_ptr<TMessageService> m_previous;
    // Site shared by the tests; most elements are made with NewComponent and never added to a
    // page, so later tests are not affected by them.
    TXMLWebSite m_site;
    // Non-owning pointer to the first page; m_site owns it after AddPage.
    TXMLWebPage *m_page = nullptr;
    // Path of a 20 by 10 PNG in the temporary folder, used as the cell picture.
    QString m_picture;

private slots:
    void initTestCase()
    {
        // The recording service is installed before the site is built, so any message raised while
        // setting up is caught too.
        m_previous = SetMessageService(std::make_unique<TRecordingMessages>(&m_messages));
        m_site.NewSite();
        // AddPage takes the page by move, so the pointer kept in m_page is read back from the site
        // afterwards with Pages(0).
        auto page = m_site.NewPage();
        page->SetName("index");
        m_site.AddPage(std::move(page));
        m_page = m_site.Pages(0);
        QImage img(20, 10, QImage::Format_RGB32);
        img.fill(Qt::blue);
        m_picture = m_dir.filePath("cellpic.png");
        // If the picture cannot be written, the test case stops here instead of failing later
        // inside the picture tests.
        QVERIFY(img.save(m_picture));
    }
    void cleanupTestCase()
    {
        // Empty functions clear the hooks so that no answer outlives the tests, then the earlier
        // message service is restored.
        SetTableDialogAnswer({});
        SetFileChooser({});
        SetMessageService(std::move(m_previous));
    }
    void init() { m_messages.clear(); }

    // Insert: New Table asks 2 x 3 at 300 pixels; the user types, merges, adds a picture and a
    // link and presses OK. The element is sized to the table + 15 and carries all three texts.
    void insertThroughRegistry()
    {
        // The registry must offer both insert and edit for tables before its table editor is
        // looked up with Find.
        QVERIFY(ElementEditors().CanInsert(ctTable));
        QVERIFY(ElementEditors().CanEdit(ctTable));
        QSize tableSize;
        // Every file prompt is answered with the test picture, so InsertImage in the editor gets
        // m_picture without showing a dialog.
        SetFileChooser(
            [this](const QString &, const QString &, const QString &) { return m_picture; });
        // Called once for each dialog that would be shown: first TfrmTableNew for the size, then
        // the table editor itself; returning true stands for OK, and false for Cancel.
        SetTableDialogAnswer([&](QDialog &d) {
            if (auto *ask = qobject_cast<TfrmTableNew *>(&d)) {
                ask->edtRows->setValue(2);
                ask->edtColumns->setValue(3);
                ask->chkWidth->setChecked(true);
                ask->edtWidth->setValue(300);
                return true;
            }
            // Any other dialog is cancelled, which would make insert return null and fail
            // QVERIFY(e).
            auto *editor = qobject_cast<TfrmEditorTable *>(&d);
            if (!editor)
                return false;
            editor->SetHyperlinkDialog(std::make_unique<TFixedLink>("http://example.com/"));
            typeIn(*editor, 0, 0, "Name");
            typeIn(*editor, 0, 1, "Link");
            // After typing, the caret sits at the end of "Link"; extending it back to the start of
            // the block selects exactly that word for SetHyperlink.
            QTextCursor word = editor->Editor()->textCursor();
            word.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
            editor->Editor()->setTextCursor(word);
            editor->SetHyperlink();
            caretIn(*editor, 1, 0);
            editor->InsertImage();
            // Anchor in cell (1,1) and position in cell (1,2) makes a two-cell selection in the
            // second row.
            QTextCursor both = tableOf(*editor)->cellAt(1, 1).firstCursorPosition();
            both.setPosition(tableOf(*editor)->cellAt(1, 2).firstCursorPosition().position(),
                             QTextCursor::KeepAnchor);
            editor->Editor()->setTextCursor(both);
            // Refreshes the enabled state of the actions for the new selection; if merging is not
            // offered, the dialog is cancelled and the test fails.
            editor->UpdateActions();
            if (!editor->actMerge->isEnabled())
                return false;
            editor->MergeCells();
            // Measured inside the callback while the document still belongs to the open editor,
            // after the merge, so the size matches what OK stores.
            tableSize = TableExtent(*editor->Rich().document());
            return true;
        });
        // No project file path is given, so picture lookup cannot rely on a project folder.
        TEditorContext context {&m_site, m_page, nullptr, QString()};
        std::unique_ptr<TXMLWebComponent> e = ElementEditors().Find(ctTable)->insert(context);
        QVERIFY(e);
        QCOMPARE(e->Kind(), int(ctTable));
        QVERIFY(tableSize.width() >= 300);
        // Width is table width plus 15: a table measured at 300 pixels gives an element 315 wide.
        QCOMPARE(e->Width(), tableSize.width() + 15);
        // As high as the table editor makes it, or as its text needs when that is more.
        QCOMPARE(e->Height(), std::max(tableSize.height() + 15, TextFitHeight(*e)));
        QVERIFY(e->HtmlCode().contains("<table "));
        QVERIFY(e->HtmlCode().contains("file:///"));
        const QString exported = e->ExportHtml();
        // The merge of cells (1,1) and (1,2) shows up as colspan=2.
        QVERIFY(exported.contains("colspan=2"));
        QVERIFY2(exported.contains("<a href=\"http://example.com/\" target=\"_blank\">Link</a>"),
                 qPrintable(exported));
        QCOMPARE(e->GetInt("imgcount"), 1);
        QCOMPARE(e->GetAttr("imgsrc0"), QStringLiteral("cellpic.png"));
        // The stored document brings the same table back.
        TRichText again;
        QVERIFY(LoadText(again, *e));
        // 2 by 3 gives 6 cells; merging two into one leaves 5 td elements.
        QCOMPARE(again.saveHtml(RichHtmlForm::Export, {}).count("<td"), 5);
    }

    void rowColumnDialogModes_data()
    {
        // Columns are the dialog mode, the expected title, the text of the rows option, the
        // starting count, and whether the before/after position choice is visible.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("rows");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("position");
        QTest::newRow("insert") << int(TfrmTableSelectRowCol::Insert) << "Insert Rows or Columns"
                                << "Insert &Rows" << 1 << true;
        QTest::newRow("delete") << int(TfrmTableSelectRowCol::Delete) << "Delete Rows or Columns"
                                << "Delete &Rows" << 1 << false;
        // Only Split starts with a count of 2; insert and delete start at 1.
        QTest::newRow("split") << int(TfrmTableSelectRowCol::Split) << "Split Cell"
                               << "Split into &rows" << 2 << false;
    }
    void rowColumnDialogModes()
    {
        QFETCH(int, mode);
        TfrmTableSelectRowCol d {TfrmTableSelectRowCol::Mode(mode)};
        QTEST(d.windowTitle(), "caption");
        QTEST(d.rbRows->text(), "rows");
        QTEST(d.Count(), "count");
        // The dialog is never shown, so isHidden reports only explicit hiding; both the option and
        // its parent box must be unhidden for the position choice to count as visible.
        QTEST(!d.rbBefore->isHidden() && !d.rbBefore->parentWidget()->isHidden(), "position");
        // Picking columns switches the count label and the position wording to column terms; all
        // three modes expect the same texts here.
        d.rbColumns->setChecked(true);
        QCOMPARE(d.lblCount->text(), QStringLiteral("&Number of columns : "));
        QCOMPARE(d.rbBefore->text(), QStringLiteral("&Left side of the current column"));
    }

    void newTableDialog()
    {
        TfrmTableNew d;
        // Starts at 3 by 3 with no width; the width box is disabled until the checkbox is ticked,
        // and then reports 300.
        QCOMPARE(d.Rows(), 3);
        QCOMPARE(d.Columns(), 3);
        QCOMPARE(d.TableWidth(), 0);
        QVERIFY(!d.edtWidth->isEnabled());
        d.chkWidth->setChecked(true);
        QVERIFY(d.edtWidth->isEnabled());
        QCOMPARE(d.TableWidth(), 300);
        // 500 is above the spin box's range, so the row count reads back as 99.
        d.edtRows->setValue(500);
        QCOMPARE(d.Rows(), 99);
    }

    void cancelDiscardsNewTable()
    {
        // OK is given only for the size dialog, and the editor that follows is cancelled.
        SetTableDialogAnswer(
            [](QDialog &d) { return qobject_cast<TfrmTableNew *>(&d) != nullptr; });
        TEditorContext context {&m_site, m_page, nullptr, QString()};
        const int before = m_page->ComponentCount();
        // Cancel yields no element and leaves the page's component count unchanged.
        QVERIFY(!ElementEditors().Find(ctTable)->insert(context));
        QCOMPARE(m_page->ComponentCount(), before);
    }

    // Editing grows the element only when it is smaller than the table.
    void editGrows_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("grows");
        // 200 by 20 is below a table at least 300 wide, so it must grow; 600 by 400 is large
        // enough and must keep its size.
        QTest::newRow("too small") << 200 << 20 << true;
        QTest::newRow("large enough") << 600 << 400 << false;
    }
    void editGrows()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, grows);
        // Made by the page but never added to it.
        auto e = m_page->NewComponent(ctTable);
        {
            // The scope ends the TRichText after StoreText has written the 2 by 3, 300-pixel table
            // into the element.
            TRichText t;
            QTextCursor c(t.document());
            InsertNewTable(c, 2, 3, 300);
            t.document()->setModified(true);
            StoreText(t, *e);
        }
        e->SetWidth(width);
        e->SetHeight(height);
        QSize seen;
        SetTableDialogAnswer([&seen](QDialog &d) {
            auto *editor = qobject_cast<TfrmEditorTable *>(&d);
            // Editing starts in the first cell.
            if (!editor || !editor->Editor()->textCursor().currentTable())
                return false;
            // Extent as the editor lays out the table, used below for the expected size.
            seen = TableExtent(*editor->Rich().document());
            return true;
        });
        TEditorContext context {&m_site, m_page, nullptr, QString()};
        QVERIFY(ElementEditors().Find(ctTable)->edit(context, *e));
        QVERIFY(seen.width() >= 300);
        // On growth the width gains 10 and the height 15; e.g. a table measured 300 by 50 gives
        // 310 by 65, while the 600 by 400 case stays as set.
        QCOMPARE(e->Width(), grows ? seen.width() + 10 : width);
        QCOMPARE(e->Height(), grows ? seen.height() + 15 : height);
    }

    // Tables of older projects (cached HTML only, or a stored document that is not ours) open
    // with their table, and OK without a change leaves the element as it was.
    void oldTablesFromCachedHtml_data()
    {
        QTest::addColumn<QString>("stored");
        // The empty row means SetRichData is never called, so only the cached HTML is there.
        QTest::newRow("no stored document") << QString();
        QTest::newRow("unreadable stored document") << QStringLiteral("e1JURjEgZm9yZWlnbn0=");
    }
    void oldTablesFromCachedHtml()
    {
        QFETCH(QString, stored);
        auto e = m_page->NewComponent(ctTable);
        // Only the cached HTML describes the table: 240 wide, padding 2, spacing 3, two cells with
        // text.
        e->SetHtmlCode("<FONT style=\"font-size:13px\" color=\"#000000\" face=\"Arial\">"
                       "<table border=1 cellpadding=2 cellspacing=3 width=240><tr>"
                       "<td width=120 bgcolor=\"#FFFF00\"><div>old one</div></td>"
                       "<td width=120><div>old two</div></td></tr></table></FONT>");
        if (!stored.isEmpty())
            e->SetRichData(stored);
        e->SetWidth(260);
        e->SetHeight(60);
        // Snapshot taken before editing, to show below that OK without a change rewrites nothing.
        const QString before = Attributes(*e);
        QString text;
        TTableLook look;
        SetTableDialogAnswer([&](QDialog &d) {
            auto *editor = qobject_cast<TfrmEditorTable *>(&d);
            // A missing table cancels the dialog, so edit returns false and QVERIFY fails.
            QTextTable *table = editor ? tableOf(*editor) : nullptr;
            if (!table)
                return false;
            text = editor->Rich().document()->toPlainText();
            look = TableLookOf(table);
            return true;
        });
        TEditorContext context {&m_site, m_page, nullptr, QString()};
        QVERIFY(ElementEditors().Find(ctTable)->edit(context, *e));
        QVERIFY2(text.contains("old one") && text.contains("old two"), qPrintable(text));
        QCOMPARE(look.cellPadding, 2);
        QCOMPARE(look.cellSpacing, 3);
        QCOMPARE(look.width, 240);
        // Every attribute and child text must match the snapshot.
        QCOMPARE(Attributes(*e), before);
    }

    // A cell picture that is gone from its path opens from the site's picture folder (the
    // project file's folder and the export SubDir) and OK stores the path found.
    void missingCellPictureFromSiteFolder()
    {
        // The picture is copied into site/images while the document points at gone/moved.png, a
        // path where no file exists.
        const QString siteFolder = m_dir.filePath("site");
        QVERIFY(QDir().mkpath(siteFolder + "/images"));
        const QString found = siteFolder + "/images/moved.png";
        QVERIFY(QFile::copy(m_picture, found));
        const QString gone = m_dir.filePath("gone/moved.png");
        auto e = m_page->NewComponent(ctTable);
        {
            TRichText t;
            QTextCursor c(t.document());
            // InsertNewTable returns the table, and the cursor moves into cell (0,1), where the
            // missing picture is inserted.
            c = InsertNewTable(c, 2, 2, 0)->cellAt(0, 1).firstCursorPosition();
            t.insertPicture(c, gone);
            t.document()->setModified(true);
            StoreText(t, *e);
        }
        QStringList shown;
        SetTableDialogAnswer([&shown](QDialog &d) {
            auto *editor = qobject_cast<TfrmEditorTable *>(&d);
            if (!editor)
                return false;
            // Paths as the editor holds them after opening, expected to be the found copy already.
            shown = editor->Rich().picturePaths();
            // The picture is there to be drawn, and opening it is no edit.
            const QImage drawn = editor->Rich()
                                     .document()
                                     ->resource(QTextDocument::ImageResource, QUrl(shown.value(0)))
                                     .value<QImage>();
            // OK is given only if the image resource loads and opening left the document
            // unmodified; otherwise the edit is cancelled and fails.
            return !drawn.isNull() && !editor->Rich().document()->isModified();
        });
        // The project file lies in siteFolder, so the images folder next to it is where the moved
        // picture is found.
        TEditorContext context {&m_site, m_page, nullptr, siteFolder + "/site.wss"};
        QVERIFY(ElementEditors().Find(ctTable)->edit(context, *e));
        QCOMPARE(shown, QStringList {found});
        // After OK the picture source attribute and the HTML both carry the found path.
        QCOMPARE(e->GetAttr("imgsource0"), found);
        QVERIFY(e->HtmlCode().contains(ToFileUrl(found)));
    }

    // The properties dialog: border choices and the cells tab reach the table in one step.
    void tableProperties()
    {
        // Built directly rather than through the registry; LoadTable binds it to an empty element
        // before a 2 by 2 table is inserted.
        TfrmEditorTable editor;
        auto e = m_page->NewComponent(ctTable);
        SetTableDialogAnswer([](QDialog &d) {
            auto *props = qobject_cast<TfrmTableProperty *>(&d);
            if (!props)
                return false;
            // Answers OK only when the Cells tab is shown, which TableProperties(true) is expected
            // to do.
            if (!props->CellsShown())
                return false;
            props->btnBorder->setColour(0x0000FF);
            props->edtPadding->setValue(4);
            props->cbVertical->setCurrentIndex(0); // "(Default)"
            props->btnCellColor->setColour(0x00FF00);
            return true;
        });
        editor.LoadTable(*e);
        QTextCursor c(editor.Rich().document());
        InsertNewTable(c, 2, 2, 0);
        QTextTable *table = tableOf(editor);
        // Selection from cell (0,0) to (1,1) covers all four cells.
        QTextCursor sel = table->cellAt(0, 0).firstCursorPosition();
        sel.setPosition(table->cellAt(1, 1).firstCursorPosition().position(),
                        QTextCursor::KeepAnchor);
        editor.Editor()->setTextCursor(sel);
        editor.TableProperties(true);
        const TTableLook look = TableLookOf(table);
        // Choosing a border colour alone leaves a plain border style.
        QCOMPARE(look.borderStyle, int(BorderPlain));
        QCOMPARE(look.borderColour, 0x0000FFu);
        QCOMPARE(look.cellPadding, 4);
        // Each of the four selected cells gets the default vertical alignment and the chosen
        // colour.
        for (int r = 0; r < 2; ++r)
            for (int col = 0; col < 2; ++col) {
                QCOMPARE(CellLookOf(table->cellAt(r, col)).valign, int(CellDefault));
                QCOMPARE(CellLookOf(table->cellAt(r, col)).colour, 0x00FF00u);
            }
        // One undo brings the padding back to 1, so all changes of the dialog form a single undo
        // step.
        editor.Rich().document()->undo();
        QCOMPARE(TableLookOf(table).cellPadding, 1);
    }

    // A block of cells that is not whole rows (here the middle column): "Font Properties.." and
    // the Cells tab's alignment change its cells only, not the cells between its first and last.
    void blockFormattingTouchesSelectedCells_data()
    {
        QTest::addColumn<bool>("font"); // else the Cells tab
        QTest::newRow("Font Properties") << true;
        QTest::newRow("Cells tab alignment") << false;
    }
    void blockFormattingTouchesSelectedCells()
    {
        QFETCH(bool, font);
        TfrmEditorTable editor;
        auto e = m_page->NewComponent(ctTable);
        editor.LoadTable(*e);
        QTextCursor c(editor.Rich().document());
        InsertNewTable(c, 3, 3, 0);
        QTextTable *table = tableOf(editor);
        // Each cell gets its own text "r<row>c<column>" through the editor's key handling.
        for (int r = 0; r < 3; ++r)
            for (int col = 0; col < 3; ++col)
                typeIn(editor, r, col, QStringLiteral("r%1c%2").arg(r).arg(col));
        // For every cell in row-major order, the style number of its first character and the
        // paragraph style number of its block; moving one character right is needed because
        // charFormat at a position is that of the character before it.
        const auto looks = [&] {
            QStringList out;
            for (int r = 0; r < 3; ++r)
                for (int col = 0; col < 3; ++col) {
                    QTextCursor at = table->cellAt(r, col).firstCursorPosition();
                    at.movePosition(QTextCursor::NextCharacter);
                    out << QStringLiteral("%1/%2")
                               .arg(TRichText::styleNoOf(at.charFormat()))
                               .arg(at.blockFormat().intProperty(PropParaStyleNo));
                }
            return out;
        };
        const QStringList before = looks();
        // Anchor at (0,1) and end at (2,1) select the middle column; in document order the cells
        // (0,2), (1,0), (1,2) and (2,0) lie between, but are not part of the block.
        QTextCursor block = table->cellAt(0, 1).firstCursorPosition();
        block.setPosition(table->cellAt(2, 1).firstCursorPosition().position(),
                          QTextCursor::KeepAnchor);
        editor.Editor()->setTextCursor(block);
        SetTableDialogAnswer([](QDialog &d) {
            if (auto *f = qobject_cast<TfrmTableFont *>(&d)) {
                f->btnBold->setChecked(true);
                f->btnCenter->setChecked(true);
                return true;
            }
            if (auto *p = qobject_cast<TfrmTableProperty *>(&d)) {
                p->cbHorizontal->setCurrentIndex(3); // Center
                return true;
            }
            return false;
        });
        if (font)
            editor.FontProperties();
        else
            editor.TableProperties(true);
        // Cleared so that no answer is left for later tests.
        SetTableDialogAnswer({});
        const QStringList after = looks();
        // k is row*3+column, so k%3==1 marks the middle column: k=4, cell (1,1), must change,
        // while k=3, cell (1,0), must not.
        for (int k = 0; k < 9; ++k)
            QVERIFY2(
                (after[k] != before[k]) == (k % 3 == 1),
                qPrintable(QStringLiteral("cell %1: %2 -> %3").arg(k).arg(before[k], after[k])));
    }

    // Tab goes to the next cell and Shift+Tab back; Tab in the last cell adds a row first.
    void tabMovesBetweenCells()
    {
        TfrmEditorTable editor;
        auto e = m_page->NewComponent(ctTable);
        editor.LoadTable(*e);
        QTextCursor c(editor.Rich().document());
        InsertNewTable(c, 2, 2, 0);
        QTextTable *table = tableOf(editor);
        // Gives the caret's cell as QPoint(column, row).
        const auto cellOfCaret = [&] {
            const QTextTableCell cell = table->cellAt(editor.Editor()->textCursor().position());
            return QPoint(cell.column(), cell.row());
        };
        typeIn(editor, 0, 0, "a");
        // From (0,0) Tab goes to column 1 of row 0.
        QTest::keyClick(editor.Editor(), Qt::Key_Tab);
        QCOMPARE(cellOfCaret(), QPoint(1, 0));
        QTest::keyClicks(editor.Editor(), "b");
        QTest::keyClick(editor.Editor(), Qt::Key_Tab);
        QCOMPARE(cellOfCaret(), QPoint(0, 1));
        // Shift+Tab arrives as Key_Backtab and goes back from (0,1) to (1,0).
        QTest::keyClick(editor.Editor(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(cellOfCaret(), QPoint(1, 0));
        // Tab only moves the caret and never types a tab character.
        QVERIFY(!editor.Editor()->toPlainText().contains(QLatin1Char('\t')));
        QCOMPARE(table->cellAt(0, 1).firstCursorPosition().block().text(), QStringLiteral("b"));
        caretIn(editor, 1, 1);
        // From the last cell (1,1) Tab first adds a third row and then puts the caret in its first
        // cell.
        QTest::keyClick(editor.Editor(), Qt::Key_Tab);
        QCOMPARE(table->rows(), 3);
        QCOMPARE(cellOfCaret(), QPoint(0, 2));
        // One undo removes the whole added row.
        editor.Rich().document()->undo();
        QCOMPARE(table->rows(), 2);
    }

    // A column border dragged with the mouse: the pointer shows it can be moved, the column
    // takes the width it is dropped at, the editor can undo it, and OK writes the width.
    void dragColumnBorder()
    {
        TfrmEditorTable editor;
        auto e = m_page->NewComponent(ctTable);
        editor.LoadTable(*e);
        QTextCursor c(editor.Rich().document());
        InsertNewTable(c, 2, 3, 300);
        // Cleared after the table is built, so the later isModified comes from the drag alone.
        editor.Rich().document()->setModified(false);
        // The editor has to be shown and exposed, so that a layout and mouse events exist.
        editor.resize(700, 400);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        QTextTable *table = tableOf(editor);
        QTextDocument *doc = editor.Rich().document();
        const QRectF box = doc->documentLayout()->frameBoundingRect(table);
        TColumnBorder border;
        // Walks right across the table at mid-height one pixel at a time and stops at the first
        // point where ColumnBorderAt reports the border of column 0.
        for (qreal x = box.left(); x < box.right() && border.column != 0; x += 1)
            border = ColumnBorderAt(*doc, QPointF(x, box.center().y()));
        QCOMPARE(border.column, 0);
        QWidget *viewport = editor.Editor()->viewport();
        // Layout coordinates become viewport coordinates by subtracting the scroll offsets.
        const QPoint offset(editor.Editor()->horizontalScrollBar()->value(),
                            editor.Editor()->verticalScrollBar()->value());
        const QPoint at = QPointF(border.x, box.center().y()).toPoint() - offset;
        QTest::mouseMove(viewport, at);
        QCOMPARE(viewport->cursor().shape(), Qt::SplitHCursor);
        QTest::mousePress(viewport, Qt::LeftButton, {}, at);
        QTest::mouseMove(viewport, at + QPoint(30, 0));
        // The release point sets the width, not the move before it: the border ends 50 pixels
        // right, so column 0 becomes border.width + 50.
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, at + QPoint(50, 0));
        QCOMPARE(CellLookOf(table->cellAt(1, 0)).bestWidth, border.width + 50);
        // 300 pixels over 3 columns gave 100 each; column 1 keeps its 100.
        QCOMPARE(CellLookOf(table->cellAt(1, 1)).bestWidth, 100);
        QVERIFY(doc->isModified());
        // The drag must not leave a text selection behind.
        QVERIFY(!editor.Editor()->textCursor().hasSelection());
        QVERIFY(editor.actUndo->isEnabled());
        editor.actUndo->trigger();
        // Undo returns column 0 to 100, and redo brings the dragged width back before StoreTable
        // writes it into the element.
        QCOMPARE(CellLookOf(table->cellAt(1, 0)).bestWidth, 100);
        editor.actRedo->trigger();
        editor.StoreTable();
        QVERIFY2(e->ExportHtml().contains(QStringLiteral("<td width=%1>").arg(border.width + 50)),
                 qPrintable(e->ExportHtml()));
        // Away from the borders the pointer is the text cursor again.
        QTest::mouseMove(viewport, at + QPoint(30, 0));
        QCOMPARE(viewport->cursor().shape(), Qt::IBeamCursor);
    }

    // Esc with unsaved changes asks first; Cancel keeps the window, No closes it.
    void escapeAsks_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("open");
        QTest::newRow("cancel keeps editing") << int(TMessageService::Cancel) << true;
        QTest::newRow("no closes") << int(TMessageService::No) << false;
    }
    void escapeAsks()
    {
        QFETCH(int, answer);
        QStringList asked;
        // Questions are recorded into asked and answered with the row's answer; the earlier
        // service is returned so it can be put back at the end.
        auto previous = SetMessageService(std::make_unique<TRecordingMessages>(&asked, answer));
        TfrmEditorTable editor;
        auto e = m_page->NewComponent(ctTable);
        editor.LoadTable(*e);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        // Typing marks the document changed, so Esc has unsaved changes to ask about.
        QTest::keyClicks(editor.Editor(), "changed");
        QTest::keyClick(editor.Editor(), Qt::Key_Escape);
        QCOMPARE(asked, QStringList {"Save changes to this table object? "});
        // Cancel keeps the window visible, and No closes it without saving.
        QTEST(editor.isVisible(), "open");
        SetMessageService(std::move(previous));
    }

    // A table exported and drawn by headless Chromium at the element's box, with its cells.
    void tableInBrowser()
    {
        if (!QFileInfo(kChromium).isExecutable())
            QSKIP("no Chromium at /usr/bin/chromium");
        // A separate site keeps this exported element out of m_site.
        TXMLWebSite site;
        site.NewSite();
        auto first = site.NewPage();
        first->SetName("index");
        site.AddPage(std::move(first));
        TXMLWebPage *page = site.Pages(0);
        auto e = page->NewComponent(ctTable);
        QSize extent;
        {
            TRichText t;
            QTextCursor c(t.document());
            QTextTable *table = InsertNewTable(c, 2, 3, 300);
            // Merges row 0, columns 0 and 1, leaving 5 cells: the wide one, then b, c, d and e.
            table->mergeCells(0, 0, 1, 2);
            for (const auto &[r, col, s] : {std::tuple {0, 0, "wide cell"},
                                            {0, 2, "b"},
                                            {1, 0, "c"},
                                            {1, 1, "d"},
                                            {1, 2, "e"}})
                table->cellAt(r, col).lastCursorPosition().insertText(QString::fromLatin1(s));
            // Only cell (1,2) gets a colour; the browser check below expects this value to be
            // reported as rgb(255, 0, 0).
            TCellLook red = CellLookOf(table->cellAt(1, 2));
            red.colour = 0x0000FF;
            SetCellLook(table, table->cellAt(1, 2), red);
            ApplyTableLook(table);
            t.document()->setModified(true);
            StoreText(t, *e);
            extent = TableExtent(*t.document());
        }
        // Placed at 40,50 with the table extent plus 15, as insert sizes elements.
        e->SetLeft(40);
        e->SetTop(50);
        e->SetWidth(extent.width() + 15);
        e->SetHeight(extent.height() + 15);
        // The id is read before the element is moved into the page, after which e is empty.
        const QString id = e->Id();
        page->AddComponent(std::move(e));

        QTemporaryDir work, out;
        {
            TPublishRunScope scope(FixtureRun(&site, work.path()));
            TExportFileList files;
            ExportSite(site, out.path(), "images", files, true, "files");
        }
        QFile written(out.filePath(PageOutputName(*page)));
        QVERIFY(written.open(QIODevice::ReadOnly));
        // Read and written back as Latin-1, so every byte of the exported page goes through
        // unchanged.
        QString text = QString::fromLatin1(written.readAll());
        // After load the script appends a pre element holding, joined by "|": the element box's
        // left and top, the table's left, top and width, the number of td elements, the first
        // cell's width, and the background of the fifth cell, which is "e" at (1,2).
        const QString probe
            = QStringLiteral(
                  "<script>window.addEventListener('load', function () {"
                  "var box = document.getElementById('%1').getBoundingClientRect();"
                  "var t = document.querySelector('table').getBoundingClientRect();"
                  "var cells = document.querySelectorAll('td');"
                  "var wide = cells[0].getBoundingClientRect();"
                  "var red = getComputedStyle(cells[4]).backgroundColor;"
                  "var o = document.createElement('pre'); o.id = 'quillprobe';"
                  "o.textContent = [Math.round(box.left), Math.round(box.top), Math.round(t.left),"
                  " Math.round(t.top), Math.round(t.width), cells.length, Math.round(wide.width),"
                  " red].join('|');"
                  "document.body.appendChild(o);});</script>")
                  .arg(id);
        // Without a closing body tag nothing is added and the match below fails.
        text.replace("</body>", probe + "</body>");
        QFile page2(out.filePath("probe.html"));
        QVERIFY(page2.open(QIODevice::WriteOnly));
        page2.write(text.toLatin1());
        page2.close();

        QTemporaryDir profile;
        QProcess browser;
        // Headless run with a fresh profile; every host name resolves to nothing so no network is
        // used, the virtual time budget lets the load handler run, and dump-dom prints the final
        // DOM to standard output.
        browser.start(kChromium,
                      {"--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
                       "--disable-background-networking", "--mute-audio",
                       "--host-resolver-rules=MAP * ~NOTFOUND", "--user-data-dir=" + profile.path(),
                       "--window-size=1024,768", "--virtual-time-budget=5000", "--dump-dom",
                       QUrl::fromLocalFile(out.filePath("probe.html")).toString()});
        QVERIFY(browser.waitForFinished(180000));
        const QString dom = QString::fromUtf8(browser.readAllStandardOutput());
        const QRegularExpressionMatch m
            = QRegularExpression("<pre id=\"quillprobe\">(.*?)</pre>").match(dom);
        // On failure the last 2000 characters of the DOM are printed.
        QVERIFY2(m.hasMatch(), qPrintable(dom.right(2000)));
        const QStringList v = m.captured(1).split('|');
        QCOMPARE(v.value(0).toInt(), 40);
        QCOMPARE(v.value(1).toInt(), 50);
        // The table sits in the element's box and is as wide as its columns.
        QVERIFY2(v.value(2).toInt() >= 40 && v.value(3).toInt() >= 50, qPrintable(m.captured(1)));
        // The drawn table may differ from the measured extent by up to 20 pixels.
        QVERIFY2(qAbs(v.value(4).toInt() - extent.width()) <= 20, qPrintable(m.captured(1)));
        QCOMPARE(v.value(5).toInt(), 5);
        // The merged first cell spans two of the three 100-pixel columns, so it is at least 200
        // wide.
        QVERIFY2(v.value(6).toInt() >= 200, qPrintable(m.captured(1)));
        QCOMPARE(v.value(7), QStringLiteral("rgb(255, 0, 0)"));
    }
};

int main(int argc, char **argv)
{
    // A QApplication is needed because the tests create and show widgets; qExec then runs the
    // slots in order.
    QApplication app(argc, argv);
    TestTableEditor test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_tableeditor.moc"
