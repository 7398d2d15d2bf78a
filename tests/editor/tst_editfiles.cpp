// New, open, save, save as and close as the editing window runs them, with the dialogs and
// message boxes answered by fakes.
#include "../common/HostileProject.h"
#include "../common/TestHome.h"
#include "SurfaceFake.h"

#include "FileCommands.h"
#include "SiteCommands.h"
#include "dwWebSite.h"
#include "gwFolders.h"
#include "gwMessages.h"

#include <QStandardPaths>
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
    QString saveProject(const QString &start) override
    {
        saveStart = start;
        return saveAnswer;
    }
    QString openAnswer, saveAnswer, saveStart;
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

void WriteAll(const QString &file, const QByteArray &bytes)
{
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A first-version page with one HTML code element.
QByteArray V1Page()
{
    return "<document><body textcolor=\"#000000\"><QuillmarkComponent id=\"x\" type=\"12\" "
           "left=\"10\" top=\"10\" width=\"100\" height=\"60\">&lt;b&gt;hi&lt;/b&gt;"
           "</QuillmarkComponent></body></document>";
}

} // namespace

class TestEditFiles : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    TAnsweringMessages *m_messages = nullptr;

    QString path(const QString &name) const { return QDir(m_dir.path()).filePath(name); }

    // makeProject's project with the site's `output` set to value, or without it ("-"), as
    // projects of earlier versions are.
    QString makeProjectWithOutput(const QString &name, const QString &value)
    {
        const QString file = makeProject(name);
        pugi::xml_document xml;
        xml.load_file(file.toLocal8Bit().constData());
        pugi::xml_node site = xml.document_element();
        site.remove_attribute("output");
        if (value != QLatin1String("-"))
            site.append_attribute("output").set_value(value.toUtf8().constData());
        xml.save_file(file.toLocal8Bit().constData(), "", pugi::format_raw);
        return file;
    }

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
        QTest::newRow("yes with a failing save keeps the site")
            << true << int(TMessageService::Yes) << "no/such/folder/e.wss" << q << false;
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
            QCOMPARE(QFile::exists(path(saveAnswer)), closed);
        if (!closed) // a failed save leaves the site as it was, still unsaved and modified
            QVERIFY(doc.isModified() && doc.currentFile().isEmpty() && doc.page());
    }

    // Save As starts in the folder last saved to, else the open project's, else the user's
    // documents folder; never in the program's own folder.
    void saveAsStartFolder_data()
    {
        QTest::addColumn<QString>("savePath"); // "" none, "gone" a folder that is not there
        QTest::addColumn<bool>("projectOpen");
        QTest::addColumn<QString>("expected"); // "saved", "project" or "documents"
        QTest::newRow("the folder last saved to") << "saved" << true << "saved";
        QTest::newRow("the project's folder") << "" << true << "project";
        QTest::newRow("a folder that is gone") << "gone" << true << "project";
        QTest::newRow("documents") << "" << false << "documents";
    }
    void saveAsStartFolder()
    {
        QFETCH(QString, savePath);
        QFETCH(bool, projectOpen);
        QFETCH(QString, expected);
        QDir(m_dir.path()).mkpath("saved");
        QDir(m_dir.path()).mkpath("projects");
        const QString project = makeProject("projects/start.wss");
        TEditDocument doc;
        TAnsweringDialogs dialogs;
        TFileCommands files(doc, dialogs);
        if (projectOpen)
            QVERIFY(files.openFile(project));
        else
            files.newSite();
        files.savePath = savePath.isEmpty() ? QString() : path(savePath);
        QVERIFY(!files.saveAs()); // the dialog is cancelled
        const QString documents
            = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        const QString want = expected == "saved" ? path("saved")
            : expected == "project"              ? path("projects")
            : QFileInfo(documents).isDir()       ? documents
                                                 : QDir::homePath();
        QCOMPARE(dialogs.saveStart, want);
        QVERIFY(dialogs.saveStart != QCoreApplication::applicationDirPath());
    }

    // New Site from Template asks for the template first: Cancel there keeps the open site
    // without a question; a chosen template closes it (asking to save) and opens.
    void newFromTemplate_data()
    {
        QTest::addColumn<bool>("chosen");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<bool>("opened");
        const QStringList q {"Save changes to untitled? "};
        QTest::newRow("cancel keeps the site unasked")
            << false << int(TMessageService::No) << QStringList {} << false;
        QTest::newRow("chosen, then cancel at the question")
            << true << int(TMessageService::Cancel) << q << false;
        QTest::newRow("chosen and not saved") << true << int(TMessageService::No) << q << true;
    }
    void newFromTemplate()
    {
        QFETCH(bool, chosen);
        QFETCH(int, answer);
        QFETCH(bool, opened);
        const QString project = makeProject("template.wss");
        TEditDocument doc;
        TAnsweringDialogs dialogs;
        TFileCommands files(doc, dialogs);
        int changes = 0;
        files.siteChanged = [&changes] { ++changes; };
        files.newSite();
        changes = 0;
        AddElement(*doc.page(), "mine 2 5 5 50 50");
        doc.recordChange(QStringLiteral("Insert Component"));
        m_messages->answer = answer;
        int shown = 0;
        bool openWhileChoosing = false;
        files.newFromTemplate([&] {
            ++shown;
            openWhileChoosing = doc.page() && doc.page()->ComponentById("mine");
            return chosen ? project : QString();
        });
        QCOMPARE(shown, 1);
        QVERIFY(openWhileChoosing);
        QTEST(m_messages->asked, "asked");
        QVERIFY(doc.site());
        QCOMPARE(doc.page()->ComponentById("mine") == nullptr, opened);
        QCOMPARE(doc.page()->ComponentById("text1") != nullptr, opened);
        QCOMPARE(doc.isModified(), !opened);
        QCOMPARE(doc.currentFile(), QString()); // a template opens untitled
        QCOMPARE(changes, opened ? 1 : 0);
    }

    // A project that does not say which output it wants gets the notice once it shows, then
    // records the standards output without counting as modified; projects that say, new
    // sites and templates get no notice. A template keeps a choice of Classic HTML.
    void standardsOutputNotice_data()
    {
        QTest::addColumn<QString>("how"); // open, openFile, new, template, v1
        QTest::addColumn<QString>("output"); // the project's output attribute; "-" none
        QTest::addColumn<bool>("notice");
        QTest::addColumn<QString>("after");
        QTest::newRow("older project, Open") << "open"
                                             << "-" << true << "standards";
        QTest::newRow("older project, recent file") << "openFile"
                                                    << "-" << true << "standards";
        QTest::newRow("older project, empty output") << "openFile"
                                                     << "" << true << "standards";
        QTest::newRow("Classic HTML project") << "openFile"
                                              << "classic" << false << "classic";
        QTest::newRow("standards project") << "open"
                                           << "standards" << false << "standards";
        QTest::newRow("New Site") << "new"
                                  << "-" << false << "standards";
        QTest::newRow("template without a choice") << "template"
                                                   << "-" << false << "standards";
        QTest::newRow("Classic HTML template") << "template"
                                               << "classic" << false << "classic";
        QTest::newRow("first-version file") << "v1"
                                            << "-" << false << "standards";
    }
    void standardsOutputNotice()
    {
        QFETCH(QString, how);
        QFETCH(QString, output);
        QFETCH(bool, notice);
        QFETCH(QString, after);
        const QString project
            = how == "v1" ? path("old.qrx") : makeProjectWithOutput("o.wss", output);
        if (how == "v1")
            WriteAll(project, V1Page());
        m_messages->shown.clear();
        TEditDocument doc;
        TAnsweringDialogs dialogs;
        TFileCommands files(doc, dialogs);
        // The notice comes once the site shows in the window.
        QStringList events;
        files.siteChanged = [&] { events << "shown"; };
        files.importV1 = [&](const QString &) { events << "imported"; };
        m_messages->answer = TMessageService::Cancel;
        if (how == "open" || how == "v1") {
            dialogs.openAnswer = project;
            files.open();
        } else if (how == "openFile") {
            QVERIFY(files.openFile(project));
        } else if (how == "new") {
            files.newSite();
        } else {
            files.newFromTemplate([&] { return project; });
        }
        const QStringList expected {"Pages are now published as standards HTML; Format > Site "
                                    "Settings switches back to Classic HTML"};
        QCOMPARE(m_messages->shown, notice ? expected : QStringList {});
        QCOMPARE(events, QStringList {"shown"});
        QVERIFY(doc.site());
        QCOMPARE(doc.site()->GetAttr("output"), after);
        QVERIFY(!doc.isModified());
        QVERIFY(!doc.canUndo());
        // Closing asks nothing: opening alone is no change.
        m_messages->asked.clear();
        QVERIFY(files.closeSite());
        QCOMPARE(m_messages->asked, QStringList {});
    }

    // The notice comes back for as long as the project was not saved; once saved, the project
    // says standards and opens quietly.
    void noticeEndsWithTheFirstSave()
    {
        const QString project = makeProjectWithOutput("once.wss", "-");
        TEditDocument doc;
        TAnsweringDialogs dialogs;
        TFileCommands files(doc, dialogs);
        m_messages->shown.clear();
        QVERIFY(files.openFile(project));
        QVERIFY(files.openFile(project));
        QCOMPARE(m_messages->shown.size(), 2);
        QVERIFY(files.save());
        QCOMPARE(Canonical(project).count("output=\"standards\""), 1);
        QVERIFY(files.openFile(project));
        QCOMPARE(m_messages->shown.size(), 2);
        QCOMPARE(doc.site()->GetAttr("output"), QStringLiteral("standards"));
    }

    // First-version page files: where each lands, by the name rules of the import.
    void importV1Pages_data()
    {
        QTest::addColumn<QStringList>("pages"); // the site's pages; "name+" has an element
        QTest::addColumn<QString>("file"); // the imported file's name
        QTest::addColumn<QStringList>("after"); // page names afterwards
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("added");
        QTest::newRow("empty index page is filled")
            << QStringList {"index"} << "index.qrx" << QStringList {"index"} << 0 << false;
        QTest::newRow("index with content gets a new page")
            << QStringList {"index+"} << "index.qrx" << QStringList {"index", "index2"} << 1
            << true;
        QTest::newRow("new name") << QStringList {"index"} << "about.qrx"
                                  << QStringList {"index", "about"} << 1 << true;
        QTest::newRow("repeated name is numbered")
            << QStringList {"index", "about", "ABOUT2"} << "About.qrx"
            << QStringList {"index", "about", "ABOUT2", "About3"} << 3 << true;
        QTest::newRow("unreadable file changes nothing")
            << QStringList {"index"} << "broken.qrx" << QStringList {"index"} << -1 << false;
    }
    void importV1Pages()
    {
        QFETCH(QStringList, pages);
        QFETCH(QString, file);
        TEditDocument doc;
        doc.startBlankSite();
        TXMLWebSite &site = *doc.site();
        for (int k = 0; k < pages.size(); ++k) {
            QString name = pages.at(k);
            const bool filled = name.endsWith(QLatin1Char('+'));
            name.remove(QLatin1Char('+'));
            TXMLWebPage *page = k == 0 ? site.Pages(0) : nullptr;
            if (!page) {
                auto fresh = site.NewPage();
                page = fresh.get();
                site.AddPage(std::move(fresh));
            }
            page->SetName(name);
            if (filled)
                AddElement(*page, "html1 12 10 10 100 60");
        }
        const QString source = path(file);
        WriteAll(source, file.startsWith("broken") ? QByteArray("<document><body") : V1Page());
        int released = 0;
        TPageCommands commands(doc);
        commands.releasePage = [&released] { ++released; };
        const TPageImport r = commands.importV1Page(source);
        QTEST(r.index, "index");
        QTEST(r.added, "added");
        QStringList names;
        for (int k = 0; k < site.PageCount(); ++k)
            names << site.PageByIndex(k)->Name();
        QTEST(names, "after");
        QCOMPARE(doc.isModified(), r.index >= 0);
        if (r.index >= 0) {
            TXMLWebPage *page = site.PageByIndex(r.index);
            QVERIFY(page->NotYetShown());
            QVERIFY(page->ComponentById("html1") || page->ComponentCount() == 1);
            // The page shown is let go before it is filled in place.
            QCOMPARE(released, (!r.added && page == doc.page()) ? 1 : 0);
        }
    }

    // Opening a first-version file asks, then imports it into the new site's "index" page.
    void openingAFirstVersionFileImportsIt()
    {
        const QString source = path("index.qrx");
        WriteAll(source, V1Page());
        TEditDocument doc;
        TAnsweringDialogs dialogs;
        TFileCommands files(doc, dialogs);
        TPageCommands pages(doc);
        files.importV1 = [&pages](const QString &f) { pages.importV1Page(f); };
        dialogs.openAnswer = source;
        m_messages->answer = TMessageService::Ok;
        files.open();
        QCOMPARE(m_messages->asked,
                 QStringList {"This is an old version Quillmark file, \n"
                              "import it to current site now? "});
        QCOMPARE(doc.site()->PageCount(), 1);
        QCOMPARE(doc.site()->PageByIndex(0)->ComponentCount(), 1);
        QVERIFY(doc.currentFile().isEmpty());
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
