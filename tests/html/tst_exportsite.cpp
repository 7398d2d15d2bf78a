// Export of a whole site into a folder: the copies, and bad input (missing files, page names
// that are no file names, folders that cannot be written, missing program files).

#include "htmlTestSupport.h"

#include "cwExportSite.h"
#include "cwPageWriter.h"
#include "dwWebPage.h"
#include "gwErrors.h"

#include <QProcess>

// Qt Test case. QTEST_GUILESS_MAIN runs each private slot in declaration order. A slot ending in
// _data supplies the table rows for the slot of the same name without that suffix, which then runs
// once per row.
class TestExportSite : public QObject
{
    Q_OBJECT

private:
    // Temporary folder that LoadFixture copies fixtures into. It lives as long as the test object,
    // so sites loaded by different slots share it. It is removed when the object is destroyed
    // after the last slot.
    QTemporaryDir m_temp;

    // The path is fixed at compile time from QUILL_BINARY_DIR, so the test always starts the
    // program from the same build tree it was built in.
    static QString Cli() { return QStringLiteral(QUILL_BINARY_DIR "/quillmark-cli"); }

private slots:
    // Loads the "files" fixture, exports the whole site into a fresh folder, and checks both the
    // files on disk and the report that ExportSite returns.
    void exportCopiesAndReports()
    {
        auto site = LoadFixture(QStringLiteral("files"), m_temp);
        QVERIFY(site);
        QTemporaryDir work, out;
        // The scope object must stay alive until ExportSite has returned, because it keeps the run
        // settings active for the rest of the slot. work is the run's scratch folder, kept apart
        // from the output folder out.
        TPublishRunScope scope(FixtureRun(site.get(), work.path()));
        TExportFileList files;
        // The "images" argument names the subfolder for pictures and "files" names the subfolder
        // for downloads, as the paths checked below show. files is filled during the export and is
        // counted afterwards.
        const TExportReport report = ExportSite(*site, out.path(), "images", files, true, "files");
        // A page name that is no file name is written under a clean one, inside the folder.
        QCOMPARE(report.pages, QStringList({"one.html", "two_bad_name.html"}));
        QVERIFY(QFile::exists(out.filePath("two_bad_name.html")));
        QVERIFY(QFile::exists(out.filePath("images/logo.gif")));
        // Two different pictures with the same base name must both survive. The second is expected
        // as logo1.gif, so it does not overwrite logo.gif.
        QVERIFY(QFile::exists(out.filePath("images/logo1.gif")));
        QVERIFY(QFile::exists(out.filePath("files/shared.gif")));
        // Missing picture and download: reported, not copied, the rest goes on.
        QCOMPARE(
            report.missing,
            QStringList({FixtureDir("files") + "/gone.gif", FixtureDir("files") + "/gone.zip"}));
        QVERIFY(report.failed.isEmpty());
        // The two missing sources are the only listed files left uncopied. With N entries in the
        // list, copied must equal N - 2, which shows nothing else was skipped.
        QCOMPARE(report.copied, files.Count() - 2);
    }

    // CopyExportFile returns an empty string on success and a text otherwise. Copying a file onto
    // itself must succeed and leave the content whole; a copy that emptied the destination first
    // would also destroy the source.
    void sourceThatIsItsDestinationSurvives()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("pic.gif");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("GIF89a-content");
        file.close();
        QCOMPARE(CopyExportFile(path, path), QString());
        // "GIF89a-content" is 14 bytes, so a size of 14 shows the content survived the self-copy.
        QCOMPARE(QFileInfo(path).size(), qint64(14));
        // A source that does not exist yields exactly the text "missing", not a generic failure
        // text.
        QCOMPARE(CopyExportFile(dir.filePath("none.gif"), dir.filePath("x.gif")),
                 QString("missing"));
    }

    // Any non-empty return value counts as the failure being reported. The wording of the message
    // is not checked.
    void failedCopyIsReported()
    {
        QTemporaryDir dir;
        QFile source(dir.filePath("a.gif"));
        QVERIFY(source.open(QIODevice::WriteOnly));
        source.write("x");
        source.close();
        // The destination's folder is a file: the copy cannot succeed.
        QFile blocker(dir.filePath("blocker"));
        // Opening the file write-only creates an empty file named blocker. Its path is then used
        // where the copy needs a folder.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QVERIFY(!CopyExportFile(source.fileName(), dir.filePath("blocker/a.gif")).isEmpty());
    }

    // Points the component folder at an empty temporary directory, given with a trailing slash,
    // then writes the navbar page. WriteDocument must throw EQuillError, and the message must name
    // rollimg.js. If nothing is thrown, the QFAIL after the call ends the test.
    void missingComponentScriptNamesIt()
    {
        auto site = LoadFixture(QStringLiteral("kinds"), m_temp);
        QVERIFY(site);
        QTemporaryDir work, component;
        TPublishRun run = FixtureRun(site.get(), work.path());
        // The settings are changed on run before the scope is built from it, so the scope makes
        // the altered folder active.
        run.settings.componentFolder = component.path() + '/';
        TPublishRunScope scope(run);
        try {
            WriteDocument(*site->PageByName("navbar"), true);
            QFAIL("no error for a missing script");
        } catch (const EQuillError &error) {
            QVERIFY2(error.message().contains("rollimg.js"), qPrintable(error.message()));
        }
    }

    // Each row gives the verb, the fixture name, a suffix appended to the temporary folder to form
    // the output path, and the expected exit code. The fixture "nothing" is never loaded, so the
    // program gets a project path that does not exist.
    void cliExitCodes_data()
    {
        QTest::addColumn<QString>("verb");
        QTest::addColumn<QString>("project");
        QTest::addColumn<QString>("outSuffix");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("export") << "export"
                                << "drawn"
                                << "/out" << 0;
        QTest::newRow("export, sources missing") << "export"
                                                 << "files"
                                                 << "/out" << 3;
        QTest::newRow("preview") << "preview"
                                 << "kinds"
                                 << "/out" << 0;
        QTest::newRow("project cannot be loaded") << "export"
                                                  << "nothing"
                                                  << "/out" << 2;
        // The suffix "/file/out" runs through the plain file named "file" that cliExitCodes
        // creates, so the output folder cannot be made.
        QTest::newRow("folder cannot be written") << "export"
                                                  << "files"
                                                  << "/file/out" << 3;
    }

    void cliExitCodes()
    {
        QFETCH(QString, verb);
        QFETCH(QString, project);
        QFETCH(QString, outSuffix);
        QFETCH(int, exitCode);
        QTemporaryDir dir;
        // The blocker file is created for every row, but only the "/file/out" row uses it.
        QFile blocker(dir.filePath("file"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // By default the project path names a file that is never created. A real fixture replaces
        // it with the .wss file that LoadFixture writes into dir.
        QString wss = dir.filePath("missing.wss");
        if (project != "nothing") {
            QVERIFY(LoadFixture(project, dir));
            wss = dir.filePath(project + ".wss");
        }
        QProcess cli;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Each run gets its own home folder inside the temporary directory, which is discarded
        // together with it.
        env.insert("QUILLMARK_HOME", dir.filePath("home"));
        cli.setProcessEnvironment(env);
        cli.start(Cli(), {verb, wss, dir.path() + outSuffix});
        // Waits up to 120000 ms, that is two minutes. A program that hangs fails the row instead
        // of blocking the test.
        QVERIFY(cli.waitForFinished(120000));
        // If the exit code differs, the program's standard error becomes the failure message.
        QVERIFY2(cli.exitCode() == exitCode, cli.readAllStandardError().constData());
        // Only successful rows check standard output, which must mention "pages written".
        if (exitCode == 0)
            QVERIFY(cli.readAllStandardOutput().contains("pages written"));
    }

    // A file offered for download (or published as a file) before a picture shows it is
    // copied to both folders: both references resolve.
    void fileListedForAnotherFolderFirst_data()
    {
        QTest::addColumn<QString>("first"); // the element that lists the file first
        QTest::addColumn<QString>("firstCopy");
        QTest::newRow("download link") << "download"
                                       << "files/shared.gif";
        QTest::newRow("published file, root") << "published"
                                              << "shared.gif";
    }
    void fileListedForAnotherFolderFirst()
    {
        QFETCH(QString, first);
        QFETCH(QString, firstCopy);
        const QString shared = FixtureDir("files") + "/shared.gif";
        TXMLWebSite site;
        site.NewSite();
        auto page = site.NewPage();
        page->SetName("one");
        auto lister = page->NewComponent(first == "download" ? ctHtml : ctPublishFile);
        if (first == "download") {
            lister->SetAttr("linkurl", "download://" + shared);
        } else {
            lister->SetAttr("files", shared);
            lister->SetInt("destination", 2);
        }
        page->AddComponent(std::move(lister));
        auto image = page->NewComponent(ctImage);
        image->SetAttr("src", shared);
        image->SetAttr("previewfile", shared);
        page->AddComponent(std::move(image));
        site.AddPage(std::move(page));
        QTemporaryDir work, out;
        TPublishRunScope scope(FixtureRun(&site, work.path()));
        TExportFileList files;
        const TExportReport report = ExportSite(site, out.path(), "images", files, true, "files");
        QVERIFY(report.failed.isEmpty());
        // firstCopy is files/shared.gif for the download row and shared.gif in the root for the
        // published-file row.
        QVERIFY(QFileInfo(out.filePath(firstCopy)).isFile());
        QVERIFY(QFileInfo(out.filePath("images/shared.gif")).isFile());
        QFile written(out.filePath("one.html"));
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY(written.readAll().contains("src=\"images/shared.gif\""));
    }

    // Pages whose names are the same up to letter case, or empty, are each written under a
    // file name of their own, reported, and page:// links name the file really written.
    void pagesWithTheSameName()
    {
        TXMLWebSite site;
        site.NewSite();
        const QStringList names {"a", "A", "", "", ".."};
        QStringList ids;
        for (const QString &name : names) {
            auto page = site.NewPage();
            page->SetName(name);
            page->SetAttr("title", "title " + QString::number(ids.size()));
            ids << page->Id();
            site.AddPage(std::move(page));
        }
        QString links;
        for (const QString &id : ids)
            links += "<a href=\"page://" + id + "\">x</a>";
        auto text = site.Pages(0)->NewComponent(ctText);
        text->SetExportHtml(links);
        site.Pages(0)->AddComponent(std::move(text));
        QTemporaryDir work, out;
        TPublishRunScope scope(FixtureRun(&site, work.path()));
        TExportFileList files;
        const TExportReport report = ExportSite(site, out.path(), "images", files, true, "files");
        // "A" clashes with "a" and becomes A1.html. Both empty names become page.html and
        // page1.html. ".." plus ".html" gives "...html". That makes three renamed pages, as the
        // next checks count.
        const QStringList expected {"a.html", "A1.html", "page.html", "page1.html", "...html"};
        QCOMPARE(report.pages, expected);
        QCOMPARE(report.renamed.size(), 3);
        // QDir::Hidden is needed because "...html" starts with a dot and would otherwise be left
        // out. Five files means no page overwrote another.
        QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name).size(), 5);
        QFile index(out.filePath("a.html"));
        QVERIFY(index.open(QIODevice::ReadOnly));
        const QString html = QString::fromLatin1(index.readAll());
        // For each k, the first page must link to the k-th file by its real name, and that file
        // must hold title k. This shows the links and the renaming agree.
        for (int k = 0; k < expected.size(); ++k) {
            QVERIFY2(html.contains("<a href=\"" + expected.at(k) + "\">"),
                     qPrintable(expected.at(k)));
            QFile page(out.filePath(expected.at(k)));
            QVERIFY(page.open(QIODevice::ReadOnly));
            QVERIFY(page.readAll().contains("title " + QByteArray::number(k)));
        }
    }

    // A link planted in the output folder is replaced (a page) or refused (a subfolder): the
    // file it points to stays as it was.
    void plantedLinksAreNotFollowed_data()
    {
        QTest::addColumn<QString>("planted");
        QTest::newRow("page file") << "one.html";
        QTest::newRow("resource folder") << "images";
        QTest::newRow("download folder") << "files";
        QTest::newRow("picture") << "images/logo.gif";
    }
    // Before the export, a symbolic link is placed in the output folder where the export will
    // write. A file row links to victims/victim. A folder row links to the victims folder.
    // Afterwards the victims folder must still hold only victim, and its content must be
    // "precious".
    void plantedLinksAreNotFollowed()
    {
        QFETCH(QString, planted);
        auto site = LoadFixture(QStringLiteral("files"), m_temp);
        QVERIFY(site);
        QTemporaryDir work, dir;
        const QString out = dir.filePath("out"), victims = dir.filePath("victims");
        // out/images is made in advance so the "picture" row can place its link inside it.
        QVERIFY(QDir().mkpath(out + "/images"));
        QVERIFY(QDir().mkpath(victims));
        const QString victim = victims + "/victim";
        QFile file(victim);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("precious");
        file.close();
        // A name without a dot marks a folder row ("images", "files"). A name with a dot marks a
        // file row ("one.html", "images/logo.gif").
        const bool folder = !planted.contains('.');
        // QFile::link does not overwrite anything that already exists, so the images folder made
        // above must go before the link can take its place.
        if (folder)
            QDir(out + "/" + planted).removeRecursively();
        QVERIFY(QFile::link(folder ? victims : victim, out + "/" + planted));
        TPublishRunScope scope(FixtureRun(site.get(), work.path()));
        TExportFileList files;
        const TExportReport report = ExportSite(*site, out, "images", files, true, "files");
        QCOMPARE(QDir(victims).entryList(QDir::Files | QDir::Hidden), QStringList {"victim"});
        QFile check(victim);
        QVERIFY(check.open(QIODevice::ReadOnly));
        QCOMPARE(check.readAll(), QByteArray("precious"));
        if (folder) {
            // Folder rows must report a failure whose first text mentions "symbolic link". File
            // rows must report no failure and leave a regular file where the link was.
            QVERIFY(!report.failed.isEmpty());
            QVERIFY2(report.failed.first().contains("symbolic link"),
                     qPrintable(report.failed.first()));
        } else {
            QVERIFY2(report.failed.isEmpty(), qPrintable(report.failed.join('\n')));
            QVERIFY(!QFileInfo(out + "/" + planted).isSymLink());
        }
    }
};

// Builds a main function that needs no GUI and runs every slot of TestExportSite.
QTEST_GUILESS_MAIN(TestExportSite)
#include "tst_exportsite.moc"
