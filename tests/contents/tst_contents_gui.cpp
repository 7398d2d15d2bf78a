// The "Site Contents" panel on the real editing window and Qt WebEngine: a click on an element
// node selects it on the page and scrolls it into view, another page rebuilds the page, and
// an in-place rename changes the ids of exactly that element in the page's DOM.
#include "../editor/SurfaceFake.h"
#include "../editor/SurfaceProbe.h"

#include "WebSurface.h"
#include "gwFolders.h"
#include "gwMessages.h"
#include "wEditMain.h"
#include "wPublish.h"
#include "wSiteContents.h"
#include "wSiteContentsTree.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// Builds a two-page site and saves it to file, returning the same path. The index page holds
// text1, html1 and far1, and the added page holds other1 and other2; the shared window below is
// opened on this file.
QString MakeFixture(const QString &file)
{
    TEditDocument doc;
    doc.startBlankSite();
    TXMLWebPage &index = *doc.page();
    AddElement(index, "text1 2 10 10 200 50");
    AddElement(index, "html1 12 300 10 120 60");
    AddElement(index, "far1 2 40 2400 200 50");
    TPageCommands pages(doc);
    TXMLWebPage &second = *pages.pageAt(pages.addPage());
    AddElement(second, "other1 2 10 10 100 40");
    AddElement(second, "other2 2 200 10 100 40");
    doc.saveTo(file);
    return file;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and all of them except
// panelSettings share one window, so each test starts from the state the previous one left. For
// example, renameChangesExactlyThatElement turns html1 into box7, which later tests expect, and
// pagesThroughTheWindow leaves three pages for publishCommandOnTheSite.
class TestContentsGui : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    TEditorSettings m_settings;
    std::unique_ptr<TfrmEditMain> m_window;

    TWebSurface &surface() { return m_window->surface(); }
    TfrmSiteContents &panel() { return m_window->contents(); }

    bool waitIdle() { return WaitSurfaceIdle(surface()); }
    QVariantList dump() { return DumpSurface(surface()); }
    // Sorted so comparisons do not depend on the order in which the DOM dump lists the elements.
    QStringList domIds()
    {
        QStringList ids;
        for (const QVariant &v : dump())
            ids << v.toMap().value("id").toString();
        ids.sort();
        return ids;
    }
    // Searches only the direct children of the tree's root and returns nullptr when there is no
    // root or no child carries that text.
    QTreeWidgetItem *node(TContentsTree *tree, const QString &text)
    {
        QTreeWidgetItem *root = tree->root();
        for (int k = 0; root && k < root->childCount(); ++k)
            if (root->child(k)->text(0) == text)
                return root->child(k);
        return nullptr;
    }
    // Shows the tab holding the tree first, pages at 0 and elements at 1, because the click goes
    // to the tree's viewport at the item's position. The item must lie inside the viewport before
    // the click at its centre; a failing QVERIFY here returns only from this helper.
    void clickNode(TContentsTree *tree, QTreeWidgetItem *item)
    {
        auto *tabs = panel().findChild<QTabWidget *>(QStringLiteral("pcContents"));
        tabs->setCurrentIndex(tree == panel().pagesTree() ? 0 : 1);
        QVERIFY(tree->viewport()->rect().contains(tree->visualItemRect(item)));
        const QRect r = tree->visualItemRect(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, r.center());
    }
    // Ids of the elements in the controller's selection, in the order the selection gives them.
    QStringList selected()
    {
        QStringList out;
        for (const TSelectObject &e : m_window->controller().selection().selected())
            out << e.Id;
        return out;
    }

private slots:
    void initTestCase()
    {
        const QString work = PrepareTestHome(m_dir);
        const QString file = MakeFixture(QDir(m_dir.path()).filePath("two.wss"));
        m_window = std::make_unique<TfrmEditMain>(m_settings, work);
        // The spy exists before startWith, so a pageViewLoaded emitted during that call is still
        // counted. That is why the check accepts either a wait that sees the signal or a count
        // already above zero.
        QSignalSpy loaded(m_window.get(), &TfrmEditMain::pageViewLoaded);
        m_window->startWith(file);
        m_window->resize(1000, 700);
        m_window->show();
        QVERIFY(loaded.wait(30000) || loaded.count() > 0);
        QVERIFY(waitIdle());
        panel().show();
        // The panel may float as its own window; in that case its exposure is awaited instead of
        // the main window's.
        QVERIFY(QTest::qWaitForWindowExposed(panel().isFloating() ? static_cast<QWidget *>(&panel())
                                                                    : m_window.get()));
    }
    void cleanupTestCase()
    {
        // The window is destroyed before the work folder is deleted.
        m_window.reset();
        DeleteWorkFolder();
    }

    void treesShowTheSite()
    {
        TContentsTree *pages = panel().pagesTree();
        // The pages root shows the fixture file's name, two, and holds its two pages with the
        // first selected. The elements root shows the shown page, index, with its three elements.
        QCOMPARE(pages->root()->text(0), QStringLiteral("two"));
        QCOMPARE(pages->root()->childCount(), 2);
        QCOMPARE(pages->selectedChild(), pages->root()->child(0));
        TContentsTree *elements = panel().elementsTree();
        QCOMPARE(elements->root()->text(0), QStringLiteral("index"));
        QCOMPARE(elements->root()->childCount(), 3);
        QCOMPARE(elements->root()->child(0)->text(0), QStringLiteral("far1"));
    }

    void elementNodeSelectsAndScrolls()
    {
        // The page starts unscrolled, so a scroll offset above 1000 after the click has to come
        // from selecting far1. The dump must then report far1 with selstate "true" and mark 2.
        QCOMPARE(surface().view().metrics().scrollY, 0);
        TContentsTree *elements = panel().elementsTree();
        clickNode(elements, node(elements, "far1"));
        QCOMPARE(selected(), QStringList{"far1"});
        QVERIFY(waitIdle());
        QVERIFY(QTest::qWaitFor([this] { return surface().view().metrics().scrollY > 1000; }, 10000));
        bool marked = false;
        for (const QVariant &v : dump()) {
            const QVariantMap m = v.toMap();
            if (m.value("id") == QLatin1String("far1"))
                marked = m.value("selstate") == QLatin1String("true") && m.value("mark").toInt() == 2;
        }
        QVERIFY(marked);
    }

    void renameChangesExactlyThatElement()
    {
        TContentsTree *elements = panel().elementsTree();
        // Selecting text1 first lets the later checks show that renaming a different node leaves
        // the selection alone.
        clickNode(elements, node(elements, "text1"));
        QCOMPARE(selected(), QStringList{"text1"});
        // Rename another element than the selected one, in place.
        QTreeWidgetItem *item = node(elements, "html1");
        elements->editItem(item);
        // editItem opens an in-place QLineEdit as a child of the tree, and Return commits its
        // text.
        auto *editor = elements->findChild<QLineEdit *>();
        QVERIFY(editor);
        editor->setText(QStringLiteral("box7"));
        QTest::keyClick(editor, Qt::Key_Return);
        // Waits up to five seconds for the item text to change, instead of assuming the commit is
        // immediate.
        QVERIFY(QTest::qWaitFor([item] { return item->text(0) == QLatin1String("box7"); }, 5000));
        QCOMPARE(domIds(), (QStringList{"box7", "far1", "text1"}));
        // Each element's ovId must be "CMP-" plus its id and its leader must be the id itself, so
        // both values derived for box7 have followed the rename. Only text1 may carry the
        // selection state.
        for (const QVariant &v : dump()) {
            const QVariantMap m = v.toMap();
            const QString id = m.value("id").toString();
            QCOMPARE(m.value("ovId").toString(), QStringLiteral("CMP-") + id);
            QCOMPARE(m.value("leader").toString(), id);
            QCOMPARE(m.value("selstate") == QLatin1String("true"), id == QLatin1String("text1"));
        }
        QCOMPARE(selected(), QStringList{"text1"});
        // The rename also reaches the document model and marks the document modified.
        QVERIFY(m_window->document().isModified());
        QVERIFY(m_window->document().page()->ComponentById("box7"));
    }

    void anotherPageRebuildsTheSurface()
    {
        TContentsTree *pages = panel().pagesTree();
        QSignalSpy loaded(m_window.get(), &TfrmEditMain::pageViewLoaded);
        clickNode(pages, pages->root()->child(1));
        // The count is checked right after the click with no wait, so the new page must be loaded
        // before clickNode returns.
        QCOMPARE(loaded.count(), 1);
        QCOMPARE(m_window->document().page()->Name(), QStringLiteral("page2"));
        QCOMPARE(domIds(), (QStringList{"other1", "other2"}));
        // The elements tree follows the shown page, and its root is now labelled page2.
        QCOMPARE(panel().elementsTree()->root()->text(0), QStringLiteral("page2"));
        // The root is refused: the page stays.
        clickNode(pages, pages->root());
        QCOMPARE(pages->selectedChild(), pages->root()->child(1));
        // The "&Page" menu lists the pages with a check mark on the one shown.
        QMenu *menu = m_window->findChild<QMenu *>(QStringLiteral("mPage"));
        QVERIFY(menu);
        // Emitting aboutToShow makes the menu build its per-page actions, named mPageItem followed
        // by the page index, as it would before opening.
        emit menu->aboutToShow();
        QAction *first = menu->findChild<QAction *>(QStringLiteral("mPageItem0"));
        QAction *second = menu->findChild<QAction *>(QStringLiteral("mPageItem1"));
        QVERIFY(first && second);
        QVERIFY(!first->isChecked() && second->isChecked());
        // Choosing index from the menu switches back to it and moves the pages tree selection to
        // row 0 as well.
        first->trigger();
        QCOMPARE(m_window->document().page()->Name(), QStringLiteral("index"));
        QCOMPARE(domIds(), (QStringList{"box7", "far1", "text1"}));
        QCOMPARE(pages->selectedChild(), pages->root()->child(0));
    }

    void undoPastPageRenameRefreshesPanel()
    {
        TContentsTree *pages = panel().pagesTree();
        QCOMPARE(m_window->document().page()->Name(), QStringLiteral("index"));
        // Records an undo step before the rename. One undo is then expected to bring back the name
        // index in the document, the pages tree, the elements root and the window title.
        m_window->recordChange(QStringLiteral("Move"));
        pages->editItem(pages->root()->child(0));
        auto *editor = pages->findChild<QLineEdit *>();
        QVERIFY(editor);
        editor->setText(QStringLiteral("home"));
        QTest::keyClick(editor, Qt::Key_Return);
        QTreeWidgetItem *item = pages->root()->child(0);
        QVERIFY(QTest::qWaitFor([item] { return item->text(0) == QLatin1String("home"); }, 5000));
        QCOMPARE(panel().elementsTree()->root()->text(0), QStringLiteral("home"));
        // The window title ends with the name of the shown page.
        QVERIFY(m_window->windowTitle().endsWith(QLatin1String(" - home")));
        m_window->action(QStringLiteral("actUndo"))->trigger();
        QCOMPARE(m_window->document().page()->Name(), QStringLiteral("index"));
        QCOMPARE(pages->root()->child(0)->text(0), QStringLiteral("index"));
        QCOMPARE(panel().elementsTree()->root()->text(0), QStringLiteral("index"));
        QVERIFY(m_window->windowTitle().endsWith(QLatin1String(" - index")));
    }

    void pagesThroughTheWindow()
    {
        // Answers Ok to any question and shows nothing, so a confirmation asked during page
        // removal needs no user. The previous service is put back at the end.
        class TAnswerOk : public TMessageService
        {
        public:
            void show(const QString &) override {}
            int ask(const QString &, const QList<int> &, Icon) override { return Ok; }
        };
        auto previous = SetMessageService(std::make_unique<TAnswerOk>());
        TContentsTree *pages = panel().pagesTree();
        auto names = [pages] {
            QStringList out;
            for (int k = 0; k < pages->root()->childCount(); ++k)
                out << pages->root()->child(k)->text(0);
            return out;
        };
        auto shown = [this] { return m_window->document().page()->Name(); };
        QCOMPARE(shown(), QStringLiteral("index"));
        const QStringList indexIds = domIds();
        QCOMPARE(indexIds.size(), 3);
        // Cloning shows the new page3 with the same element ids as index.
        m_window->action(QStringLiteral("actPageClone"))->trigger();
        QCOMPARE(shown(), QStringLiteral("page3"));
        QCOMPARE(names(), (QStringList{"index", "page2", "page3"}));
        QCOMPARE(domIds(), indexIds);
        // Page up on page3 moves it above page2, and the selection follows it to row 1 while page3
        // stays shown.
        panel().action(QStringLiteral("actPageUp"))->trigger();
        QCOMPARE(names(), (QStringList{"index", "page3", "page2"}));
        QCOMPARE(pages->selectedChild(), pages->root()->child(1));
        QCOMPARE(shown(), QStringLiteral("page3"));
        // A new page is empty: it has no DOM elements and no element nodes.
        m_window->action(QStringLiteral("actPageAdd"))->trigger();
        QCOMPARE(shown(), QStringLiteral("page4"));
        QCOMPARE(domIds(), QStringList());
        QCOMPARE(panel().elementsTree()->root()->childCount(), 0);
        clickNode(pages, pages->root()->child(1));
        QCOMPARE(shown(), QStringLiteral("page3"));
        // Removing the shown page3 leaves index, page2 and page4 and shows index, whose element
        // ids are unchanged.
        m_window->action(QStringLiteral("actPageRemove"))->trigger();
        QCOMPARE(names(), (QStringList{"index", "page2", "page4"}));
        QCOMPARE(shown(), QStringLiteral("index"));
        QCOMPARE(pages->selectedChild(), pages->root()->child(0));
        QCOMPARE(domIds(), indexIds);
        SetMessageService(std::move(previous));
    }

    void publishCommandOnTheSite()
    {
        // "Pu&blish..." opens the dialog on the open site: the page chosen there becomes the
        // page being edited, and a name typed there is the site's, in the tree and to be saved.
        TContentsTree *pages = panel().pagesTree();
        // After pagesThroughTheWindow the site holds index, page2 and page4, so last is 2.
        const int last = pages->root()->childCount() - 1;
        bool seen = false;
        // The publish dialog is modal, so trigger does not return until the dialog closes. A timer
        // polling every 20 ms finds it as the active modal widget and stops itself. It then
        // records whether the page list holds every page, picks the last page, types the name
        // start and rejects the dialog.
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            auto *dialog = qobject_cast<TfrmPublish *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            poll.stop();
            seen = dialog->cbbPages->count() == last + 1;
            dialog->rules().choosePage(last);
            dialog->rules().editPageName(QStringLiteral("start"));
            dialog->reject();
        });
        poll.start(20);
        m_window->action(QStringLiteral("actFilePublish"))->trigger();
        QVERIFY(seen);
        // Although the dialog is rejected, the page chosen in it becomes the edited page under its
        // new name, and the document counts as modified.
        QCOMPARE(m_window->document().page()->Name(), QStringLiteral("start"));
        QCOMPARE(pages->root()->child(last)->text(0), QStringLiteral("start"));
        QVERIFY(m_window->document().isModified());
    }

    void panelSettings()
    {
        // A window with its own settings, separate from the shared one.
        TEditorSettings settings;
        settings.panelFloat = true;
        settings.panelLeft = 30;
        settings.panelTop = 40;
        TfrmEditMain window(settings, WorkFolder());
        TfrmSiteContents &contents = window.contents();
        QVERIFY(contents.isFloating());
        QCOMPARE(contents.pos(), QPoint(30, 40));
        QAction *view = window.action(QStringLiteral("actViewContent"));
        QCOMPARE(view->shortcut(), QKeySequence(Qt::Key_F8));
        QVERIFY(view->isChecked());
        // The test expects the window to write showContent into the settings object it was given,
        // and expects toggling the action to hide and show the panel.
        view->trigger();
        QVERIFY(!view->isChecked() && !settings.showContent && contents.isHidden());
        view->trigger();
        QVERIFY(view->isChecked() && settings.showContent && !contents.isHidden());
        // Closing the panel directly also unchecks the action and clears the setting.
        contents.close();
        QVERIFY(!view->isChecked() && !settings.showContent);
        // Hidden at the start when the setting says so.
        TEditorSettings hidden;
        hidden.showContent = false;
        TfrmEditMain second(hidden, WorkFolder());
        QVERIFY(second.contents().isHidden());
        QVERIFY(!second.action(QStringLiteral("actViewContent"))->isChecked());
    }
};

QTEST_MAIN(TestContentsGui)
#include "tst_contents_gui.moc"
