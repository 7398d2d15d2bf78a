// Export of a whole site into a folder: the copies, and bad input (missing files, page names
// that are no file names, folders that cannot be written, missing program files).

#include "htmlTestSupport.h"

#include "cwExportSite.h"
#include "cwPageWriter.h"
#include "dwWebPage.h"
#include "gwErrors.h"

#include <QProcess>

class TestExportSite : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_temp;

    static QString Cli()
    {
        return QStringLiteral(QUILL_BINARY_DIR "/quillmark-cli");
    }

private slots:
    void exportCopiesAndReports()
    {
        auto site = LoadFixture(QStringLiteral("files"), m_temp);
        QVERIFY(site);
        QTemporaryDir work, out;
        TPublishRunScope scope(FixtureRun(site.get(), work.path()));
        TExportFileList files;
        const TExportReport report = ExportSite(*site, out.path(), "images", files, true, "files");
        // A page name that is no file name is written under a clean one, inside the folder.
        QCOMPARE(report.pages, QStringList({"one.html", "two_bad_name.html"}));
        QVERIFY(QFile::exists(out.filePath("two_bad_name.html")));
        QVERIFY(QFile::exists(out.filePath("images/logo.gif")));
        QVERIFY(QFile::exists(out.filePath("images/logo1.gif")));
        QVERIFY(QFile::exists(out.filePath("files/shared.gif")));
        // Missing picture and download: reported, not copied, the rest goes on.
        QCOMPARE(report.missing, QStringList({FixtureDir("files") + "/gone.zip"}));
        QVERIFY(report.failed.isEmpty());
        QCOMPARE(report.copied, files.Count() - 1);
    }

    void sourceThatIsItsDestinationSurvives()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("pic.gif");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("GIF89a-content");
        file.close();
        QCOMPARE(CopyExportFile(path, path), QString());
        QCOMPARE(QFileInfo(path).size(), qint64(14));
        QCOMPARE(CopyExportFile(dir.filePath("none.gif"), dir.filePath("x.gif")), QString("missing"));
    }

    void failedCopyIsReported()
    {
        QTemporaryDir dir;
        QFile source(dir.filePath("a.gif"));
        QVERIFY(source.open(QIODevice::WriteOnly));
        source.write("x");
        source.close();
        // The destination's folder is a file: the copy cannot succeed.
        QFile blocker(dir.filePath("blocker"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QVERIFY(!CopyExportFile(source.fileName(), dir.filePath("blocker/a.gif")).isEmpty());
    }

    void missingComponentScriptNamesIt()
    {
        auto site = LoadFixture(QStringLiteral("kinds"), m_temp);
        QVERIFY(site);
        QTemporaryDir work, component;
        TPublishRun run = FixtureRun(site.get(), work.path());
        run.settings.componentFolder = component.path() + '/';
        TPublishRunScope scope(run);
        try {
            WriteDocument(*site->PageByName("navbar"), true);
            QFAIL("no error for a missing script");
        } catch (const EQuillError &error) {
            QVERIFY2(error.message().contains("rollimg.js"), qPrintable(error.message()));
        }
    }

    void cliExitCodes_data()
    {
        QTest::addColumn<QString>("verb");
        QTest::addColumn<QString>("project");
        QTest::addColumn<QString>("outSuffix");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("export") << "export" << "files" << "/out" << 0;
        QTest::newRow("preview") << "preview" << "kinds" << "/out" << 0;
        QTest::newRow("project cannot be loaded") << "export" << "nothing" << "/out" << 2;
        QTest::newRow("folder cannot be written") << "export" << "files" << "/file/out" << 3;
    }

    void cliExitCodes()
    {
        QFETCH(QString, verb);
        QFETCH(QString, project);
        QFETCH(QString, outSuffix);
        QFETCH(int, exitCode);
        QTemporaryDir dir;
        QFile blocker(dir.filePath("file"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QString wss = dir.filePath("missing.wss");
        if (project != "nothing") {
            QVERIFY(LoadFixture(project, dir));
            wss = dir.filePath(project + ".wss");
        }
        QProcess cli;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QUILLMARK_HOME", dir.filePath("home"));
        cli.setProcessEnvironment(env);
        cli.start(Cli(), {verb, wss, dir.path() + outSuffix});
        QVERIFY(cli.waitForFinished(120000));
        QVERIFY2(cli.exitCode() == exitCode, cli.readAllStandardError().constData());
        if (exitCode == 0)
            QVERIFY(cli.readAllStandardOutput().contains("pages written"));
    }
};

QTEST_GUILESS_MAIN(TestExportSite)
#include "tst_exportsite.moc"
