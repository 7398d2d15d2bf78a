// The command-line verbs on hostile projects, run as a user runs them: stored counts and sizes
// far beyond reason, names made of terminal control sequences.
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

Run runCli(const QStringList &args, const QString &home)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUILLMARK_HOME"), home);
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(QUILL_CLI), args);
    // Far longer than any of these needs; a verb that loops over a stored count of two
    // billion does not end at all.
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return {-2, QString(), QStringLiteral("timed out")};
    }
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A text, a marquee, a table and a navigation bar claiming two billion entries each, in a
// few hundred bytes (Classic HTML, whose pictures the test counts).
const char kHugeCounts[]
    = "<site sitename=\"Counts\" output=\"classic\"><css/><page id=\"p1\" name=\"index\" pageindex=\"0\"><body>"
      "<Component id=\"t\" type=\"2\" left=\"0\" top=\"0\" width=\"50\" height=\"20\" "
      "imgcount=\"2147483647\" dlcount=\"2147483647\" backup=\"1\"/>"
      "<Component id=\"m\" type=\"7\" left=\"0\" top=\"30\" width=\"50\" height=\"20\" "
      "imgcount=\"2147483647\" dlcount=\"2147483647\"/>"
      "<Component id=\"tb\" type=\"15\" left=\"0\" top=\"60\" width=\"50\" height=\"20\" "
      "imgcount=\"2147483647\" dlcount=\"2147483647\"/>"
      "<Component id=\"n\" type=\"5\" left=\"0\" top=\"90\" width=\"50\" height=\"20\" "
      "navwidth=\"40\" navheight=\"10\" navcount=\"2147483647\" navtext0=\"Home\"/>"
      "</body></page></site>";

// One page whose drawn elements are all far too large, beside a page that is fine (Classic
// HTML, whose markup the test reads).
const char kHugePictures[]
    = "<site sitename=\"Sizes\" output=\"classic\"><css/>"
      "<page id=\"p1\" name=\"index\" pageindex=\"0\"><body>"
      "<Component id=\"ok\" type=\"11\" left=\"0\" top=\"0\" width=\"40\" height=\"20\" "
      "shapetype=\"2\" filename=\"ellipse1\"/></body></page>"
      "<page id=\"p2\" name=\"big\" pageindex=\"1\"><body>"
      "<Component id=\"shape\" type=\"4\" left=\"0\" top=\"0\" width=\"30000\" height=\"30000\" "
      "fillstyle=\"9\" filename=\"shape1\"/>"
      "<Component id=\"round\" type=\"10\" left=\"0\" top=\"0\" width=\"30000\" "
      "height=\"30000\" shapetype=\"1\" filename=\"round1\"/>"
      "<Component id=\"art\" type=\"19\" left=\"0\" top=\"0\" width=\"10\" height=\"10\" "
      "text=\"Hello\" fontname=\"Arial\" fontsize=\"40000\" filename=\"art1\"/>"
      "<Component id=\"nav\" type=\"5\" left=\"0\" top=\"0\" width=\"10\" height=\"10\" "
      "navwidth=\"30000\" navheight=\"20\" navcount=\"1\" navtext0=\"a\" filename=\"nav1\"/>"
      "<Component id=\"text\" type=\"2\" left=\"0\" top=\"0\" width=\"30000\" height=\"30000\" "
      "savetopic=\"1\" filename=\"text1\" "
      "newhtml=\"1\"><htmlcode>&lt;p&gt;words&lt;/p&gt;</htmlcode>"
      "</Component>"
      "<Component id=\"script\" type=\"8\" left=\"0\" top=\"0\" width=\"88\" height=\"31\" "
      "jspaser=\"2\" filename=\"js1\"/>"
      "</body></page></site>";

} // namespace

class TestCliLimits : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QString home() const { return m_dir.filePath(QStringLiteral("home")); }

private slots:
    void hugeStoredCountsEnd_data()
    {
        QTest::addColumn<QString>("verb");
        QTest::newRow("info") << "info";
        QTest::newRow("export") << "export";
        QTest::newRow("preview") << "preview";
    }
    void hugeStoredCountsEnd()
    {
        QFETCH(QString, verb);
        const QString wss = m_dir.filePath(QStringLiteral("counts.wss"));
        writeFile(wss, kHugeCounts);
        QStringList args {verb, wss};
        if (verb != QLatin1String("info"))
            args << m_dir.filePath(verb + QStringLiteral("-counts"));
        const Run run = runCli(args, home());
        QVERIFY2(run.code == 0, qPrintable(run.err));
        if (verb == QLatin1String("export")) {
            // No more buttons than the element has attributes, not two billion.
            QVERIFY(QFile::exists(m_dir.filePath("export-counts/index.html")));
            const QDir images(m_dir.filePath("export-counts/images"));
            QCOMPARE(images.entryList({"*0i.gif"}, QDir::Files).size(), 1);
            QVERIFY(images.entryList({"*i.gif"}, QDir::Files).size() <= 10);
        }
    }

    // Every picture that cannot be made is named on stderr; every page is written, the fine
    // page with its picture, the large ones with placeholders; the exit code says so.
    void picturesTooLargeAreReported_data()
    {
        QTest::addColumn<QString>("verb");
        QTest::newRow("export") << "export";
        QTest::newRow("preview") << "preview";
        QTest::newRow("publish to a folder") << "publish";
    }
    void picturesTooLargeAreReported()
    {
        QFETCH(QString, verb);
        const QString wss = m_dir.filePath(QStringLiteral("sizes.wss"));
        writeFile(wss, kHugePictures);
        const QString out = m_dir.filePath(QStringLiteral("sizes-") + verb);
        QStringList args {verb, wss};
        if (verb == QLatin1String("publish"))
            args << QStringLiteral("--folder");
        args << out;
        const Run run = runCli(args, home());
        QVERIFY2(run.code == 3, qPrintable(QString::number(run.code) + run.err));
        for (const char *id : {"shape", "round", "art", "nav", "text", "script"}) {
            QVERIFY2(run.err.contains(QStringLiteral("picture not made: big: %1: ").arg(id)),
                     qPrintable(run.err));
        }
        QVERIFY(!run.err.contains(QLatin1String(": ok: ")));
        QVERIFY(QFile::exists(out + "/index.html"));
        QVERIFY(QFile::exists(out + "/big.html"));
        if (verb == QLatin1String("preview"))
            return; // previews refer to the work folder; nothing is copied
        // The fine picture is drawn; the others are placeholders the page can show.
        QCOMPARE(QImage(out + "/images/ellipse1.gif").size(), QSize(40, 20));
        for (const char *file : {"round1.gif", "art1.gif", "nav10i.gif", "text1.gif", "js1.gif"})
            QCOMPARE(QImage(out + "/images/" + file).size(), QSize(32, 32));
        QFile page(out + "/big.html");
        QVERIFY(page.open(QIODevice::ReadOnly));
        const QByteArray html = page.readAll();
        for (const char *file : {"images/round1.gif", "images/art1.gif", "images/text1.gif"})
            QVERIFY2(html.contains(file), file);
    }

    // Names from the project are data: control characters reach the terminal escaped, in
    // both forms, and the file column shows the name export really writes.
    void infoShowsNamesSafely()
    {
        const QString wss = m_dir.filePath(QStringLiteral("names.wss"));
        writeFile(wss,
                  "<site sitename=\"Evil&#27;]0;owned&#7;\"><css/>"
                  "<page id=\"p1\" name=\"a&#27;[2Jb\" pageindex=\"0\"><body/></page>"
                  "<page id=\"p2\" name=\"x/y\" ext=\".htm\" pageindex=\"1\"><body/></page>"
                  "<page id=\"p3\" name=\"c&#x9b;d\" pageindex=\"2\"><body/></page>"
                  "<page id=\"p4\" name=\"X_Y\" ext=\".htm\" pageindex=\"3\"><body/></page>"
                  "</site>");
        const Run text = runCli({QStringLiteral("info"), wss}, home());
        QCOMPARE(text.code, 0);
        for (const QChar c : text.out)
            QVERIFY2(c == '\n' || c.category() != QChar::Other_Control,
                     qPrintable(QString::number(c.unicode(), 16)));
        QVERIFY2(text.out.contains(QStringLiteral("Site: Evil\\x1b]0;owned\\x07 (4 pages)")),
                 qPrintable(text.out));
        QVERIFY(text.out.contains(QStringLiteral("a\\x1b[2Jb")));
        QVERIFY(text.out.contains(QStringLiteral("c\\x9bd")));
        QVERIFY2(text.out.contains(QRegularExpression(QStringLiteral("x/y +x_y\\.htm"))),
                 qPrintable(text.out));

        const Run json = runCli({QStringLiteral("info"), QStringLiteral("--json"), wss}, home());
        QCOMPARE(json.code, 0);
        for (const QChar c : json.out)
            QVERIFY(c == '\n' || c.category() != QChar::Other_Control);
        // Still the same names once parsed.
        const QJsonObject root = QJsonDocument::fromJson(json.out.toUtf8()).object();
        QCOMPARE(root.value("site").toString(), QStringLiteral("Evil\x1b]0;owned\x07"));
        const QJsonArray pages = root.value("pages").toArray();
        QCOMPARE(pages.at(2).toObject().value("name").toString(), QStringLiteral("c\u009bd"));
        QCOMPARE(pages.at(1).toObject().value("file").toString(), QStringLiteral("x_y.htm"));
        // A name taken by an earlier page (up to letter case) is numbered on, as export does.
        QCOMPARE(pages.at(3).toObject().value("file").toString(), QStringLiteral("X_Y1.htm"));
    }
};

QTEST_GUILESS_MAIN(TestCliLimits)
#include "tst_cli_limits.moc"
