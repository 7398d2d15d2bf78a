/*
 * Tests the per-page undo history. Each step is recorded the way the editor records it: change the
 * page, then call AddHistory. The tests then drive THistoryManage's Undo and Redo against that
 * page and check element positions, the page name, the record files and the modified state.
 * initTestCase points the home and cache folders at a temporary directory before folders are
 * reset, and cleanupTestCase deletes the work folder.
 */
#include "cwHistoryManager.h"
#include "dwWebSite.h"
#include "gwFolders.h"

#include <QtTest>

// Steps are recorded as the editor records them: change the page, then Add.
class TestHistory : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // The site takes the page by move, so the pointer is fetched again through Pages(position).
    // The "New Page" record makes step 0 the empty page, which later undos return to.
    static TXMLWebPage *AddPage(TXMLWebSite &site, const QString &name)
    {
        auto page = site.NewPage();
        page->SetName(name);
        const int position = site.AddPage(std::move(page));
        site.Pages(position)->AddHistory(QStringLiteral("New Page"));
        return site.Pages(position);
    }

    // Adds an element at left = x and records the step.
    static void Step(TXMLWebPage *page, int x)
    {
        // One image element per call, recorded after it is added, so that step holds the page with
        // the new element.
        auto c = page->NewComponent(ctImage);
        c->SetLeft(x);
        page->AddComponent(std::move(c));
        page->AddHistory(QStringLiteral("Insert Component"));
    }

    // Lefts of all elements in page order, joined by commas: no elements gives an empty string,
    // and steps at 1 then 2 give "1,2".
    static QString Lefts(const TXMLWebPage *page)
    {
        QStringList values;
        for (int i = 0; i < page->ComponentCount(); ++i)
            values << QString::number(page->Components(i)->Left());
        return values.join(',');
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The environment must be set before ResetFolders so that the folders are read again under
        // the temporary directory.
        qputenv("QUILLMARK_HOME", m_dir.filePath("home").toUtf8());
        qputenv("XDG_CACHE_HOME", m_dir.filePath("cache").toUtf8());
        ResetFolders();
    }
    void cleanupTestCase() { DeleteWorkFolder(); }

    void undoRedo()
    {
        TXMLWebSite site;
        site.NewSite();
        TXMLWebPage *page = AddPage(site, "index");
        THistoryManage &h = page->History();
        QVERIFY(!h.CanUndo());
        QVERIFY(!h.CanRedo());
        QVERIFY(!h.Undo(*page)); // nothing to undo: nothing happens
        QCOMPARE(h.Current(), 0);

        Step(page, 10);
        QVERIFY(h.CanUndo());
        QVERIFY(!h.CanRedo());
        QVERIFY(!h.Undo(*page));
        QCOMPARE(Lefts(page), QString());
        QVERIFY(h.CanRedo());
        QVERIFY(!h.Redo(*page));
        QCOMPARE(Lefts(page), QStringLiteral("10"));
        // The record stays bound to the restored element, which lives in the site document.
        QCOMPARE(page->Node().parent(), site.Root());
        QCOMPARE(site.Root().select_nodes("page").size(), size_t(1));
        QCOMPARE(page->Components(0)->Node().parent(), page->Body());
    }

    void newStepDropsStepsAhead()
    {
        TXMLWebSite site;
        site.NewSite();
        TXMLWebPage *page = AddPage(site, "index");
        Step(page, 1);
        Step(page, 2);
        THistoryManage &h = page->History();
        h.Undo(*page);
        h.Undo(*page);
        QCOMPARE(Lefts(page), QString());
        Step(page, 9);
        // Trace: steps 1 and 2 make three records at current 2. Two undos bring it to 0, and Step
        // 9 drops both records ahead, leaving two records at current 1.
        QCOMPARE(h.Count(), 2);
        QCOMPARE(h.Current(), 1);
        QVERIFY(!h.CanRedo());
        QCOMPARE(h.Record(1).caption, QStringLiteral("Insert Component"));
        h.Undo(*page);
        h.Redo(*page);
        QCOMPARE(Lefts(page), QStringLiteral("9"));
    }

    void renameThenUndoBringsBackName()
    {
        TXMLWebSite site;
        site.NewSite();
        TXMLWebPage *page = AddPage(site, "index");
        page->SetName("home");
        page->AddHistory("Edit Body Property");
        page->History().Undo(*page);
        QCOMPARE(page->Name(), QStringLiteral("index"));
    }

    // Pages whose names run into each other ("a" step 11, "a1" step 1) keep their own steps.
    void snapshotsNeverClash()
    {
        TXMLWebSite site;
        site.NewSite();
        TXMLWebPage *a = AddPage(site, "a");
        TXMLWebPage *a1 = AddPage(site, "a1");
        for (int i = 1; i <= 12; ++i)
            Step(a, i);
        Step(a1, 100);
        Step(a1, 200);
        // Page a has records 0 to 12; eleven undos reach step 1, leaving the single element at
        // left 1.
        for (int i = 0; i < 11; ++i)
            a->History().Undo(*a);
        QCOMPARE(Lefts(a), QStringLiteral("1"));
        a->History().Redo(*a);
        QCOMPARE(Lefts(a), QStringLiteral("1,2"));
        a1->History().Undo(*a1);
        QCOMPARE(Lefts(a1), QStringLiteral("100"));
        // Renaming "a1" to "a" does not reach the other page's files either.
        a1->SetName("a");
        a1->AddHistory("Edit Body Property");
        // Ten redos reach step 12 again, so a's snapshots survived a1's steps and its rename to
        // "a".
        for (int i = 0; i < 10; ++i)
            a->History().Redo(*a);
        QCOMPARE(Lefts(a).count(',') + 1, 12);
        // Every record of both pages names its own file, so the set size equals the total record
        // count.
        QSet<QString> files;
        for (TXMLWebPage *p : {a, a1})
            for (int i = 0; i < p->History().Count(); ++i)
                files.insert(p->History().Record(i).file);
        QCOMPARE(files.size(), a->History().Count() + a1->History().Count());
    }

    void modifiedSinceSave()
    {
        TXMLWebSite site;
        site.NewSite();
        TXMLWebPage *page = AddPage(site, "index");
        THistoryManage &h = page->History();
        QVERIFY(h.IsModified());
        site.SaveToFile(m_dir.filePath("m.wss"));
        QVERIFY(!h.IsModified());
        Step(page, 5);
        QVERIFY(h.IsModified());
        h.Undo(*page);
        QVERIFY(!h.IsModified());
        h.Redo(*page);
        QVERIFY(h.IsModified());
        h.Undo(*page);
        // Step 6 replaces the unsaved step with 5 but keeps step 0 as the saved one, so undoing
        // back to it reads as unmodified.
        Step(page, 6); // the saved step is still step 0
        h.Undo(*page);
        QVERIFY(!h.IsModified());

        // A loaded page is saved as it is; its first step "Load Page" matches the file.
        TXMLWebSite loaded;
        QCOMPARE(loaded.LoadFromFile(m_dir.filePath("m.wss")), 1);
        TXMLWebPage *again = loaded.Pages(0);
        QVERIFY(!again->History().IsModified());
        // A "Load Page" first record leaves a loaded page unmodified; only the next change marks
        // it.
        again->AddHistory("Load Page");
        QVERIFY(!again->History().IsModified());
        Step(again, 7);
        QVERIFY(again->History().IsModified());
    }
};

// No GUI application is needed for these history checks.
QTEST_GUILESS_MAIN(TestHistory)
#include "tst_history.moc"
