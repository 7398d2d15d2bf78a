// New, open, save, save as and close as the editing window runs them, with the dialogs and
// message boxes answered by fakes.
#include "../common/HostileProject.h"
#include "../common/TestHome.h"
#include "SurfaceFake.h"

#include "FileCommands.h"
#include "gwFolders.h"
#include "gwMessages.h"

#include <QTemporaryDir>
#include <QtTest>

#include <pugixml.hpp>

namespace {

class TAnsweringMessages : public TMessageService
{
public:
    void show(const QString &text) override { shown << text; }
    int ask(const QString &text, const QList<int> &, Icon) override
    {
        asked << text;
        return answer;
    }
    QStringList shown, asked;
    int answer = Cancel;
};

class TAnsweringDialogs : public TFileDialogs
{
public:
    QString openProject(const QString &) override { return openAnswer; }
    QString saveProject(const QString &) override { return saveAnswer; }
    QString openAnswer, saveAnswer;
};

// The project's XML without the path it was last saved to.
QString Canonical(const QString &file)
{
    pugi::xml_document doc;
    doc.load_file(file.toLocal8Bit().constData());
    doc.document_element().remove_attribute("FullPath");
    doc.document_element().remove_attribute("sitename");
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw);
    return QString::fromStdString(out.str());
}

} // namespace

class TestEditFiles : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    TAnsweringMessages *m_messages = nullptr;

    QString path(const QString &name) const { return QDir(m_dir.path()).filePath(name); }

    // A project with a few elements of different kinds, one with cached text.
    QString makeProject(const QString &name)
    {
        TEditDocument doc;
        doc.startBlankSite();
        AddElement(*doc.page(), "text1 2 10 10 200 50");
        doc.page()->ComponentById("text1")->SetHtmlCode(QStringLiteral("<p>Hello</p>"));
        AddElement(*doc.page(), "shape1 4 40 80 100 60");
        doc.page()->ComponentById("shape1")->SetAttr("customthing", "kept");
        AddElement(*doc.page(), "html1 12 300 10 100 60 lock");
        const QString file = path(name);
        doc.saveTo(file);
        return file;
    }

private slots:
    void initTestCase()
    {
        PrepareTestHome(m_dir);
        auto messages = std::make_unique<TAnsweringMessages>();
        m_messages = messages.get();
        SetMessageService(std::move(messages));
    }
    void init()
    {
        m_messages->shown.clear();
        m_messages->asked.clear();
    }

    void openSaveUnchanged()
    {
        const QString file = makeProject("a.wss");
        TEditDocument doc;
        TAnsweringDialogs dialogs;
        TFileCommands files(doc, dialogs);
        QStringList recent;
        files.addRecent = [&recent](const QString &f) { recent << f; };
        QVERIFY(files.openFile(file));
        QCOMPARE(doc.currentFile(), file);
        QCOMPARE(doc.site()->SiteName(), QStringLiteral("a"));
        QCOMPARE(recent, QStringList {file});
        QVERIFY(!doc.isModified());
        doc.pageShown(); // "Load Page" is not a change
        QVERIFY(!doc.isModified());
        dialogs.saveAnswer = path("b");
        QVERIFY(files.saveAs());
        QCOMPARE(doc.currentFile(), path("b.wss"));
        QCOMPARE(Canonical(path("b.wss")), Canonical(file));
        QVERIFY(Canonical(file).contains("customthing=\"kept\""));
        QCOMPARE(doc.caption(), QStringLiteral("b - index"));
    }

    void failedSave()
    {
        const QString file = makeProject("c.wss");
        const QByteArray before = [&] {
            QFile f(file);
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        TEditDocument doc;
        TAnsweringDialogs dialogs;
        TFileCommands files(doc, dialogs);
        QVERIFY(files.openFile(file));
        doc.pageShown();
        doc.recordChange(QStringLiteral("Move"));
        dialogs.saveAnswer = path("no/such/folder/d.wss");
        QVERIFY(!files.saveAs());
        QCOMPARE(m_messages->shown, QStringList {"Save Failed! "});
        QVERIFY(doc.site() != nullptr);
        QVERIFY(doc.isModified());
        QCOMPARE(doc.currentFile(), file);
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
    }

    void closeQuestion_data()
    {
        QTest::addColumn<bool>("modified");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("saveAnswer");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<bool>("closed");
        const QStringList q {"Save changes to untitled? "};
        QTest::newRow("unchanged closes without asking")
            << false << int(TMessageService::Cancel) << "" << QStringList {} << true;
        QTest::newRow("cancel keeps the site")
            << true << int(TMessageService::Cancel) << "" << q << false;
        QTest::newRow("no closes") << true << int(TMessageService::No) << "" << q << true;
        QTest::newRow("yes with cancelled save keeps the site")
            << true << int(TMessageService::Yes) << "" << q << false;
        QTest::newRow("yes saves and closes")
            << true << int(TMessageService::Yes) << "e.wss" << q << true;
    }
    void closeQuestion()
    {
        QFETCH(bool, modified);
        QFETCH(int, answer);
        QFETCH(QString, saveAnswer);
        TEditDocument doc;
        TAnsweringDialogs dialogs;
        TFileCommands files(doc, dialogs);
        files.newSite();
        QCOMPARE(doc.page()->Name(), QStringLiteral("index"));
        if (modified)
            doc.recordChange(QStringLiteral("Move"));
        m_messages->answer = answer;
        dialogs.saveAnswer = saveAnswer.isEmpty() ? QString() : path(saveAnswer);
        QFETCH(bool, closed);
        QCOMPARE(files.closeSite(), closed);
        QTEST(m_messages->asked, "asked");
        QCOMPARE(doc.site() == nullptr, closed);
        if (!saveAnswer.isEmpty())
            QVERIFY(QFile::exists(path(saveAnswer)));
    }

    void cancelledOpenStartsBlank()
    {
        TEditDocument doc;
        TAnsweringDialogs dialogs;
        TFileCommands files(doc, dialogs);
        QVERIFY(files.openFile(makeProject("f.wss")));
        files.open(); // cancelled
        QVERIFY(doc.site() != nullptr);
        QCOMPARE(doc.site()->PageCount(), 1);
        QCOMPARE(doc.page()->Name(), QStringLiteral("index"));
        QVERIFY(doc.currentFile().isEmpty());
        QCOMPARE(doc.caption(), QStringLiteral("Untitled - index"));
    }

    void unreadableFileStartsBlank()
    {
        const QString bad = path("bad.wss");
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<site><page");
        f.close();
        TEditDocument doc;
        TAnsweringDialogs dialogs;
        TFileCommands files(doc, dialogs);
        QVERIFY(!files.openFile(bad));
        QCOMPARE(m_messages->shown, QStringList {"Invalid Quillmark File! Load Failed!  "});
        QVERIFY(doc.site() != nullptr);
        QVERIFY(doc.currentFile().isEmpty());
    }

    // A snapshot that cannot be written or read (a full or vanished disk) is reported at the
    // command; the program goes on with the document and its modified state.
    void historyFailuresAreReported()
    {
        TEditDocument doc;
        TAnsweringDialogs dialogs;
        TFileCommands files(doc, dialogs);
        QVERIFY(files.openFile(makeProject("history.wss")));
        doc.pageShown();
        QVERIFY(doc.recordChange(QStringLiteral("Move")));
        const QString work = WorkFolder();
        QVERIFY(QDir(work).removeRecursively());
        QVERIFY(!doc.recordChange(QStringLiteral("Resize"))); // no exception
        QCOMPARE(m_messages->shown.size(), 1);
        QVERIFY2(m_messages->shown.at(0).contains("history snapshot"),
                 qPrintable(m_messages->shown.at(0)));
        QVERIFY(doc.isModified());
        QVERIFY(doc.site() != nullptr);
        // The steps recorded before point at files that are gone: undo says so and changes
        // nothing.
        const int count = doc.page()->ComponentCount();
        QVERIFY(doc.canUndo());
        QVERIFY(!doc.undo());
        QCOMPARE(m_messages->shown.size(), 2);
        QCOMPARE(doc.page()->ComponentCount(), count);
        QVERIFY(doc.isModified());
        QVERIFY(QDir().mkpath(work));
    }

    // Opening a project whose attributes climb out of the work folder: the editing view's
    // previews (the preview refresh of every element, page by page) are all made inside it.
    void openingAHostileProjectStaysInTheWorkFolder()
    {
        QTemporaryDir temp;
        Hostile::TSandbox box;
        QVERIFY(box.Make(temp.path()));
        const QString work = box.Path("cache/QuillWork/docTEST0/");
        QVERIFY(QDir().mkpath(work));
        const auto before = Hostile::Snapshot(temp.path());
        TEditDocument doc;
        QCOMPARE(doc.openSite(box.Project(), false), 1);
        TEditorSettings settings;
        TRecordingSink sink;
        TEditingView view {&sink};
        TPageView pageView {view, settings, work, ComponentFolder()};
        for (int k = 0; k < doc.site()->PageCount(); ++k) {
            doc.setPage(doc.site()->PageByIndex(k));
            pageView.setPage(doc.page());
            pageView.clearPageView();
            pageView.buildAll(true);
            doc.pageShown();
        }
        const auto after = Hostile::Snapshot(temp.path());
        QStringList changes = Hostile::ChangesOutside(before, after, {box.Rel("cache")});
        QVERIFY2(changes.isEmpty(), qPrintable(changes.join('\n')));
        // The script pictures were made, inside the work folder.
        const QString preview
            = doc.site()->PageByIndex(0)->ComponentById("js1")->GetAttr("jspreview");
        QVERIFY2(preview.startsWith(work) && QFileInfo(preview).isFile(), qPrintable(preview));
    }
};

QTEST_MAIN(TestEditFiles)
#include "tst_editfiles.moc"
