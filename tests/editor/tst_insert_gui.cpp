// Inserting on the real Qt WebEngine surface: every kind the insert commands make shows a box
// where the model says, files and library pictures dropped on the page land at the drop
// point, the insertion tool draws its rectangle and makes the element, an insert is undone
// in one step, and the HTML hint is a real dialog that remembers its check box.
#include "../common/TestSwf.h"
#include "SurfaceFake.h"
#include "SurfaceProbe.h"

#include "InsertCommands.h"
#include "QtDesktopServices.h"
#include "WebSurface.h"
#include "gwConfig.h"
#include "gwDesktop.h"
#include "gwRenderServices.h"
#include "wEditMain.h"
#include "wHint.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// Stands in for the insert commands' file choosers: every chooseFiles call returns the list last
// stored in answer, whatever the caption, filter or multi-select flag, so each test sets answer
// just before the insert that asks for files.
class TFixtureChooser : public TInsertChoosers
{
public:
    QStringList chooseFiles(const QString &, const QString &, bool) override { return answer; }
    // Empty until a test fills it, and an empty list is then what chooseFiles returns.
    QStringList answer;
};

// Reads a surface rect given as a list of left, top, width and height, so [10, 20, 30, 40] gives a
// 30x40 QRect at (10, 20). A list shorter than four gives a null QRect, so a missing rect fails
// the comparison instead of indexing out of range. Entries after the fourth, such as the style in
// the insert transient, are ignored.
QRect RectOf(const QVariant &v)
{
    const QVariantList l = v.toList();
    return l.size() >= 4 ? QRect(l[0].toInt(), l[1].toInt(), l[2].toInt(), l[3].toInt()) : QRect();
}

} // namespace

// One editor window serves every slot in declaration order, and the slots share its page, so each
// test counts components relative to what earlier tests left behind.
class TestInsertGui : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Declared before m_window, so it is still alive while the window is destroyed.
    TEditorSettings m_settings;
    // Created in initTestCase and reset in cleanupTestCase, so every slot between them sees the
    // same loaded window.
    std::unique_ptr<TfrmEditMain> m_window;
    TFixtureChooser m_chooser;

    TWebSurface &surface() { return m_window->surface(); }
    // Synthetic drag and mouse events are sent to this widget rather than to the surface itself.
    QWidget *proxy() { return surface().focusProxy(); }
    TXMLWebPage *page() { return m_window->document().page(); }
    TInsertCommands &insert() { return m_window->inserter(); }
    QString file(const QString &name) const { return m_dir.filePath(name); }

    // Component ids in model order, index 0 first, used for the DOM order check and for the before
    // and after lists around undo.
    QStringList modelIds()
    {
        QStringList ids;
        for (int k = 0; k < page()->ComponentCount(); ++k)
            ids << page()->Components(k)->Id();
        return ids;
    }

    // Every element's box on the page is where the model puts it, in the model's order.
    void checkDomEqualsModel()
    {
        // Each dumped node is a map carrying id, rect, ovRect and z.
        const QVariantList nodes = DumpSurface(surface());
        QStringList ids;
        for (const QVariant &v : nodes) {
            const QVariantMap n = v.toMap();
            const QString id = n.value("id").toString();
            ids << id;
            const TXMLWebComponent *e = page()->ComponentById(id);
            QVERIFY2(e, qPrintable(id));
            // The element's own box and its overlay box must both equal the model bounds.
            QCOMPARE(RectOf(n.value("rect")), e->BoundsRect());
            QCOMPARE(RectOf(n.value("ovRect")), e->BoundsRect());
            QCOMPARE(n.value("z").toInt(), e->ZOrder());
        }
        // Checked after the per-node loop, so a model component missing from the DOM, or a wrong
        // order, fails here.
        QCOMPARE(ids, modelIds());
    }

    // Plays one drag over the proxy: enter, then a drop only if the enter was accepted as a copy,
    // otherwise a leave so the surface drops its drag state. An acceptance with any other action
    // counts as a refusal.
    void sendDrag(QMimeData *mime, QPoint at, bool &accepted)
    {
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(proxy(), &enter);
        accepted = enter.isAccepted() && enter.dropAction() == Qt::CopyAction;
        if (!accepted) {
            QDragLeaveEvent leave;
            QApplication::sendEvent(proxy(), &leave);
            return;
        }
        // The drop offers the same actions, data and button as the enter.
        QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton,
                        Qt::NoModifier);
        QApplication::sendEvent(proxy(), &drop);
    }

    void moveTo(QPoint p)
    {
        // No button changes, but the left button is reported as held, as during a drag; the global
        // position is mapped from the proxy.
        QMouseEvent e(QEvent::MouseMove, QPointF(p), proxy()->mapToGlobal(QPointF(p)), Qt::NoButton,
                      Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(proxy(), &e);
    }

private slots:
    void initTestCase()
    {
        // The returned work folder is what the window is later built with.
        const QString work = PrepareTestHome(m_dir);
        InstallRenderServices();
        // a.png is 60x40 and b.jpg 30x90; the drop tests expect exactly these sizes as the
        // inserted bounds.
        QImage picture(60, 40, QImage::Format_RGB32);
        picture.fill(Qt::darkYellow);
        QVERIFY(picture.save(file("a.png")));
        QVERIFY(picture.scaled(30, 90).save(file("b.jpg")));
        QFile movie(file("movie.swf"));
        QVERIFY(movie.open(QIODevice::WriteOnly));
        // The width 200 is what the Flash check in insertEveryKind waits for.
        movie.write(MakeSwf(200, 150, true));
        movie.close();
        // A file that is no picture, fed to the media inserts and to the refused drop.
        QFile text(file("notes.txt"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("hello");
        text.close();

        m_window = std::make_unique<TfrmEditMain>(m_settings, work);
        // Installed before any insert can ask for files.
        m_window->inserter().setChoosers(m_chooser);
        // The spy exists before startWith, so a signal emitted during loading is not missed.
        QSignalSpy loaded(m_window.get(), &TfrmEditMain::pageViewLoaded);
        m_window->startWith(QString());
        m_window->resize(1200, 900);
        m_window->show();
        // wait returns false if the signal came before waiting began, so the count covers that
        // case.
        QVERIFY(loaded.wait(30000) || loaded.count() > 0);
        QVERIFY(WaitSurfaceIdle(surface()));
        QVERIFY(proxy() != nullptr);
    }
    void cleanupTestCase()
    {
        // Pending surface work is allowed to finish before the window is destroyed and the work
        // folder deleted.
        QVERIFY(WaitSurfaceIdle(surface()));
        m_window.reset();
        DeleteWorkFolder();
    }

    void insertEveryKind()
    {
        QVERIFY(m_window->action("actInsertRect")->isEnabled());
        // Kinds whose editor registered themselves are offered too.
        QVERIFY(m_window->action("actInsertTable")->isEnabled());
        QVERIFY(m_window->action("actInsertNavBar")->isEnabled());
        QVERIFY(m_window->action("actInsertScript")->isEnabled());
        // Each preset action fires once.
        for (const TInsertPreset &p : InsertPresets())
            m_window->action(p.action)->trigger();
        // Form field kinds 1 to 9, each given a.png in case that kind asks for a file.
        for (int t = 1; t <= 9; ++t) {
            m_chooser.answer = {file("a.png")};
            QVERIFY(insert().insertFormField(t));
        }
        // Media kinds 1 to 4, each given notes.txt.
        for (int t = 1; t <= 4; ++t) {
            m_chooser.answer = {file("notes.txt")};
            QVERIFY(insert().insertMedia(t));
        }
        m_chooser.answer = {file("movie.swf")};
        m_window->action("actInsertFlash")->trigger();
        m_chooser.answer = {file("a.png"), file("b.jpg")};
        m_window->action("actInsertImage")->trigger();
        m_window->action("mFormExample")->trigger();
        // The sum follows the inserts above: 9 form fields, 4 media, 1 Flash and 2 images, plus 7
        // from the presets and 6 from the example form.
        QCOMPARE(page()->ComponentCount(), 7 + 9 + 4 + 1 + 2 + 6);
        checkDomEqualsModel();
        // The Flash still shows in its box.
        const TXMLWebComponent *flash = page()->ComponentById("flash1");
        QVERIFY(flash);
        // Polls for up to 20 s until the img inside flash1 reports a natural width of 200, the
        // width the movie was written with.
        QTRY_COMPARE_WITH_TIMEOUT(
            EvaluateOnSurface(surface(),
                              "document.getElementById('flash1').querySelector('img').naturalWidth")
                .toInt(),
            200, 20000);
    }

    void undoRestoresInOneStep()
    {
        // Snapshot of the ids before the insert, compared exactly after undo.
        const QStringList before = modelIds();
        m_window->action("actInsertEllipse")->trigger();
        QCOMPARE(modelIds().size(), before.size() + 1);
        // The whole insert must be one undo step with this caption, so a single undo gets back to
        // before.
        QCOMPARE(LastStepCaption(*page()), QStringLiteral("Insert Component"));
        checkDomEqualsModel();
        m_window->action("actUndo")->trigger();
        QCOMPARE(modelIds(), before);
        checkDomEqualsModel();
        m_window->action("actRedo")->trigger();
        QCOMPARE(modelIds().size(), before.size() + 1);
        checkDomEqualsModel();
    }

    void dropTwoPictures()
    {
        const int count = page()->ComponentCount();
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(file("a.png")), QUrl::fromLocalFile(file("b.jpg"))});
        bool accepted = false;
        // The drop point is in view coordinates.
        sendDrag(&mime, {321, 234}, accepted);
        QVERIFY(accepted);
        QCOMPARE(page()->ComponentCount(), count + 2);
        const TSurfaceMetrics &m = surface().view().metrics();
        // Model coordinates add the scroll offset to the view point. Both pictures land at that
        // same point with their natural sizes, in URL order.
        const QPoint at(321 + m.scrollX, 234 + m.scrollY);
        QCOMPARE(page()->Components(count)->BoundsRect(), QRect(at, QSize(60, 40)));
        QCOMPARE(page()->Components(count + 1)->BoundsRect(), QRect(at, QSize(30, 90)));
        checkDomEqualsModel();

        // A lone file that is no picture is refused.
        QMimeData text;
        text.setUrls({QUrl::fromLocalFile(file("notes.txt"))});
        // sendDrag overwrites accepted, so the earlier true does not carry over.
        sendDrag(&text, {100, 100}, accepted);
        QVERIFY(!accepted);
        QCOMPARE(page()->ComponentCount(), count + 2);
    }

    // The image library's drag: its picture in the file list and our three bytes.
    void dropFromLibrary()
    {
        const int count = page()->ComponentCount();
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(file("b.jpg"))});
        // The payload is compared only through its effects below.
        mime.setData(kLibraryImageMime, QByteArray("\x01\x00\x00", 3));
        bool accepted = false;
        sendDrag(&mime, {150, 120}, accepted);
        QVERIFY(accepted);
        QCOMPARE(page()->ComponentCount(), count + 1);
        // The new component's src is the dropped file's path.
        QCOMPARE(page()->Components(count)->GetAttr("src"), file("b.jpg"));
        checkDomEqualsModel();
        // With the background flag the page gets it as background.
        QMimeData bg;
        bg.setUrls({QUrl::fromLocalFile(file("a.png"))});
        // Differs from the first payload only in the second byte.
        bg.setData(kLibraryImageMime, QByteArray("\x01\x01\x00", 3));
        sendDrag(&bg, {150, 120}, accepted);
        QVERIFY(accepted);
        QCOMPARE(page()->GetAttr("bgimage"), file("a.png"));
        QCOMPARE(LastStepCaption(*page()), QStringLiteral("Change Background"));
        // Only the end of the body's background attribute is checked, not the whole path.
        QVERIFY(EvaluateOnSurface(surface(), "document.body.getAttribute('background')")
                    .toString()
                    .endsWith("a.png"));
    }

    // The Shape tool with real pointer events: the plum rectangle follows the drag, the
    // release makes the shape.
    void shapeToolDrag()
    {
        const int count = page()->ComponentCount();
        QAction *tool = m_window->action("actToolShape");
        tool->trigger();
        QVERIFY(tool->isChecked());
        // Triggering the tool switches the controller into insert-tool mode before any press.
        QCOMPARE(int(m_window->controller().mode()), int(SurfaceMode::InsertTool));
        QTest::mousePress(proxy(), Qt::LeftButton, {}, QPoint(600, 500));
        moveTo({650, 540});
        moveTo({700, 580});
        // The insert transient is the rect list with its drawing style at index 4.
        const QVariantMap t = EvaluateOnSurface(surface(), "quill.transients()").toMap();
        const QVariantList shown = t.value("insert").toList();
        // Pressing at (600, 500) and moving to (700, 580) gives 100x80.
        QCOMPARE(RectOf(shown).size(), QSize(100, 80));
        QCOMPARE(shown.value(4).toString(), QStringLiteral("solid 2 rgb(221, 160, 221)"));
        QCOMPARE(proxy()->cursor().shape(), Qt::CrossCursor);
        QTest::mouseRelease(proxy(), Qt::LeftButton, {}, QPoint(700, 580));
        QCOMPARE(page()->ComponentCount(), count + 1);
        const TSurfaceMetrics &m = surface().view().metrics();
        // The shape's model bounds are the press point plus the scroll offset.
        QCOMPARE(page()->Components(count)->BoundsRect(),
                 QRect(600 + m.scrollX, 500 + m.scrollY, 100, 80));
        // The tool unchecks itself after one shape, and the transient rectangle is cleared.
        QVERIFY(!tool->isChecked());
        QVERIFY(
            EvaluateOnSurface(surface(), "quill.transients()").toMap().value("insert").isNull());
        checkDomEqualsModel();
    }

    void hintDialogOnce()
    {
        // Real Qt desktop services make the hint a real modal dialog; the previous services are
        // restored at the end.
        auto previous = SetDesktopServices(std::make_unique<TQtDesktopServices>());
        QString title, text;
        // ShowHintOnce blocks in the dialog's modal loop, so the timer polls every 20 ms for an
        // active TfrmHint, records it, ticks the box and clicks OK. The lambda holds title and
        // text by reference, which holds only because the timer is deleted before this function
        // returns.
        auto *timer = new QTimer(this);
        timer->setInterval(20);
        connect(timer, &QTimer::timeout, this, [&, timer] {
            auto *hint = qobject_cast<TfrmHint *>(QApplication::activeModalWidget());
            if (!hint)
                return;
            timer->stop();
            title = hint->windowTitle();
            text = hint->memHint->toPlainText();
            QVERIFY(hint->memHint->isReadOnly());
            hint->cbDontShow->setChecked(true);
            hint->btnOK->click();
        });
        timer->start();
        // Returns true when the hint was shown.
        QVERIFY(ShowHintOnce(THint::HtmlCode));
        delete timer;
        QCOMPARE(title, QStringLiteral("Hint"));
        QCOMPARE(text, HintText(THint::HtmlCode));
        // The ticked box is stored as ShowHtmlHint false in the Hint section, so the second call
        // shows nothing and returns false.
        QVERIFY(!ConfigIni().ReadBool("Hint", "ShowHtmlHint", true));
        QVERIFY(!ShowHintOnce(THint::HtmlCode)); // not again
        SetDesktopServices(std::move(previous));
    }

    // The folder picker is Qt's: the folder chosen there comes back; Cancel gives nothing.
    void folderPicker()
    {
        auto previous = SetDesktopServices(std::make_unique<TQtDesktopServices>());
        QDir(m_dir.path()).mkdir("picked");
        const QString wanted = QDir(m_dir.path()).filePath("picked");
        // Arms a timer that waits for the modal QFileDialog, then rejects it or sets the folder
        // and accepts. It captures by value and deletes itself later, because it outlives this
        // call.
        auto answer = [this](bool accept, const QString &folder) {
            auto *timer = new QTimer(this);
            timer->setInterval(20);
            connect(timer, &QTimer::timeout, this, [timer, accept, folder] {
                auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
                if (!dialog)
                    return;
                timer->stop();
                timer->deleteLater();
                if (!accept) {
                    dialog->reject();
                    return;
                }
                dialog->setDirectory(folder);
                static_cast<QDialog *>(dialog)->accept(); // as its Choose button does
            });
            timer->start();
        };
        QString folder;
        answer(true, wanted);
        QVERIFY(BrowseForFolder("Choose", m_dir.path(), folder));
        // Canonical paths are compared, so different spellings of the same folder still match.
        QCOMPARE(QDir(folder).canonicalPath(), QDir(wanted).canonicalPath());
        answer(false, QString());
        folder.clear();
        // Cancel makes BrowseForFolder return false and leaves folder empty.
        QVERIFY(!BrowseForFolder("Choose", m_dir.path(), folder));
        QVERIFY(folder.isEmpty());
        SetDesktopServices(std::move(previous));
    }
};

// Builds the application object and runs the private slots in declaration order.
QTEST_MAIN(TestInsertGui)
#include "tst_insert_gui.moc"
