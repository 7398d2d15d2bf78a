// The site check on a small clean site and on copies of it with one fault each, and the
// command-line verb's exit codes and JSON.

#include "cwObsoleteMarkup.h"
#include "cwSiteCheck.h"
#include "dwWebComponent.h"
#include "dwWebPage.h"
#include "dwWebSite.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

// Two pages that link to each other; the first has a picture with a link and a form.
struct TSiteFixture
{
    QTemporaryDir dir;
    TXMLWebSite site;
    TXMLWebPage *home = nullptr;
    TXMLWebPage *about = nullptr;
    TXMLWebComponent *picture = nullptr;

    QString File(const QString &name, const QByteArray &content)
    {
        // Parent folders are made first, so names such as ".ssh/id_test" or
        // "component/JavaScripts/js.dat" land in new subfolders of the temporary folder.
        const QString path = dir.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        // The path is returned even when the file cannot be opened, so a failed write shows up
        // later as a missing file rather than here.
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(content);
        return path;
    }
    // Draws a solid w by h picture and saves it in the format that the suffix of name selects. For
    // example, Picture("big.png", 400, 320) makes a picture four times the 100 by 80 box on each
    // side.
    QString Picture(const QString &name, int w, int h)
    {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        image.save(dir.filePath(name));
        return dir.filePath(name);
    }
    // The page makes the element and then owns it once it is moved in. The raw pointer kept before
    // the move stays usable for as long as the page lives, and callers use it to break the element
    // later.
    TXMLWebComponent *Add(TXMLWebPage *page, int kind, int left, int top, int w, int h)
    {
        std::unique_ptr<TXMLWebComponent> e = page->NewComponent(kind);
        e->SetLeft(left);
        e->SetTop(top);
        e->SetWidth(w);
        e->SetHeight(h);
        TXMLWebComponent *raw = e.get();
        page->AddComponent(std::move(e));
        return raw;
    }
    // After the move the unique_ptr is empty, so the pointer is fetched back from the site through
    // the index AddPage returns.
    TXMLWebPage *Page(const QString &name, const QString &title)
    {
        std::unique_ptr<TXMLWebPage> page = site.NewPage();
        page->SetName(name);
        page->SetAttr("title", title);
        const int at = site.AddPage(std::move(page));
        return site.Pages(at);
    }

    // Builds a site that should give no findings at all. Each page is reached through the other's
    // linked picture, each picture has alternative text and a file of exactly its box size, the
    // form has an action, and the two titles differ.
    TSiteFixture()
    {
        site.NewSite();
        home = Page("index", "Home");
        about = Page("about", "About us");
        picture = Add(home, ctImage, 10, 10, 100, 80);
        picture->SetAttr("src", Picture("photo.png", 100, 80));
        picture->SetAttr("alt", "A photo");
        picture->SetAttr("linkurl", "page://" + about->Id());
        TXMLWebComponent *back = Add(about, ctImage, 10, 10, 100, 80);
        // This picture reuses the photo file written above. Its link back to index closes the
        // loop, so neither page is unreachable.
        back->SetAttr("src", dir.filePath("photo.png"));
        back->SetAttr("alt", "Back home");
        back->SetAttr("linkurl", "page://" + home->Id());
        TXMLWebComponent *form = Add(home, ctForm, 10, 200, 300, 100);
        form->SetInt("formtype", ftForm);
        form->SetAttr("action", "mailto:club@example.org");
        // The site is saved so that commandLine can hand the file to the command-line tool. Faults
        // applied later change only the site in memory unless it is saved again.
        site.SaveToFile(dir.filePath("site.wss"));
    }
};

using TFault = std::function<void(TSiteFixture &)>;

} // namespace

class TestSiteCheck : public QObject
{
    Q_OBJECT

private slots:
    // Checks the untouched fixture with default options.
    void cleanSiteHasNoFindings()
    {
        TSiteFixture f;
        const QList<TCheckFinding> findings = CheckSite(f.site);
        // Every finding is printed before the verdict, so a failure shows which codes were raised.
        for (const TCheckFinding &finding : findings)
            qWarning() << finding.code << finding.message;
        QVERIFY(findings.isEmpty());
    }

    // Each row takes a fresh fixture, breaks exactly one thing in it through the lambda, and names
    // the code and severity that must then appear.
    void findsEachFault_data()
    {
        QTest::addColumn<TFault>("fault");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("severity");
        // Severities are stored as int so that the column compares directly against
        // int(finding.severity).
        const int error = int(TCheckSeverity::Error), warning = int(TCheckSeverity::Warning),
                  info = int(TCheckSeverity::Info);
        QTest::newRow("link to a deleted page")
            << TFault([](TSiteFixture &f) { f.picture->SetAttr("linkurl", "page://gone"); })
            << "page-link" << error;
        // The about page has no bookmark named staff, so the link reaches a real page but a
        // missing anchor.
        QTest::newRow("link to a missing bookmark") << TFault([](TSiteFixture &f) {
            f.picture->SetAttr("linkurl", "page://" + f.about->Id() + "#staff");
        }) << "bookmark-link" << warning;
        // The path lies inside the temporary folder but no file is ever written there.
        QTest::newRow("missing picture") << TFault([](TSiteFixture &f) {
            f.picture->SetAttr("src", f.dir.filePath("none.png"));
        }) << "missing-file" << error;
        // The file has a .png name but holds plain text, so only its content can tell it is not a
        // picture.
        QTest::newRow("picture that is not one") << TFault([](TSiteFixture &f) {
            f.picture->SetAttr("src", f.File("notes.png", "private notes\n"));
        }) << "not-a-picture" << error;
        QTest::newRow("download from a hidden folder") << TFault([](TSiteFixture &f) {
            f.picture->SetAttr("linkurl", "download://" + f.File(".secret/key.txt", "k").mid(1));
        }) << "private-file" << error;
        QTest::newRow("download from a system folder") << TFault([](TSiteFixture &f) {
            f.picture->SetAttr("linkurl", "download://etc/hostname");
        }) << "private-file" << error;
        QTest::newRow("download that links to a file in a hidden folder") << TFault(
            [](TSiteFixture &f) {
                // notes.txt is an ordinary name in an ordinary folder, but it is a symbolic link
                // to the key. The expected private-file finding therefore depends on the link's
                // target, not on the name.
                const QString key = f.File(".ssh/id_test", "-----BEGIN KEY-----");
                QVERIFY(QFile::link(key, f.dir.filePath("notes.txt")));
                f.picture->SetAttr("linkurl", "download://" + f.dir.filePath("notes.txt").mid(1));
            }) << "private-file" << error;
        QTest::newRow("link to a deleted page in a text's published form")
            << TFault([](TSiteFixture &f) {
                   // The editable HTML is harmless and only the published form holds the broken
                   // page link, so the check must read the exported HTML.
                   TXMLWebComponent *text = f.Add(f.about, ctText, 10, 120, 200, 40);
                   text->SetHtmlCode("<p>Contact</p>");
                   text->SetExportHtml("<p><a href=\"page://gone\">Contact</a></p>");
               })
            << "page-link" << error;
        QTest::newRow("media that is not media") << TFault([](TSiteFixture &f) {
            // The file is named .mp3 but holds plain text.
            TXMLWebComponent *media = f.Add(f.home, ctEmbed, 400, 10, 200, 40);
            media->SetAttr("src", f.File("song.mp3", "just text"));
        }) << "not-media" << error;
        // Clearing the home picture's link removes the only link into about.
        QTest::newRow("unreachable page")
            << TFault([](TSiteFixture &f) { f.picture->SetAttr("linkurl", QString()); })
            << "unreachable-page" << warning;
        // The picture is 100 wide, so moving it to left 1000 puts its right edge at 1100.
        QTest::newRow("beyond the visible width")
            << TFault([](TSiteFixture &f) { f.picture->SetLeft(1000); }) << "beyond-width"
            << warning;
        QTest::newRow("outside the page")
            << TFault([](TSiteFixture &f) { f.picture->SetTop(-20); }) << "outside-page" << warning;
        // The 200 by 200 shape at the origin covers the picture's box from (10,10) to (110,90).
        // Its z order is five above the picture's, so it lies on top of the link.
        QTest::newRow("link covered") << TFault([](TSiteFixture &f) {
            TXMLWebComponent *cover = f.Add(f.home, ctShape, 0, 0, 200, 200);
            cover->SetZOrder(f.picture->ZOrder() + 5);
        }) << "link-covered" << warning;
        QTest::newRow("picture far larger than its box") << TFault([](TSiteFixture &f) {
            f.picture->SetAttr("src", f.Picture("big.png", 400, 320));
        }) << "picture-oversized" << warning;
        QTest::newRow("picture without alternative text")
            << TFault([](TSiteFixture &f) { f.picture->SetAttr("alt", QString()); }) << "no-alt"
            << info;
        // The new title differs from "Home" only in case, yet a duplicate is expected.
        QTest::newRow("two pages, one title")
            << TFault([](TSiteFixture &f) { f.about->SetAttr("title", "home"); })
            << "duplicate-title" << warning;
        QTest::newRow("text as a picture") << TFault([](TSiteFixture &f) {
            f.Add(f.home, ctText, 10, 120, 200, 40)->SetInt("savetopic", 1);
        }) << "text-as-picture" << info;
        // This second form, unlike the fixture's form, never gets an action attribute.
        QTest::newRow("form without action") << TFault([](TSiteFixture &f) {
            TXMLWebComponent *form = f.Add(f.about, ctForm, 10, 200, 300, 100);
            form->SetInt("formtype", ftForm);
        }) << "form-no-action" << warning;
        QTest::newRow("empty script") << TFault([](TSiteFixture &f) {
            f.Add(f.about, ctJs, 10, 100, 104, 31)->SetInt("jspaser", 0);
        }) << "script-empty" << warning;
    }

    // Only the expected code has to be present; other findings may appear alongside it. Every
    // finding with that code must carry the row's severity, a message and a page id.
    void findsEachFault()
    {
        QFETCH(TFault, fault);
        QFETCH(QString, code);
        QFETCH(int, severity);
        TSiteFixture f;
        fault(f);
        const QList<TCheckFinding> findings = CheckSite(f.site);
        QStringList codes;
        for (const TCheckFinding &finding : findings)
            codes << finding.code;
        // On failure, the codes that were found are shown as the message.
        QVERIFY2(codes.contains(code), qPrintable(codes.join(", ")));
        for (const TCheckFinding &finding : findings)
            if (finding.code == code) {
                QCOMPARE(int(finding.severity), severity);
                QVERIFY(!finding.message.isEmpty());
                QVERIFY(!finding.pageId.isEmpty());
            }
    }

    // Files the publish would send from private places are listed once each for the question
    // before publishing; the program's own folders are not private.
    void privateFilesAreListed()
    {
        // The same private key is the source of two pictures on two pages. The test then expects
        // that single path to be listed exactly once.
        TSiteFixture f;
        const QString key = f.File(".ssh/id_test", "-----BEGIN KEY-----");
        f.picture->SetAttr("src", key);
        TXMLWebComponent *second = f.Add(f.about, ctImage, 200, 10, 50, 50);
        second->SetAttr("src", key);
        second->SetAttr("alt", "x");
        const QStringList paths = PrivateFilePaths(CheckSite(f.site));
        // The list holds only the key, so the fixture's own photo in the temporary folder is not
        // counted as private.
        QCOMPARE(paths, QStringList {key});
    }

    // The catalogue file lists only "Clock". Of the two script elements, only the one named "Snow
    // Fall" must be reported, identified by its element id.
    void catalogueEntriesAreKnown()
    {
        TSiteFixture f;
        QVERIFY(QDir().mkpath(f.dir.filePath("component/JavaScripts")));
        f.File("component/JavaScripts/js.dat",
               "<javascripts><script jsname=\"Clock\" script=\"x\"/></javascripts>");
        TXMLWebComponent *known = f.Add(f.about, ctJs, 10, 100, 104, 31);
        // Each script is given non-empty content, so script-empty does not fire and the single
        // finding can only come from the catalogue.
        known->SetAttr("script", "<b>x</b>");
        known->SetAttr("jsname", "Clock");
        TXMLWebComponent *gone = f.Add(f.about, ctJs, 10, 140, 104, 31);
        gone->SetAttr("script", "<b>y</b>");
        gone->SetAttr("jsname", "Snow Fall");
        TCheckOptions options;
        // The folder is passed with a trailing '/'.
        options.componentFolder = f.dir.filePath("component") + '/';
        QList<TCheckFinding> findings = CheckSite(f.site, options);
        QCOMPARE(findings.size(), 1);
        QCOMPARE(findings.first().code, QStringLiteral("script-not-in-catalogue"));
        QCOMPARE(findings.first().elementId, gone->Id());
    }

    // Obsolete elements are found as a browser reads the HTML, never by their look: tags in
    // scripts, comments, attribute values or escaped text do not count; elements the parser
    // drops (frames in a page's content) or rewrites (isindex) do.
    void obsoleteElements_data()
    {
        // Each row gives HTML and the obsolete element names expected from it: lower case, each
        // name once, in order of first appearance.
        QTest::addColumn<QString>("html");
        QTest::addColumn<QStringList>("found");
        // Every name is wrapped after a paragraph, so the obsolete element is never the first
        // thing in the input.
        for (const char *name :
             {"applet",  "acronym",  "basefont", "bgsound",  "big",     "blink",    "center",
              "dir",     "font",     "frame",    "frameset", "isindex", "keygen",   "listing",
              "marquee", "menuitem", "nextid",   "nobr",     "noembed", "noframes", "plaintext",
              "rb",      "rtc",      "spacer",   "strike",   "tt",      "xmp"})
            QTest::addRow("each: %s", name)
                << QStringLiteral("<p>Text</p><%1>x</%1>").arg(QLatin1String(name))
                << QStringList {QLatin1String(name)};
        QTest::newRow("nothing obsolete")
            << "<p class=\"a\"><b>bold</b> <i>it</i> <s>gone</s> <small>s</small></p>"
            << QStringList {};
        // Mixed-case tags are still reported in lower case.
        QTest::newRow("upper case")
            << "<CENTER><Font SIZE=2>x</Font></CENTER>" << QStringList {"center", "font"};
        QTest::newRow("each once, in order of appearance")
            << "<tt>a</tt><center><font>b</font><font>c</font></center><tt>d</tt>"
            << QStringList {"tt", "center", "font"};
        // Tags that are misnested or never closed are still found.
        QTest::newRow("misnested and unclosed")
            << "<font color=red><p>x</font></p><big>y" << QStringList {"font", "big"};
        QTest::newRow("in a script")
            << "<script>document.write('<font>x</font>');</script>" << QStringList {};
        QTest::newRow("in a style")
            << "<style>/* <center> */ p { color: red }</style>" << QStringList {};
        QTest::newRow("in a comment") << "<!-- <marquee>old</marquee> -->" << QStringList {};
        QTest::newRow("in an attribute")
            << "<a title=\"<blink>\" href=\"#\">x</a>" << QStringList {};
        QTest::newRow("escaped") << "&lt;font&gt;x&lt;/font&gt;" << QStringList {};
        QTest::newRow("frame in a script")
            << "<script>var f = '<frame src=a.html>';</script>" << QStringList {};
        // Inside a textarea the markup is read as text, so frameset does not count.
        QTest::newRow("frameset in a text area")
            << "<textarea><frameset></textarea>" << QStringList {};
        QTest::newRow("frames after content")
            << "<p>Menu</p><frameset cols=\"50%,50%\"><frame src=\"a.html\"></frameset>"
            << QStringList {"frameset", "frame"};
        // Inside svg, font is an element of the drawing, not the HTML element.
        QTest::newRow("font of a drawing is not HTML")
            << "<svg width=\"10\" height=\"10\"><font></font></svg>" << QStringList {};
        QTest::newRow("head tags") << "<meta name=\"x\" content=\"y\"><basefont size=\"3\">"
                                      "<bgsound src=\"a.mid\">"
                                   << QStringList {"basefont", "bgsound"};
        // Empty input finds nothing. In the next row, 8 + 27000 × 5 = 135008 characters come
        // before <font>, which is past 131072 (128 KB), so only the center at the start is found.
        QTest::newRow("empty") << "" << QStringList {};
        // Deep nesting makes the parser slow: what lies beyond the first 128 KB is not read.
        QTest::newRow("beyond what is read") << "<center>" + QString("<div>").repeated(27000)
                + "<font>x</font>" << QStringList {"center"};
    }
    void obsoleteElements()
    {
        QFETCH(QString, html);
        // QTEST compares the returned list with the "found" column of the current row.
        QTEST(ObsoleteElements(html), "found");
    }

    // Sites in the standards output get a note for each obsolete element in their HTML code
    // elements and typed head tags; Classic HTML sites, and other kinds of element, none.
    void obsoleteElementsAreNotes_data()
    {
        QTest::addColumn<bool>("classic");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("head");
        // Each expected note is written as the element id, a colon and space, and then the
        // message.
        QTest::addColumn<QStringList>("notes"); // element id: message
        QTest::newRow("HTML code")
            << false << int(ctHtml) << "<center><font>x</font></center>"
            << ""
            << QStringList {"html1: HTML code html1 uses the obsolete element "
                            "<center>.",
                            "html1: HTML code html1 uses the obsolete element "
                            "<font>."};
        // A head-tag note has an empty element id, so its line begins with ": ".
        QTest::newRow("head tags")
            << false << int(ctHtml) << "<p>fine</p>"
            << "<bgsound src=\"a.mid\" loop=\"-1\">"
            << QStringList {": The page's head tags use the obsolete element <bgsound>."};
        // A Classic HTML site gets no notes, neither for its code element nor for basefont in its
        // head tags.
        QTest::newRow("Classic HTML site") << true << int(ctHtml) << "<font>x</font>"
                                           << "<basefont size=\"3\">" << QStringList {};
        // The same obsolete markup in a script element gives no note.
        QTest::newRow("script element") << false << int(ctJs) << "<font>x</font>"
                                        << "" << QStringList {};
    }
    void obsoleteElementsAreNotes()
    {
        QFETCH(bool, classic);
        QFETCH(int, kind);
        QFETCH(QString, code);
        QFETCH(QString, head);
        TSiteFixture f;
        if (classic)
            f.site.SetClassicOutput(true);
        // The fixed id html1 is what makes the expected messages predictable.
        TXMLWebComponent *element = f.Add(f.about, kind, 200, 10, 100, 60);
        element->SetId(QStringLiteral("html1"));
        element->SetAttr("script", code);
        if (kind == ctJs)
            element->SetAttr("jsname", "Typed");
        f.about->SetAttr("headcode", head);
        QStringList notes;
        for (const TCheckFinding &finding : CheckSite(f.site)) {
            // Findings other than obsolete-element are logged and skipped rather than failing the
            // row.
            if (finding.code != QLatin1String("obsolete-element")) {
                qWarning() << finding.code << finding.message;
                continue;
            }
            QCOMPARE(finding.severity, TCheckSeverity::Info);
            QCOMPARE(finding.pageName, QStringLiteral("about"));
            notes << finding.elementId + ": " + finding.message;
        }
        // Notes are compared in the order the check returned them.
        QTEST(notes, "notes");
    }

    void commandLine_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<int>("exitCode");
        // The tool is expected to exit with 0 for a clean site, 1 when there are errors, and 2
        // when the file is not a project.
        QTest::newRow("clean") << "clean" << 0;
        QTest::newRow("errors") << "broken link" << 1;
        QTest::newRow("not a project") << "garbage" << 2;
    }

    void commandLine()
    {
        QFETCH(QString, which);
        QFETCH(int, exitCode);
        TSiteFixture f;
        QString project = f.dir.filePath("site.wss");
        // The broken link must be saved again, because the command-line tool reads the file and
        // not the site in memory.
        if (which == "broken link") {
            f.picture->SetAttr("linkurl", "page://gone");
            f.site.SaveToFile(project);
        } else if (which == "garbage") {
            project = f.File("junk.wss", "not a project");
        }
        QProcess cli;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QUILLMARK_HOME", f.dir.filePath("home"));
        cli.setProcessEnvironment(env);
        // QUILL_BINARY_DIR and the literal are joined into one path string at compile time.
        cli.start(QStringLiteral(QUILL_BINARY_DIR "/quillmark-cli"), {"check", project, "--json"});
        QVERIFY(cli.waitForFinished(60000));
        QCOMPARE(cli.exitCode(), exitCode);
        // For a file that is not a project, only the exit code is checked; no JSON report is read.
        if (exitCode == 2)
            return;
        const QJsonObject report = QJsonDocument::fromJson(cli.readAllStandardOutput()).object();
        // In these rows the error count equals the exit code: none for the clean site and one for
        // the single broken link.
        QCOMPARE(report.value("errors").toInt(), exitCode);
        if (exitCode == 1) {
            // The first finding must name the code, the broken picture's element id and the page
            // that holds it.
            const QJsonObject first = report.value("findings").toArray().first().toObject();
            QCOMPARE(first.value("code").toString(), QStringLiteral("page-link"));
            QCOMPARE(first.value("element").toString(), f.picture->Id());
            QCOMPARE(first.value("pageName").toString(), QStringLiteral("index"));
        }
    }
};

// The test runs under a QCoreApplication, with no GUI application object.
QTEST_GUILESS_MAIN(TestSiteCheck)
#include "tst_sitecheck.moc"
