// The drawn kinds' editors in the real editing window (Qt WebEngine under Xvfb): a navigation
// bar made from a style and an art text from a gallery preset through the Insert menu, both
// edited again, undone in one step; library pictures inserted by double click (as background
// from a background folder) and dragged onto the page.
#include "../common/WhenModal.h"
#include "../editor/SurfaceProbe.h"
#include "ElementEditors.h"
#include "GraphicEditors.h"
#include "InsertCommands.h"
#include "SurfaceInput.h"
#include "gwFolders.h"
#include "gwRenderServices.h"
#include "wArtTextSelect.h"
#include "wEditorArtText.h"
#include "wEditorNavBar.h"
#include "wImageBrowser.h"
#include "wNavbarTemplate.h"

#include <QApplication>
#include <QImageReader>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

} // namespace

// One window, started in initTestCase, serves every slot in declaration order. Each slot therefore
// records the component count before it acts and compares against that count, not an absolute
// number. Members are destroyed in reverse order of declaration, so the window goes first, then
// m_settings, then the temporary home.
class TestGraphicEditorsGui : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    TEditorSettings m_settings;
    std::unique_ptr<TfrmEditMain> m_window;

    // The page always comes through the window's current document, so it follows whatever page the
    // window is showing.
    TXMLWebPage *page() { return m_window->document().page(); }
    // Reads the last component, which is the newest insert. Callers use it only right after an
    // insert, so the page has at least one component when it is called.
    TXMLWebComponent *last() { return page()->Components(page()->ComponentCount() - 1); }
    // Collects the "id" entry of each map that DumpSurface returns. Tests use it to check that a
    // newly inserted component was also drawn on the editing surface.
    QStringList surfaceIds()
    {
        QStringList ids;
        for (const QVariant &v : DumpSurface(m_window->surface()))
            ids << v.toMap().value("id").toString();
        return ids;
    }

private slots:
    void initTestCase()
    {
        // PrepareTestHome returns a working folder inside m_dir. The editor is started on that
        // folder with an empty second argument.
        const QString work = PrepareTestHome(m_dir);
        InstallRenderServices();
        m_window = StartEditor(m_settings, work, QString());
        // Every later slot dereferences m_window, so a failed start has to stop the run here.
        QVERIFY(m_window);
    }

    void navigationBarFromStyle()
    {
        const int count = page()->ComponentCount();
        // The callback is armed before trigger() further down, because that action opens the
        // chooser and the test reaches the dialog only through this callback. It picks the first
        // style of the third category, at index 2, and look 1.
        WhenModal<TfrmSelectNav>([](TfrmSelectNav *d) {
            d->SelectStyle(d->Library().Categories().at(2).styles.first().name);
            d->SelectLook(1);
            // The editor comes next.
            WhenModal<TfrmEditorNavBar>([](TfrmEditorNavBar *e) {
                // Caption "Home" goes on button 0, and the check on navtext0 below reads it back.
                // The bar editor is armed before d->accept(), since accepting the chooser is what
                // leads to it.
                e->SelectButton(0);
                e->SetCaption(QStringLiteral("Home"));
                e->accept();
            });
            d->accept();
        });
        m_window->action(QStringLiteral("actInsertNavBar"))->trigger();
        // Exactly one component is added: the bar.
        QCOMPARE(page()->ComponentCount(), count + 1);
        TXMLWebComponent *bar = last();
        QCOMPARE(bar->Kind(), int(ctNav));
        QCOMPARE(bar->GetAttr("navtext0"), QStringLiteral("Home"));
        const QString base = bar->GetAttr("preview");
        QVERIFY(!base.isEmpty());
        // Each button picture file is named from the preview base plus a button index and a suffix
        // letter. For buttons 0 and 3, both the "i" and the "a" file must decode at navwidth x
        // navheight.
        const QSize button(bar->GetInt("navwidth"), bar->GetInt("navheight"));
        for (const char *end : {"0i.gif", "0a.gif", "3i.gif", "3a.gif"})
            QCOMPARE(QImageReader(base + end).size(), button);
        QVERIFY(surfaceIds().contains(bar->Id()));
        // The whole insert is one undo step, captioned "Insert Component".
        QCOMPARE(LastStepCaption(*page()), QStringLiteral("Insert Component"));

        // Edited again through the registry's editor: the caption changes, new pictures.
        WhenModal<TfrmEditorNavBar>([](TfrmEditorNavBar *e) {
            // The editor opens on the bar's stored data, so button 0 still reads "Home" from the
            // insert.
            QCOMPARE(e->bar().Item(0).caption, QStringLiteral("Home"));
            e->SelectButton(1);
            e->SetCaption(QStringLiteral("News"));
            e->accept();
        });
        // The context is built from the window's site, its page and the window itself, with the
        // last member left empty.
        TEditorContext context {m_window->document().site(), page(), m_window.get(), {}};
        // The registry must hold an editor for ctNav, and edit must report true once the dialog is
        // accepted.
        QVERIFY(ElementEditors().Find(ctNav)->edit(context, *bar));
        QCOMPARE(bar->GetAttr("navtext1"), QStringLiteral("News"));

        // A single undo takes the page back to the count from before the insert. QTRY_COMPARE
        // retries until that count appears or a timeout passes.
        m_window->action(QStringLiteral("actUndo"))->trigger();
        QTRY_COMPARE(page()->ComponentCount(), count);
    }

    void artTextFromPreset()
    {
        const int count = page()->ComponentCount();
        // The art text editor is armed before Choose(), which leads to it. FocusCell(1) selects
        // the second preset in the gallery.
        WhenModal<TfrmArtTextSelector>([](TfrmArtTextSelector *g) {
            WhenModal<TfrmEditorArtText>([](TfrmEditorArtText *e) { e->accept(); });
            g->FocusCell(1);
            g->Choose();
        });
        m_window->action(QStringLiteral("actInsertArtText"))->trigger();
        QCOMPARE(page()->ComponentCount(), count + 1);
        TXMLWebComponent *art = last();
        QCOMPARE(art->Kind(), int(ctArt));
        // The preset's own text is kept, since the editor is accepted unchanged.
        QCOMPARE(art->GetAttr("text"), QStringLiteral("Your Text Here"));
        const QString picture = art->GetAttr("previewfile");
        // The rendered preview picture must match the component's width and height exactly.
        QCOMPARE(QImageReader(picture).size(), QSize(art->Width(), art->Height()));
        QVERIFY(surfaceIds().contains(art->Id()));
    }

    void libraryDoubleClickAndDrag()
    {
        // One library window is reused throughout this slot. Closing it only hides it, and the end
        // of the slot checks that it comes back on the folder it last showed.
        TfrmBrowseImage &library = ImageLibraryWindow();
        m_window->action(QStringLiteral("actInsertLibrary"))->trigger();
        QVERIFY(library.isVisible());
        const int count = page()->ComponentCount();
        library.SelectFolder(QStringLiteral("icons"));
        // From "icons", the current picture, which is the folder's first, becomes a new component
        // whose src is that file.
        QVERIFY(library.InsertCurrent());
        QCOMPARE(page()->ComponentCount(), count + 1);
        QCOMPARE(last()->GetAttr("src"), library.Pictures().first());
        QVERIFY(surfaceIds().contains(last()->Id()));

        library.SelectFolder(QStringLiteral("backgrounds"));
        QVERIFY(library.InsertCurrent());
        // From "backgrounds", the same call sets the page's bgimage instead and adds no component,
        // so the count stays at count + 1.
        QCOMPARE(page()->GetAttr("bgimage"), library.Pictures().first());
        QCOMPARE(page()->ComponentCount(), count + 1);

        // The drag's data dropped on the surface, as the window hands it over.
        library.SelectFolder(QStringLiteral("buttons"));
        library.SetCurrentPicture(2);
        // DragData returns new mime data, and the unique_ptr owns it. Both events below point at
        // that same data.
        std::unique_ptr<QMimeData> mime(library.DragData());
        QWidget *proxy = m_window->surface().focusProxy();
        QDragEnterEvent enter(QPoint(300, 200), Qt::CopyAction, mime.get(), Qt::LeftButton,
                              Qt::NoModifier);
        // The events go to the surface's focus proxy, as the window delivers them. The drag enter
        // must be accepted, or the drop would not be taken.
        QApplication::sendEvent(proxy, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(300, 200), Qt::CopyAction, mime.get(), Qt::LeftButton,
                        Qt::NoModifier);
        QApplication::sendEvent(proxy, &drop);
        // The drop adds a second component whose src is the third picture, at index 2, of
        // "buttons".
        QCOMPARE(page()->ComponentCount(), count + 2);
        QCOMPARE(last()->GetAttr("src"), library.Pictures().at(2));
        QVERIFY(surfaceIds().contains(last()->Id()));

        library.close(); // hides; shown again as it was
        QVERIFY(!library.isVisible());
        m_window->action(QStringLiteral("actInsertLibrary"))->trigger();
        QVERIFY(library.isVisible());
        // Opening the library again keeps the folder chosen last, here "buttons".
        QVERIFY(library.CurrentFolder().endsWith(QStringLiteral("buttons")));
    }
};

// QTEST_MAIN creates the application and runs the slots in order. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestGraphicEditorsGui)
#include "tst_graphiceditors_gui.moc"
