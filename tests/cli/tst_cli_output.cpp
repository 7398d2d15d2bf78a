// --output on the verbs that write pages, run as a user runs them: it overrides the site's own
// choice for that run, both ways, and a value it does not know is a usage error that writes
// nothing.
#include <QtTest>

namespace {

// The first line of index.html, trimmed, must equal one of these. Classic output starts with the
// HTML 4.01 Transitional doctype, standards output with the short one.
const QByteArray kClassicDoctype
    = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">";
const QByteArray kStandardsDoctype = "<!DOCTYPE html>";

// One page with a text; `output` on the site unless it is "-".
QByteArray SiteText(const QString &output)
{
    // A site without the attribute is what the data rows call an older site; it exports with the
    // standards doctype unless --output says otherwise.
    const QByteArray attribute
        = output == "-" ? QByteArray() : " output=\"" + output.toUtf8() + "\"";
    return "<site sitename=\"Out\"" + attribute
        + "><css/><page id=\"p1\" name=\"index\" pageindex=\"0\"><body title=\"Home\">"
          "<Component id=\"html1\" type=\"12\" left=\"10\" top=\"10\" width=\"200\" "
          "height=\"40\" script=\"&lt;p&gt;Hello&lt;/p&gt;\"/>"
          "</body></page></site>";
}

// Only the exit code and stderr are kept; these tests never read stdout.
struct TRun
{
    int code = -1;
    QString err;
};

} // namespace

class TestCliOutput : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    // Runs the program with QUILLMARK_HOME set to a folder inside the test's temporary folder. A
    // run that outlasts 120 seconds is killed and returns a default TRun, whose code -1 fails
    // every check below.
    TRun run(const QStringList &args)
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QUILLMARK_HOME", m_dir.filePath("home"));
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(QUILL_CLI), args);
        if (!process.waitForFinished(120000)) {
            process.kill();
            process.waitForFinished();
            return {};
        }
        return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardError())};
    }
    // Writes the site text to name inside the temporary folder, truncating any earlier file of
    // that name. It returns the path, or an empty string if the file cannot be opened.
    QString writeSite(const QString &name, const QString &output)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return {};
        file.write(SiteText(output));
        return path;
    }
    // The verb's arguments writing into out.
    static QStringList VerbArgs(const QString &verb, const QString &project, const QString &out)
    {
        // publish takes its output folder after --folder, while export and preview take it as the
        // third argument.
        if (verb == "publish")
            return {verb, project, "--folder", out};
        return {verb, project, out};
    }

private slots:
    // Each row gives the verb, the site's attribute, the extra arguments and the doctype
    // index.html must start with. The doctype follows --output when one is given and the site's
    // attribute otherwise, with standards when the site has none.
    void overridesTheSite_data()
    {
        QTest::addColumn<QString>("verb");
        QTest::addColumn<QString>("site"); // the site's output attribute; "-" none
        QTest::addColumn<QStringList>("option");
        QTest::addColumn<QByteArray>("doctype");
        const QStringList none;
        const QStringList classic {"--output", "classic"};
        const QStringList standards {"--output", "standards"};
        QTest::newRow("export, older site") << "export"
                                            << "-" << none << kStandardsDoctype;
        QTest::newRow("export, classic site") << "export"
                                              << "classic" << none << kClassicDoctype;
        QTest::newRow("export, classic site, standards asked")
            << "export"
            << "classic" << standards << kStandardsDoctype;
        QTest::newRow("export, older site, classic asked") << "export"
                                                           << "-" << classic << kClassicDoctype;
        // The one-word --output=classic form must act like the two-word form.
        QTest::newRow("export, standards site, --output=classic")
            << "export"
            << "standards" << QStringList {"--output=classic"} << kClassicDoctype;
        // overridesTheSite moves this row's option before the project path, showing that the
        // option may come before the positional arguments.
        QTest::newRow("export, option first")
            << "export"
            << "standards" << QStringList {"--output", "classic"} << kClassicDoctype;
        QTest::newRow("preview, classic site") << "preview"
                                               << "classic" << none << kClassicDoctype;
        QTest::newRow("preview, classic site, standards asked")
            << "preview"
            << "classic" << standards << kStandardsDoctype;
        QTest::newRow("preview, older site, classic asked") << "preview"
                                                            << "-" << classic << kClassicDoctype;
        QTest::newRow("publish, classic site") << "publish"
                                               << "classic" << none << kClassicDoctype;
        QTest::newRow("publish, classic site, standards asked")
            << "publish"
            << "classic" << standards << kStandardsDoctype;
        QTest::newRow("publish, standards site, classic asked")
            << "publish"
            << "standards" << classic << kClassicDoctype;
    }
    void overridesTheSite()
    {
        QFETCH(QString, verb);
        QFETCH(QString, site);
        QFETCH(QStringList, option);
        QFETCH(QByteArray, doctype);
        // The data tag with spaces turned into underscores names each row's project and output
        // folder, for example export,_classic_site.wss, so no two rows share files.
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_');
        const QString project = writeSite(tag + ".wss", site);
        const QString out = m_dir.filePath("out-" + tag);
        QStringList args = VerbArgs(verb, project, out);
        // For this row, args becomes the verb, then the option, then the rest, for example export
        // --output classic project out.
        if (QTest::currentDataTag() == QByteArray("export, option first"))
            args = QStringList {verb} + option + args.mid(1);
        else
            args += option;
        const TRun result = run(args);
        QVERIFY2(result.code == 0, qPrintable(result.err));
        QFile page(out + "/index.html");
        QVERIFY2(page.open(QIODevice::ReadOnly), qPrintable(page.fileName()));
        // Only the first line is compared, with its line ending trimmed off.
        QCOMPARE(page.readLine().trimmed(), doctype);
    }

    // Both an unknown value and a missing value must be rejected. The match is case-sensitive, so
    // Classic fails, and --output= with nothing after it reports an empty value in quotes.
    void badValueIsAUsageError_data()
    {
        QTest::addColumn<QString>("verb");
        QTest::addColumn<QStringList>("option");
        QTest::addColumn<QString>("message");
        const QString takes = "--output takes classic or standards, not \"%1\"";
        QTest::newRow("export, unknown word")
            << "export" << QStringList {"--output", "html5"} << takes.arg("html5");
        QTest::newRow("export, other case")
            << "export" << QStringList {"--output", "Classic"} << takes.arg("Classic");
        QTest::newRow("preview, empty") << "preview" << QStringList {"--output="} << takes.arg("");
        QTest::newRow("publish, unknown word")
            << "publish" << QStringList {"--output", "xhtml"} << takes.arg("xhtml");
        QTest::newRow("publish, no value") << "publish" << QStringList {"--output"}
                                           << "--output needs a value: classic or standards";
    }
    void badValueIsAUsageError()
    {
        QFETCH(QString, verb);
        QFETCH(QStringList, option);
        QFETCH(QString, message);
        // Every row rewrites bad.wss; writeSite truncates it first.
        const QString project = writeSite("bad.wss", "classic");
        const QString out = m_dir.filePath("bad-out");
        // The option goes after the usual arguments. The program must exit 64, name the problem on
        // stderr and create no output folder at all.
        const TRun result = run(VerbArgs(verb, project, out) + option);
        QCOMPARE(result.code, 64);
        QVERIFY2(result.err.contains(message), qPrintable(result.err));
        QVERIFY(!QFileInfo::exists(out));
    }

    // The --help text must show the --output option for export and preview, and also beside
    // --verify.
    void helpNamesTheOption()
    {
        QProcess process;
        process.start(QStringLiteral(QUILL_CLI), {"--help"});
        QVERIFY(process.waitForFinished(60000));
        const QString help = QString::fromLocal8Bit(process.readAllStandardOutput());
        for (const char *synopsis : {"export SITE.wss OUTDIR [--output classic|standards]",
                                     "preview SITE.wss OUTDIR [--output classic|standards]",
                                     "[--verify] [--output classic|standards]"})
            QVERIFY2(help.contains(QLatin1String(synopsis)), synopsis);
    }
};

QTEST_GUILESS_MAIN(TestCliOutput)
#include "tst_cli_output.moc"
