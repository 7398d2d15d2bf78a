/*
 * Tests for link strings: page links resolved through a TPageLookup, web, mail, ftp and download
 * links, file and images URLs, WSB references into a project folder, quoted comma text, encoded
 * link info and tagged links. samplePages supplies a lookup whose two callbacks match
 * case-insensitively. A default-constructed TPageLookup stands for a site where no page is known.
 */
#include "gwCommonFunc.h"

#include <QtTest>

#include <QTemporaryDir>

namespace {
// Two pages: id p123 "Home", id p7 "About Us".
TPageLookup samplePages()
{
    // An unknown id or name returns an empty QString. ParseLink turns that into an empty target
    // but still keeps the anchor.
    TPageLookup pages;
    pages.nameOfId = [](const QString &id) {
        if (id.compare(QStringLiteral("p123"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("Home");
        if (id.compare(QStringLiteral("p7"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("About Us");
        return QString();
    };
    pages.idOfName = [](const QString &name) {
        if (name.compare(QStringLiteral("Home"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("p123");
        if (name.compare(QStringLiteral("About Us"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("p7");
        return QString();
    };
    return pages;
}
} // namespace

class TestLinks : public QObject
{
    Q_OBJECT
private slots:
    // As the rows show, kind 1 is page, 2 http, 3 mailto, 4 ftp, 5 download and 0 anything else,
    // including https. Schemes match in any case. A page link's target is the page name, not its
    // id, and its anchor is everything after the first "#", case kept. For http and https the full
    // link stays the target while the anchor is also split off; ftp and mailto get no anchor. For
    // download, "download:/" is removed, so two or three slashes both leave "/home/…", and a drive
    // path keeps no leading slash.
    void parseLink_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("anchor");
        QTest::newRow("page upper case scheme") << "PAGE://p123#top" << 1 << "Home"
                                                << "top";
        QTest::newRow("page without anchor") << "page://p7" << 1 << "About Us"
                                             << "";
        QTest::newRow("page gone") << "page://p999#x" << 1 << ""
                                   << "x";
        QTest::newRow("anchor keeps case") << "page://p123#Top#2" << 1 << "Home"
                                           << "Top#2";
        QTest::newRow("http with anchor")
            << "http://a.com/x.html#Sec" << 2 << "http://a.com/x.html#Sec"
            << "Sec";
        QTest::newRow("mailto") << "MailTo:me@x.org" << 3 << "MailTo:me@x.org"
                                << "";
        QTest::newRow("ftp") << "ftp://h/f#a" << 4 << "ftp://h/f#a"
                             << "";
        QTest::newRow("download") << "download://home/u/a b.zip" << 5 << "/home/u/a b.zip"
                                  << "";
        QTest::newRow("download three slashes")
            << "download:///home/u/a.zip" << 5 << "/home/u/a.zip"
            << "";
        QTest::newRow("download windows") << "download://C:\\x\\a.zip" << 5 << "C:\\x\\a.zip"
                                          << "";
        QTest::newRow("https is other") << "https://a/#b" << 0 << "https://a/#b"
                                        << "b";
        QTest::newRow("empty") << "" << 0 << ""
                               << "";
    }
    void parseLink()
    {
        QFETCH(QString, link);
        QFETCH(int, kind);
        QFETCH(QString, target);
        QFETCH(QString, anchor);
        const TParsedLink parsed = ParseLink(link, samplePages());
        QCOMPARE(parsed.kind, kind);
        QCOMPARE(parsed.target, target);
        QCOMPARE(parsed.anchor, anchor);
    }

    void makeLink_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("anchor");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("link");
        QTest::newRow("page with anchor") << "Home"
                                          << "top" << 1 << "page://p123#top";
        QTest::newRow("page name ignores case") << "about us"
                                                << "" << 1 << "page://p7";
        QTest::newRow("no such page") << "Gone"
                                      << "top" << 1 << "Gone";
        QTest::newRow("download") << "/home/u/a.zip"
                                  << "" << 5 << "download://home/u/a.zip";
        QTest::newRow("http") << "http://x/#a"
                              << "a" << 2 << "http://x/#a";
    }
    void makeLink()
    {
        QFETCH(QString, target);
        QFETCH(QString, anchor);
        QFETCH(int, kind);
        QFETCH(QString, link);
        QCOMPARE(MakeLink(target, anchor, kind, samplePages()), link);
    }

    void noPagesLookup()
    {
        const TPageLookup none;
        QCOMPARE(ParseLink(QStringLiteral("page://p1"), none).target, QString());
        QCOMPARE(MakeLink(QStringLiteral("Home"), QString(), lkPage, none), QStringLiteral("Home"));
        QCOMPARE(PageIdOfLink(QStringLiteral("Page://p1#a")), QStringLiteral("p1"));
        QCOMPARE(PageIdOfLink(QStringLiteral("http://p1")), QString());
    }

    // Backslashes become slashes, and a drive path gains "/" before the drive. Blanks are left
    // unencoded.
    void fileUrls_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("url");
        QTest::newRow("unix") << "/home/a b/x.gif"
                              << "file:///home/a b/x.gif";
        QTest::newRow("windows") << "C:\\Sites\\x.gif"
                                 << "file:///C:/Sites/x.gif";
    }
    void fileUrls()
    {
        QFETCH(QString, path);
        QFETCH(QString, url);
        QCOMPARE(ToFileUrl(path), url);
        // LocalPathFromUrl gives back the forward-slash form, so a Windows path does not
        // round-trip exactly. ToImagesUrl is the file URL with its scheme swapped.
        QCOMPARE(LocalPathFromUrl(url), QString(path).replace(u'\\', u'/'));
        QCOMPARE(ToImagesUrl(path),
                 QString(url).replace(QStringLiteral("file:"), QStringLiteral("images:")));
    }

    // With the second argument true, a missing file's path is returned unchanged instead of as a
    // URL. LocalPathFromUrl gives empty for a non-file URL.
    void fileUrlOnlyIfExists()
    {
        QTemporaryDir dir;
        const QString missing = dir.filePath(QStringLiteral("none.gif"));
        QCOMPARE(ToFileUrl(missing, true), missing);
        QFile f(dir.filePath(QStringLiteral("x.gif")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QCOMPARE(ToFileUrl(f.fileName(), true), QStringLiteral("file://") + f.fileName());
        QCOMPARE(LocalPathFromUrl(QStringLiteral("http://x/a")), QString());
    }

    // A valid ref holds exactly one folder and one file name, split by either separator, with the
    // scheme in any case. Climbing with ".." and nesting are refused, leaving both outputs empty.
    void wsbRefs_data()
    {
        QTest::addColumn<QString>("ref");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("file");
        QTest::newRow("backslash") << "WSB://site.files\\a.gif" << true << "site.files"
                                   << "a.gif";
        QTest::newRow("slash") << "WSB://site.files/a.gif" << true << "site.files"
                               << "a.gif";
        QTest::newRow("lower-case scheme") << "wsb://f\\b c.png" << true << "f"
                                           << "b c.png";
        QTest::newRow("climbs out") << "WSB://..\\..\\etc" << false << ""
                                    << "";
        QTest::newRow("nested") << "WSB://f\\sub\\a.gif" << false << ""
                                << "";
        QTest::newRow("no file") << "WSB://f" << false << ""
                                 << "";
        QTest::newRow("not wsb") << "/home/a.gif" << false << ""
                                 << "";
    }
    void wsbRefs()
    {
        QFETCH(QString, ref);
        QFETCH(bool, valid);
        QFETCH(QString, folder);
        QFETCH(QString, file);
        QString f, n;
        QCOMPARE(SplitWsbRef(ref, f, n), valid);
        QCOMPARE(f, folder);
        QCOMPARE(n, file);
        const QString path = WsbRefToPath(ref, QStringLiteral("/p"));
        // WsbRefToPath joins folder and file to the project folder with slashes, and gives empty
        // for an invalid ref. MakeWsbRef always writes an upper-case scheme and a backslash.
        QCOMPARE(path, valid ? QStringLiteral("/p/") + folder + u'/' + file : QString());
        if (valid)
            QCOMPARE(MakeWsbRef(folder, file), QStringLiteral("WSB://") + folder + u'\\' + file);
    }

    // An item is quoted when it holds a blank, comma or quote, or when it is the only item and
    // empty. Inner quotes are doubled. An empty middle item stays unquoted. Each row must also
    // split back into the same items.
    void commaText_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << QStringList {"a=1", "b=2"} << "a=1,b=2";
        QTest::newRow("blank quoted")
            << QStringList {"title=my page", "x"} << "\"title=my page\",x";
        QTest::newRow("quote doubled") << QStringList {"t=say \"hi\""} << "\"t=say \"\"hi\"\"\"";
        QTest::newRow("comma quoted") << QStringList {"a,b", "c"} << "\"a,b\",c";
        QTest::newRow("empty middle") << QStringList {"a", "", "b"} << "a,,b";
        QTest::newRow("single empty") << QStringList {""} << "\"\"";
        QTest::newRow("custom colours")
            << QStringList {"ColorA=FFFFFF", "ColorB=00FF00"} << "ColorA=FFFFFF,ColorB=00FF00";
    }
    void commaText()
    {
        QFETCH(QStringList, items);
        QFETCH(QString, text);
        QCOMPARE(CommaText(items), text);
        QCOMPARE(SplitCommaText(text), items);
    }

    // Splitting is looser than joining. An unquoted blank separates items, and surrounding spaces
    // are dropped. A trailing comma adds an empty item, and an unterminated quote takes the rest.
    // A lone NUL gives one empty item, but an empty string gives none, unlike "\"\"".
    void splitCommaTextLenient_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("blank separates") << "a b" << QStringList {"a", "b"};
        QTest::newRow("trailing comma") << "a," << QStringList {"a", ""};
        QTest::newRow("spaces around") << "  a , b  " << QStringList {"a", "b"};
        QTest::newRow("unterminated quote") << "\"ab" << QStringList {"ab"};
        QTest::newRow("nul") << QString(QChar(0)) << QStringList {""};
        QTest::newRow("empty") << "" << QStringList {};
    }
    void splitCommaTextLenient()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, items);
        QCOMPARE(SplitCommaText(text), items);
    }

    // Blanks in the url are written as "&20". The title item is quoted and its quotes doubled
    // because it holds blanks, a comma and quotes. Decoding reverses all of this, and empty text
    // decodes to empty fields.
    void linkInfo()
    {
        const QString text
            = EncodeLinkInfo(QStringLiteral("http://x/a b.html"), QStringLiteral("_blank"),
                             QStringLiteral("ws1"), QStringLiteral("A \"big\" title, yes"));
        QCOMPARE(text,
                 QStringLiteral("url=http://x/a&20b.html,linktarget=_blank,linkstyle=ws1,"
                                "\"title=A \"\"big\"\" title, yes\""));
        const TLinkInfo info = DecodeLinkInfo(text);
        QCOMPARE(info.url, QStringLiteral("http://x/a b.html"));
        QCOMPARE(info.linktarget, QStringLiteral("_blank"));
        QCOMPARE(info.linkstyle, QStringLiteral("ws1"));
        QCOMPARE(info.title, QStringLiteral("A \"big\" title, yes"));
        QCOMPARE(DecodeLinkInfo(QString()).url, QString());
    }

    // "[link]" introduces the target and "[linkcss]" the class, each optional and in that order.
    // "&20" in the url part is decoded to a blank.
    void splitTaggedLink_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("cssClass");
        QTest::newRow("all") << "http://x/a&20b[link]_blank[linkcss]ws2"
                             << "http://x/a b"
                             << "_blank"
                             << "ws2";
        QTest::newRow("url only") << "page://p1"
                                  << "page://p1"
                                  << ""
                                  << "";
        QTest::newRow("no class") << "u[link]_top"
                                  << "u"
                                  << "_top"
                                  << "";
        QTest::newRow("no target") << "u[linkcss]c"
                                   << "u"
                                   << ""
                                   << "c";
        QTest::newRow("empty") << ""
                               << ""
                               << ""
                               << "";
    }
    void splitTaggedLink()
    {
        QFETCH(QString, text);
        QFETCH(QString, url);
        QFETCH(QString, target);
        QFETCH(QString, cssClass);
        const TTaggedLink link = SplitTaggedLink(text);
        QCOMPARE(link.url, url);
        QCOMPARE(link.target, target);
        QCOMPARE(link.cssClass, cssClass);
    }
};

// As in the other helper tests, a GUI-less test main plus the moc include for the in-file Q_OBJECT
// class.
QTEST_GUILESS_MAIN(TestLinks)
#include "tst_links.moc"
