// Format and property commands on the real Qt WebEngine surface: Properties changes the box
// on the page and is undone in one step (and changes nothing when nothing was changed), a
// picture fill shows at once, both dialogs outlive a view rebuilt under them, "Link to..." on
// an image reaches the exported page, and the site's link styles colour links in the view.
#include "../common/TestSwf.h"
#include "SurfaceProbe.h"

#include "ComponentPropertyRules.h"
#include "InsertCommands.h"
#include "PageView.h"
#include "WebSurface.h"
#include "cwExportSite.h"
#include "cwPublishRun.h"
#include "dwWebSite.h"
#include "gwFolders.h"
#include "gwRenderServices.h"
#include "wComponentProperty.h"
#include "wEditMain.h"
#include "wFillEffect.h"
#include "wHyperlink.h"
#include "wSiteSettings.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Answers every file chooser of the window's inserter with whatever answer holds, whatever filter,
// start folder or multiple flag is asked for; insertImage sets it to a.png and the Flash row sets
// it to its movie before each insertion.
class TFixtureChooser : public TInsertChoosers
{
public:
    QStringList chooseFiles(const QString &, const QString &, bool) override { return answer; }
    QStringList answer;
};

// Reads a dumped rect as a list of x, y, width and height; a list shorter than four gives a null
// QRect, so a box missing from the dump compares as empty instead of being read out of range.
QRect RectOf(const QVariant &v)
{
    const QVariantList l = v.toList();
    return l.size() >= 4 ? QRect(l[0].toInt(), l[1].toInt(), l[2].toInt(), l[3].toInt()) : QRect();
}

} // namespace

// One window and one page serve every test, so elements inserted by earlier tests stay on the
// page; the checks go by id or by steps counted from the start of each test.
class TestFormatGui : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    TEditorSettings m_settings;
    // Made in initTestCase once the fixture picture exists, and reset in cleanupTestCase before
    // the work folder is deleted.
    std::unique_ptr<TfrmEditMain> m_window;
    // Installed as the inserter's chooser in initTestCase, so every image or Flash insertion takes
    // its file from here.
    TFixtureChooser m_chooser;

    TWebSurface &surface() { return m_window->surface(); }
    TXMLWebPage *page() { return m_window->document().page(); }

    // Scans the surface dump for the entry with this id and returns its rect; with no such entry
    // it returns an empty QRect, which makes the later comparison fail instead of crashing.
    QRect domRect(const QString &id)
    {
        for (const QVariant &v : DumpSurface(surface()))
            if (v.toMap().value("id").toString() == id)
                return RectOf(v.toMap().value("rect"));
        return {};
    }
    // Clears first so the element ends up selected alone, then tells the window the selection
    // changed; the tests read the enabled state of commands right after this.
    void select(const QString &id)
    {
        m_window->controller().clearSelection();
        m_window->controller().selectOverlay(id);
        m_window->selectionChanged();
    }
    // Like domRect, but returns the whole dumped entry so its "html" can be read.
    QVariantMap domBox(const QString &id)
    {
        for (const QVariant &v : DumpSurface(surface()))
            if (v.toMap().value("id").toString() == id)
                return v.toMap();
        return {};
    }
    // Finds the command by the start of its caption and returns the first match, or nullptr, which
    // the callers check before triggering it.
    QAction *fillEffectsItem()
    {
        for (QAction *a : m_window->findChildren<QAction *>())
            if (a->text().startsWith(QLatin1String("Fill Effects")))
                return a;
        return nullptr;
    }
    TXMLWebComponent *insertRectangle()
    {
        return m_window->inserter().insertPreset(QStringLiteral("actInsertRect"));
    }
    // Points the chooser at the fixture picture and takes the new element to be appended last;
    // unless the count grew by exactly one it returns nullptr.
    TXMLWebComponent *insertImage()
    {
        m_chooser.answer = {m_dir.filePath("a.png")};
        const int before = page()->ComponentCount();
        m_window->inserter().insertImagesFromFiles();
        if (page()->ComponentCount() != before + 1)
            return nullptr;
        return page()->Components(page()->ComponentCount() - 1);
    }

private slots:
    // The picture is written before the window is made so every insertion can find it. The spy is
    // connected before startWith, and the check also passes when the signal came before wait
    // began; the surface must be idle before any test reads it.
    void initTestCase()
    {
        const QString work = PrepareTestHome(m_dir);
        InstallRenderServices();
        QImage picture(60, 40, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QVERIFY(picture.save(m_dir.filePath("a.png")));
        m_window = std::make_unique<TfrmEditMain>(m_settings, work);
        m_window->inserter().setChoosers(m_chooser);
        QSignalSpy loaded(m_window.get(), &TfrmEditMain::pageViewLoaded);
        m_window->startWith(QString());
        m_window->resize(1200, 900);
        m_window->show();
        QVERIFY(loaded.wait(30000) || loaded.count() > 0);
        QVERIFY(WaitSurfaceIdle(surface()));
    }
    // Clears every dialog answer so no later dialog is answered by a stale lambda, and lets
    // pending surface work finish before the window is destroyed.
    void cleanupTestCase()
    {
        SetComponentPropertyAnswer({});
        SetHyperlinkAnswer({});
        SetFillEffectAnswer({});
        QVERIFY(WaitSurfaceIdle(surface()));
        m_window.reset();
        DeleteWorkFolder();
    }

    // Widening an image to 150 through Properties must change the model and the box on the page
    // together, as one step named Edit Component Property; one Undo must bring both back to the
    // bounds from before.
    void propertiesChangeBoxAndUndo()
    {
        TXMLWebComponent *image = insertImage();
        QVERIFY(image);
        const QString id = image->Id();
        const QRect before = image->BoundsRect();
        select(id);
        QVERIFY(m_window->action("actProperty")->isEnabled());
        SetComponentPropertyAnswer([](TfrmComProperty &d) {
            d.findChild<QLineEdit *>(QStringLiteral("edtWidth"))->setText(QStringLiteral("150"));
            return true;
        });
        // Kept so the check below proves that exactly one step was added by the dialog.
        const int steps = page()->History().Current();
        m_window->action("actProperty")->trigger();
        // The dialog has been answered and applied once trigger returns, as the checks right after
        // show; clearing the answer here keeps it from answering a later dialog.
        SetComponentPropertyAnswer({});
        QCOMPARE(page()->ComponentById(id)->Width(), 150);
        QCOMPARE(domRect(id).width(), 150);
        QCOMPARE(page()->History().Current(), steps + 1);
        QCOMPARE(LastStepCaption(*page()), QStringLiteral("Edit Component Property"));

        m_window->action("actUndo")->trigger();
        // The undone box is redrawn on the surface, so the DOM is read only once the surface is
        // idle.
        QVERIFY(WaitSurfaceIdle(surface()));
        QCOMPARE(page()->ComponentById(id)->BoundsRect(), before);
        QCOMPARE(domRect(id), before);
    }

    // Fill Effects with a picture on a rectangle: the box shows the picture at once.
    void fillPictureOnRectangleShowsAtOnce()
    {
        TXMLWebComponent *rect = insertRectangle();
        QVERIFY(rect);
        const QString id = rect->Id();
        select(id);
        QAction *fill = fillEffectsItem();
        QVERIFY(fill);
        const QString picture = m_dir.filePath("a.png");
        // Picks the dialog's second page, swaps its picture chooser for one that returns the
        // fixture, then clicks every push button on that page; the captures by reference stay
        // valid because the dialog runs inside trigger.
        SetFillEffectAnswer([&](TfrmFillShape &d) {
            d.pages()->setCurrentIndex(1);
            d.choosePicture = [&](const QString &) { return picture; };
            for (QPushButton *b : d.pages()->widget(1)->findChildren<QPushButton *>())
                b->click();
            return true;
        });
        fill->trigger();
        SetFillEffectAnswer({});
        // Read without waiting for the surface to go idle, which is what "at once" means here.
        QCOMPARE(page()->ComponentById(id)->GetAttr("previewfile"), picture);
        const QString html = domBox(id).value("html").toString();
        QVERIFY2(html.contains(QStringLiteral("a.png")), qPrintable(html));
    }

    // Properties OK without a change changes nothing: an image with a border and no stored
    // border width keeps its size; a Flash element whose movie is gone keeps its still.
    void propertiesOkWithoutChanges_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("image with border, no stored width") << "image";
        QTest::newRow("flash with its movie gone") << "flash";
    }
    // Each row makes a case where OK might alter an element although no field was touched: an
    // image with border style 1 but no border width, or a Flash element whose movie file is
    // deleted after insertion.
    void propertiesOkWithoutChanges()
    {
        QFETCH(QString, kind);
        TXMLWebComponent *e = nullptr;
        if (kind == "image") {
            e = insertImage();
            QVERIFY(e);
            e->SetInt("borderstyle", 1);
        } else {
            // A 120 x 90 movie is written, inserted and then removed from disk, so the dialog
            // works on an element whose source file is gone.
            const QString movie = m_dir.filePath("gone.swf");
            {
                QFile f(movie);
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write(MakeSwf(120, 90, false));
            }
            m_chooser.answer = {movie};
            e = m_window->inserter().insertFlash();
            QVERIFY(e);
            QVERIFY(QFile::remove(movie));
        }
        const QString id = e->Id();
        const QRect before = e->BoundsRect();
        const QString still = e->GetAttr("previewfile");
        // A Flash element must have a still for the comparison at the end to mean anything; an
        // image may have none.
        QVERIFY(kind == "image" || !still.isEmpty());
        select(id);
        // OK with every field left as the dialog filled it in.
        SetComponentPropertyAnswer([](TfrmComProperty &) { return true; });
        m_window->action("actProperty")->trigger();
        SetComponentPropertyAnswer({});
        QCOMPARE(page()->ComponentById(id)->BoundsRect(), before);
        QCOMPARE(page()->ComponentById(id)->GetAttr("previewfile"), still);
    }

    // A renderer restart while the dialog is open rebuilds the view and clears the selection;
    // another element is selected after it. OK changes the element the dialog was opened on
    // and leaves the other's box alone.
    void dialogOutlivesSelection_data()
    {
        QTest::addColumn<bool>("fill"); // else Properties
        QTest::newRow("Properties") << false;
        QTest::newRow("Fill Effects") << true;
    }
    void dialogOutlivesSelection()
    {
        QFETCH(bool, fill);
        // A rectangle at (20, 400) and an image at (600, 40) keep their boxes apart; the view is
        // rebuilt so both show at these places before the rectangle is selected.
        TXMLWebComponent *first = insertRectangle();
        TXMLWebComponent *other = insertImage();
        QVERIFY(first && other);
        const QString id = first->Id();
        const QString otherId = other->Id();
        first->SetLeft(20);
        first->SetTop(400);
        other->SetLeft(600);
        other->SetTop(40);
        m_window->rebuildView();
        select(id);
        // Stands in for a renderer restart while the dialog is open: the view is rebuilt and the
        // other element selected, so the selection no longer holds the element the dialog was
        // opened on.
        const auto restart = [this, otherId] {
            m_window->rebuildView();
            select(otherId);
        };
        if (fill) {
            SetFillEffectAnswer([&](TfrmFillShape &d) {
                restart();
                // The test expects fillstyle 9 on the rectangle after this button.
                d.groupButton(2)->click();
                return true;
            });
            fillEffectsItem()->trigger();
            SetFillEffectAnswer({});
            QCOMPARE(page()->ComponentById(id)->GetInt("fillstyle"), 9);
        } else {
            SetComponentPropertyAnswer([&](TfrmComProperty &d) {
                restart();
                d.findChild<QLineEdit *>(QStringLiteral("edtWidth"))->setText("150");
                return true;
            });
            m_window->action("actProperty")->trigger();
            SetComponentPropertyAnswer({});
            QCOMPARE(page()->ComponentById(id)->Width(), 150);
            QCOMPARE(domRect(id).width(), 150);
        }
        // Both boxes on the page must match their models, and the selection must still hold the
        // element chosen during the restart, at its left of 600, untouched by OK.
        QCOMPARE(domRect(otherId), page()->ComponentById(otherId)->BoundsRect());
        QCOMPARE(domRect(id), page()->ComponentById(id)->BoundsRect());
        QCOMPARE(m_window->controller().selection().selected().first().Id, otherId);
        QCOMPARE(m_window->controller().selection().selected().first().Left, 600);
    }

    // The hyperlink dialog sets URL, target and title on an image; after the Edit Link step the
    // site is exported into a temporary folder, and the first page written must carry the href and
    // the target.
    void linkToReachesExport()
    {
        TXMLWebComponent *image = insertImage();
        QVERIFY(image);
        const QString id = image->Id();
        select(id);
        QVERIFY(m_window->action("actHyperLink")->isEnabled());
        SetHyperlinkAnswer([](TfrmBrowseLink &d) {
            d.SetLink(QStringLiteral("http://example.org/target"));
            d.SetLinkTarget(QStringLiteral("_blank"));
            d.SetLinkTitle(QStringLiteral("Example"));
            return true;
        });
        m_window->action("actHyperLink")->trigger();
        SetHyperlinkAnswer({});
        QCOMPARE(page()->ComponentById(id)->GetAttr("linkurl"),
                 QStringLiteral("http://example.org/target"));
        QCOMPARE(LastStepCaption(*page()), QStringLiteral("Edit Link"));

        // The publish run gets the pages indexed, the component folder and a work folder under the
        // test home, which is created before export; the scope object lives to the end of the
        // test, across ExportSite.
        QTemporaryDir out;
        TPublishRun run;
        IndexPages(run, *m_window->document().site());
        run.settings.componentFolder = ComponentFolder();
        run.settings.workFolder = m_dir.filePath("export-work") + QLatin1Char('/');
        run.output = TPageOutput::Classic; // the markup read below is Classic HTML's
        QDir().mkpath(run.settings.workFolder);
        TPublishRunScope scope(run);
        TExportFileList files;
        const TExportReport report
            = ExportSite(*m_window->document().site(), out.path(), "images", files, true, "files");
        // Written pages are named relative to the output folder; at least one page is needed to
        // read.
        QVERIFY(!report.pages.isEmpty());
        QFile written(out.filePath(report.pages.first()));
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray html = written.readAll();
        QVERIFY2(html.contains("href=\"http://example.org/target\""), html.constData());
        QVERIFY(html.contains("target=\"_blank\""));
    }

    // Adds a rule named hot whose link state is red and applies the site's sheets to the view,
    // then checks the colour a link of class hot really gets in the browser.
    void linkStyleColoursViewLinks()
    {
        TXMLWebSite *site = m_window->document().site();
        auto rule = site->StyleSheet().NewRule();
        rule->SetName(QStringLiteral("hot"));
        TCssFontInfo link;
        link.color = RGBColor(255, 0, 0);
        rule->WriteState(TXMLWebCssObject::StateLink, link);
        site->StyleSheet().AddRule(std::move(rule));
        m_window->pageView().applySiteStyleSheets(site->StyleSheet());
        // The probe adds a link of class hot, reads its computed colour and removes it again, so
        // the page is left as it was.
        const QString probe = QStringLiteral(
            "(() => { const a = document.createElement('a'); a.href = '#x'; a.className = 'hot';"
            " a.textContent = 'x'; document.body.appendChild(a);"
            " const c = getComputedStyle(a).color; a.remove(); return c; })()");
        QCOMPARE(EvaluateOnSurface(surface(), probe).toString(), QStringLiteral("rgb(255, 0, 0)"));
        // Applied again: still one style element per rule, holding the current rule.
        m_window->pageView().applySiteStyleSheets(site->StyleSheet());
        QCOMPARE(surface().view().mirror().styleSheets.size(), 1);
    }

    // Format > Site Settings: the site takes the change and counts as modified; the page's
    // steps, and so Undo, stay as they were.
    void siteSettingsFromTheMenu()
    {
        // Saving first makes the document start unmodified, so the isModified checked later comes
        // from the dialog alone.
        TXMLWebSite *site = m_window->document().site();
        QAction *item = m_window->action(QStringLiteral("actSiteSettings"));
        QVERIFY(item && item->isEnabled());
        QVERIFY(m_window->document().saveTo(m_dir.filePath("settings.wss"))); // nothing unsaved
        QVERIFY(!m_window->document().isModified());
        const int steps = page()->History().Count();
        const bool couldUndo = m_window->action(QStringLiteral("actUndo"))->isEnabled();
        const bool wasClassic = site->ClassicOutput();
        // Clicks the radio for the output the site does not use yet, so the dialog makes a real
        // change whichever output the site had.
        SetSiteSettingsAnswer([&](TfrmSiteSettings &dialog) {
            (wasClassic ? dialog.rbStandards : dialog.rbClassic)->click();
            return true;
        });
        item->trigger();
        SetSiteSettingsAnswer({});
        QCOMPARE(site->ClassicOutput(), !wasClassic);
        QVERIFY(m_window->document().isModified());
        QCOMPARE(page()->History().Count(), steps);
        QCOMPARE(m_window->action(QStringLiteral("actUndo"))->isEnabled(), couldUndo);
    }
};

QTEST_MAIN(TestFormatGui)
#include "tst_format_gui.moc"
