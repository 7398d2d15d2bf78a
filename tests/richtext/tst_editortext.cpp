// The text editor window and the symbol dialog, driven offscreen.
#include "../common/RecordingMessages.h"
#include "cwRichServices.h"
#include "dwWebComponent.h"
#include "gwFolders.h"
#include "gwMessages.h"
#include "wEditorListStyle.h"
#include "wEditorText.h"
#include "wEditorTextView.h"
#include "wInsertSymbol.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextList>
#include <QTimer>

namespace {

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
    TLinkInfo seen;

private:
    TLinkInfo m_answer;
};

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
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        qputenv("QUILLMARK_HOME", m_dir.filePath(QStringLiteral("home")).toUtf8());
        QDir().mkpath(m_dir.filePath(QStringLiteral("home")));
        ResetFolders();
        SetupFolders();
    }

    void sizeRule()
    {
        TfrmEditorText w;
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        const int width = std::max(720, int(std::lround(screen.width() * 0.78)));
        QCOMPARE(w.width(), std::min(width, screen.width()));
        QCOMPARE(w.height(), std::min(int(std::lround(width * 0.66)), screen.height()));
        QVERIFY(!(w.windowFlags() & Qt::WindowMinimizeButtonHint));
    }

    // The program frees the window at exit, shown or not; the focus leaving the editing
    // component then must not reach the freed document.
    void freedWhileShown()
    {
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
        w.SetDefaultTextColor(0x00000080);
        w.LoadText(*e);
        w.Editor()->insertPlainText(QStringLiteral("alpha beta\ngamma"));
        select(w, 0, 5);
        w.ActionBold->trigger();
        QVERIFY(w.ActionBold->isChecked());
        select(w, 6, 10);
        w.ActionBold->trigger();
        select(w, 2, 2);
        QVERIFY(w.ActionBold->isChecked());
        select(w, 7, 7);
        QVERIFY(w.ActionBold->isChecked());
        QVERIFY(!w.ActionCopy->isEnabled());

        // Set and remove a hyperlink on the word at the caret.
        auto *fake = new FakeLinkDialog({QStringLiteral("http://q.example/"),
                                         QStringLiteral("_top"),
                                         {},
                                         QStringLiteral("Tip")});
        w.SetHyperlinkDialog(std::unique_ptr<THyperlinkDialogIntf>(fake));
        select(w, 6, 10);
        QVERIFY(w.ActionHyperLink->isEnabled());
        w.ActionHyperLink->trigger();
        select(w, 8, 8);
        QVERIFY(w.ActionRemoveHyperLink->isEnabled());
        QCOMPARE(DecodeLinkInfo(TRichText::linkDataAt(w.Editor()->textCursor())).title,
                 QStringLiteral("Tip"));
        w.ActionRemoveHyperLink->trigger();
        select(w, 8, 8);
        QVERIFY(!w.ActionRemoveHyperLink->isEnabled());
        QVERIFY(w.ActionBold->isChecked()); // back to the bold style it had

        // Alignment and lists follow the caret.
        select(w, 12, 12);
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
        w.ChooseSize(QStringLiteral("14"));
        w.ChooseColor(0x000000FF);
        select(w, 1, 1);
        QCOMPARE(w.lsSize->currentText(), QStringLiteral("14"));
        QCOMPARE(w.FontColor(), 0x000000FFu);

        // Insert Symbol through the chooser.
        w.chooseSymbol = [](char32_t &ch, QString &font, int &charset) {
            ch = 0x2022;
            font = QStringLiteral("Symbol");
            charset = 2;
            return true;
        };
        select(w, 5, 5);
        w.ActionInsertSymbol->trigger();
        QCOMPARE(w.Editor()->toPlainText().mid(5, 1), QString(QChar(0x2022)));

        w.SetSiteFolder(QString());
        QVERIFY(w.StoreText());
        const QString html = e->ExportHtml();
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
        w.Editor()->insertPlainText(QStringLiteral("a\nb\nc"));
        select(w, 0, 3);
        w.ActionNumberList->trigger();
        select(w, 4, 4);
        TListChoice choice;
        choice.page = TListChoice::NumbersPage;
        choice.choice = 1;
        choice.startFrom = true;
        choice.startNumber = 5;
        w.ApplyListChoice(choice);
        const QString html = w.Rich().saveHtml(RichHtmlForm::Export, {});
        QVERIFY(html.contains(QStringLiteral("<ol start=5>")));
        TfrmEditorListStyle dialog;
        dialog.SetChoice(TListChoice::fromLook(TListStyle::numberedLook()));
        QCOMPARE(dialog.Choice().page, int(TListChoice::NumbersPage));
        QVERIFY(dialog.Choice().startFrom);
        choice.choice = 0;
        w.ApplyListChoice(choice);
        QVERIFY(!w.Editor()->textCursor().block().textList());
    }

    void closeQuestion_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("stored");
        QTest::newRow("yes") << int(TMessageService::Yes) << true << true;
        QTest::newRow("no") << int(TMessageService::No) << true << false;
        QTest::newRow("cancel") << int(TMessageService::Cancel) << false << false;
    }
    void closeQuestion()
    {
        QFETCH(int, answer);
        QFETCH(bool, closed);
        QFETCH(bool, stored);
        QStringList log;
        auto previous = SetMessageService(std::make_unique<TRecordingMessages>(&log, answer));
        auto e = TXMLWebComponent::CreateDetached();
        TfrmEditorText w;
        w.LoadText(*e);
        w.show();
        w.Editor()->insertPlainText(QStringLiteral("changed"));
        w.close();
        QCOMPARE(log, QStringList {QStringLiteral("Save changes to this text object? ")});
        QCOMPARE(!w.isVisible(), closed);
        QCOMPARE(!e->RichData().isEmpty(), stored);
        w.hide();
        SetMessageService(std::move(previous));
    }

    void symbolDialog()
    {
        TfrmInsertSymbol d;
        d.SetCharsetChoice(true, true);
        const bool hasSymbol = d.cbFont->findText(QStringLiteral("Symbol")) >= 0;
        if (hasSymbol) {
            QCOMPARE(d.cbFont->currentText(), QStringLiteral("Symbol"));
            QCOMPARE(d.lblCode->text(), QStringLiteral("Character code : 183"));
            QCOMPARE(d.SymbolCharacter(), char32_t(0x2022));
        }
        QCOMPARE(d.GetSymbol().code, 183);
        d.cbCharset->setCurrentIndex(d.cbCharset->findData(1));
        QCOMPARE(d.grid->rows(), 2340);
        d.grid->selectCode(2339 * 28 + 27 + 32);
        QCOMPARE(d.lblCode->text(), QStringLiteral("(no character)"));
        QVERIFY(!d.btnInsert->isEnabled());
        d.grid->selectCode(0xD800); // a lone surrogate is no character either
        QCOMPARE(d.lblCode->text(), QStringLiteral("(no character)"));
        d.grid->selectCode(0x41);
        QCOMPARE(d.lblCode->text(), QStringLiteral("Character code: Unicode 65"));
        QVERIFY(d.btnInsert->isEnabled());
        d.cbCharset->setCurrentIndex(d.cbCharset->findData(0));
        QCOMPARE(d.grid->rows(), 8);
        d.grid->selectCode(0xE9);
        QCOMPARE(d.SymbolCharacter(), char32_t(0xE9));
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TestEditorText test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_editortext.moc"
