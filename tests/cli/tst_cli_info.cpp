/*
 * Tests the info verb of the command-line program by starting it as a separate process through
 * runCli, which collects its exit code, stdout and stderr. It checks the text and JSON listings,
 * the error messages and exit codes for projects that cannot load, and the exit code for bad
 * arguments. The last test loads the demo project in this process through TXMLWebSite and checks
 * that its pictures and page links resolve. Tests that need a project file write it into their own
 * temporary folder.
 */
#include "dwWebSite.h"
#include "gwMessages.h"

#include <QtTest>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

struct Run
{
    int code = -1;
    QString out;
    QString err;
};

// Starts the program named by QUILL_CLI with args and waits up to 60 seconds. It returns the exit
// code and both streams, read in full after the wait and decoded as UTF-8.
Run runCli(const QStringList &args)
{
    QProcess process;
    process.start(QStringLiteral(QUILL_CLI), args);
    process.waitForFinished(60000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

} // namespace

class TestCliInfo : public QObject
{
    Q_OBJECT
private slots:
    void listsPagesInDisplayOrder()
    {
        // Document order differs from display order here.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("order.wss"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Page b comes first in the file but has pageindex 1, an ext of .htm and two Component
        // children, so its row must read b.htm with 2 elements. Page index has no ext and an empty
        // body, so it gets index.html and 0.
        file.write("<site sitename=\"Shop\"><css/>"
                   "<page id=\"p2\" name=\"b\" ext=\".htm\" pageindex=\"1\"><body>"
                   "<Component id=\"x\" type=\"3\"/><Component id=\"y\" type=\"2\"/></body></page>"
                   "<page id=\"p1\" name=\"index\" pageindex=\"0\"><body/></page></site>");
        file.close();

        const Run text = runCli({QStringLiteral("info"), path});
        QCOMPARE(text.code, 0);
        // The text form is a header line with the page count, then one row per page in pageindex
        // order. The index and elements columns are right-aligned and the name and file columns
        // are padded.
        QCOMPARE(text.out,
                 QStringLiteral("Site: Shop (2 pages)\n"
                                "index  name   file        elements\n"
                                "    0  index  index.html         0\n"
                                "    1  b      b.htm              2\n"));

        // --json gives the same data as one object with site and a pages array. pages.at(1) being
        // b shows that the array also follows pageindex order.
        const Run json = runCli({QStringLiteral("info"), QStringLiteral("--json"), path});
        QCOMPARE(json.code, 0);
        const QJsonObject root = QJsonDocument::fromJson(json.out.toUtf8()).object();
        QCOMPARE(root.value("site").toString(), QStringLiteral("Shop"));
        const QJsonArray pages = root.value("pages").toArray();
        QCOMPARE(pages.size(), 2);
        QCOMPARE(pages.at(1).toObject().value("name").toString(), QStringLiteral("b"));
        QCOMPARE(pages.at(1).toObject().value("file").toString(), QStringLiteral("b.htm"));
        QCOMPARE(pages.at(1).toObject().value("elements").toInt(), 2);
        QCOMPARE(pages.at(1).toObject().value("pageindex").toInt(), 1);
    }

    // Each row gives the file content, the exit code and the text stderr must end with. A %1 in
    // the message stands for the project path, which failures fills in.
    void failures_data()
    {
        QTest::addColumn<QByteArray>("content"); // empty: no file at all
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        // Empty content means failures writes no file at all, so the path names a file that does
        // not exist.
        QTest::newRow("missing file")
            << QByteArray() << 2 << "Cannot open the project %1: No such file or directory\n";
        // A file that is not XML and XML whose root is not site both give the same load-failure
        // message and exit code 2.
        QTest::newRow("not XML") << QByteArray("hello") << 2
                                 << "Invalid Quillmark File! Load Failed!  \n";
        QTest::newRow("wrong root")
            << QByteArray("<document/>") << 2 << "Invalid Quillmark File! Load Failed!  \n";
    }
    void failures()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, code);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bad.wss"));
        // Only non-empty content is written. QFile closes the file when it leaves this block, so
        // the bytes are on disk before the program reads them.
        if (!content.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        const Run run = runCli({QStringLiteral("info"), path});
        QCOMPARE(run.code, code);
        // A failure writes nothing to stdout and exactly one line to stderr. endsWith leaves room
        // for any text before the message on that line.
        QVERIFY(run.out.isEmpty());
        if (message.contains(QLatin1String("%1")))
            message = message.arg(path);
        QVERIFY2(run.err.endsWith(message), qPrintable(run.err));
        QCOMPARE(run.err.count(QLatin1Char('\n')), 1);
    }

    // Without XDG_RUNTIME_DIR (root shells, containers, ssh) the program still prints nothing
    // but its answer.
    void quietWithoutRuntimeFolder()
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(QUILL_CLI),
                      {QStringLiteral("info"), QStringLiteral(QUILL_DEMO)});
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), 0);
        // Comparing with an empty QString demands no warning at all on stderr, not just a zero
        // exit code.
        QCOMPARE(QString::fromUtf8(process.readAllStandardError()), QString());
    }

    // Exit code 64 is the usage error: info with no project, and info with an option it does not
    // take.
    void usage()
    {
        QCOMPARE(runCli({QStringLiteral("info")}).code, 64);
        QCOMPARE(
            runCli({QStringLiteral("info"), QStringLiteral("--xml"), QStringLiteral("a.wss")}).code,
            64);
    }

    // The demo refers to its pictures relative to itself, so it works from any clone.
    void demoPicturesResolveBesideTheProject()
    {
        // The demo is loaded in this process so its element attributes can be read back; the test
        // expects LoadFromFile to return 1 and three pages.
        TXMLWebSite site;
        QCOMPARE(site.LoadFromFile(QStringLiteral(QUILL_DEMO)), 1);
        QCOMPARE(site.PageCount(), 3);
        // Each picture path must be absolute, start with the demo's own folder and exist. For
        // example, for /src/demo/site.wss every picture must start with /src/demo/.
        const QString folder
            = QFileInfo(QStringLiteral(QUILL_DEMO)).absolutePath() + QLatin1Char('/');
        int pictures = 0;
        for (int p = 0; p < site.PageCount(); ++p) {
            TXMLWebPage *page = site.Pages(p);
            QVERIFY(QFileInfo::exists(page->GetAttr("bgimage")));
            for (int i = 0; i < page->ComponentCount(); ++i) {
                TXMLWebComponent *element = page->Components(i);
                // Only these four attributes are checked, and an empty one is skipped. Each one
                // found counts toward the total of at least 8.
                for (const char *name : {"src", "normalimage", "mouseoverimage", "imgsource0"}) {
                    const QString value = element->GetAttr(name);
                    if (value.isEmpty())
                        continue;
                    QVERIFY2(value.startsWith(folder) && QFileInfo::exists(value),
                             qPrintable(value));
                    ++pictures;
                }
                if (element->GetInt("backup") == 1) {
                    QVERIFY(!element->HtmlCode().contains(QLatin1String("WSB://")));
                    QVERIFY(element->HtmlCode().contains(QLatin1String("file:///")));
                    QVERIFY(element->ExportHtml().contains(QLatin1String("images:///")));
                }
            }
        }
        QVERIFY(pictures >= 8);
        // Every page link points at a page of the site.
        for (int p = 0; p < site.PageCount(); ++p) {
            TXMLWebPage *page = site.Pages(p);
            for (int i = 0; i < page->ComponentCount(); ++i) {
                const QString link = page->Components(i)->GetAttr("linkurl");
                if (link.startsWith(QLatin1String("page://")))
                    QVERIFY2(site.PageById(link.mid(7).section(QLatin1Char('#'), 0, 0)),
                             qPrintable(link));
            }
        }
        // The demo's stylesheet must load too, not only its pages.
        QVERIFY(!site.StyleSheetText().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCliInfo)
#include "tst_cli_info.moc"
