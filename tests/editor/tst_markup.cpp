// The editing markup of every element kind.
#include "EditingMarkup.h"
#include "dwWebComponent.h"

#include <QtTest>

class TestMarkup : public QObject
{
    Q_OBJECT
private slots:
    // Each row gives an element kind number, its attributes and the exact markup EditingMarkup
    // must return. An empty expected string means the kind draws nothing in the editor.
    void markup_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("attrs"); // name=value pairs separated by |
        QTest::addColumn<QString>("expected");
        // Several rows expect this same full-size picture, built as a file URL from previewfile.
        const QString img = QStringLiteral("<img width=100% height=100% src=\"file:///w/p.gif\">");
        QTest::newRow("text") << 2 << "id=text1|@html=<p>Hi</p>" << "<p>Hi</p>";
        QTest::newRow("table") << 15 << "@html=<table></table>" << "<table></table>";
        QTest::newRow("image") << 3 << "previewfile=/w/p.gif" << img;
        QTest::newRow("flash") << 6 << "previewfile=/w/p.gif" << img;
        QTest::newRow("rollover") << 13 << "previewfile=/w/p.gif" << img;
        // The preview path goes into the URL percent-encoded. The blank becomes %20 and the quote
        // becomes %22, so the src attribute stays closed.
        QTest::newRow("image with a blank and quote") << 3 << "previewfile=/w/a \"b.gif"
                                                      << "<img width=100% height=100% src=\"file:///w/a%20%22b.gif\">";
        // With kind 4 the fillstyle chooses the markup. 2 gives a bare picture. -1 gives a
        // stretched picture when fillmode=1, or a tiled table background when fillmode is absent.
        // 0 gives nothing.
        QTest::newRow("shape, gradient") << 4 << "fillstyle=2|previewfile=/w/p.gif" << "<img src=\"file:///w/p.gif\">";
        QTest::newRow("shape, stretched picture") << 4 << "fillstyle=-1|fillmode=1|previewfile=/w/p.gif" << img;
        QTest::newRow("shape, tiled picture") << 4 << "fillstyle=-1|previewfile=/w/p.gif"
                                              << "<TABLE BORDER=0 CELLSPACING=0 CELLPADDING=0 WIDTH=100% Height=100%><TR><TD background=\"file:///w/p.gif\">&nbsp;</TD></TR></TABLE>";
        QTest::newRow("shape, plain") << 4 << "fillstyle=0" << "";
        // A count of zero draws no buttons at all.
        QTest::newRow("nav, none") << 5 << "navcount=0" << "";
        // Each button sits in its own absolutely placed div, and its picture is preview + index +
        // "i.gif". Across, the left offset is index × (navwidth + navspace): 0, 105 and 210 for a
        // width of 100 and a gap of 5.
        QTest::newRow("nav, across") << 5 << "navcount=3|navstyle=0|navwidth=100|navspace=5|preview=/w/nav"
                                     << "<div style=\"position:absolute; left:0px; top:0px;\"><img border=\"0\" src=\"file:///w/nav0i.gif\"></div>"
                                        "<div style=\"position:absolute; left:105px; top:0px;\"><img border=\"0\" src=\"file:///w/nav1i.gif\"></div>"
                                        "<div style=\"position:absolute; left:210px; top:0px;\"><img border=\"0\" src=\"file:///w/nav2i.gif\"></div>";
        // Down, the top offset is index × (navheight + navspace): 0 and then 22 for a height of 20
        // and a gap of 2, while left stays 0.
        QTest::newRow("nav, down") << 5 << "navcount=2|navstyle=1|navheight=20|navspace=2|preview=/w/n"
                                   << "<div style=\"position:absolute; left:0px; top:0px;\"><img border=\"0\" src=\"file:///w/n0i.gif\"></div>"
                                      "<div style=\"position:absolute; left:0px; top:22px;\"><img border=\"0\" src=\"file:///w/n1i.gif\"></div>";
        // Attributes that are not given are left out of the tag entirely, while the 100% width and
        // height are always added.
        QTest::newRow("marquee without behavior") << 7 << "direction=left|scrollamount=6|@html=Hi"
                                                  << "<marquee direction=left scrollamount=6 width=100% height=100%>Hi</marquee>";
        // A value that holds '>' or '<' is quoted and entity-escaped, so it stays inside the
        // attribute instead of starting a new tag.
        QTest::newRow("marquee value cannot break out") << 7 << "behavior=x><script>|@html=Hi"
                                                        << "<marquee behavior=\"x&gt;&lt;script&gt;\" width=100% height=100%>Hi</marquee>";
        // For kind 8 the jspaser value chooses the markup. 4 shows jspreview full size. 5 lists
        // the comma-separated files as pictures with hspace 5 in a centred cell, or nothing when
        // files is empty. Other values show a bare previewfile picture.
        QTest::newRow("script picture") << 8 << "jspaser=4|jspreview=/w/p.gif" << img;
        QTest::newRow("script list") << 8 << "jspaser=5|direction=2|files=/w/a.gif,/w/b.gif"
                                     << "<table BORDER=0 CELLSPACING=0 CELLPADDING=0 WIDTH=100% Height=100%><TR><TD valign=\"middle\" align=\"center\">"
                                        "<img border=\"0\" src=\"file:///w/a.gif\" hspace=\"5\"><img border=\"0\" src=\"file:///w/b.gif\" hspace=\"5\"></td></tr></table>";
        QTest::newRow("script empty list") << 8 << "jspaser=5" << "";
        QTest::newRow("script other") << 8 << "jspaser=1|previewfile=/w/p.gif" << "<img src=\"file:///w/p.gif\">";
        // An hr gets NOSHADE only when noshade is "true", and gets color only when hrcolor is
        // given. With usimage=1 the previewfile picture is shown instead of an hr.
        QTest::newRow("line") << 9 << "usimage=0|hrsize=2|noshade=false" << "<hr size=2>";
        QTest::newRow("line shaded coloured") << 9 << "hrsize=3|noshade=true|hrcolor=#ff0000" << "<hr size=3 NOSHADE=true color=#ff0000>";
        QTest::newRow("line picture") << 9 << "usimage=1|previewfile=/w/p.gif" << "<img src=\"file:///w/p.gif\">";
        QTest::newRow("round rectangle") << 10 << "previewfile=/w/p.gif" << "<img border=0 src=\"file:///w/p.gif\">";
        QTest::newRow("ellipse") << 11 << "previewfile=/w/p.gif" << "<img border=0 src=\"file:///w/p.gif\">";
        QTest::newRow("art") << 19 << "previewfile=/w/p.gif" << "<img border=0 src=\"file:///w/p.gif\">";
        // HTML and iframe elements show their id as text inside a bordered table, and the id is
        // entity-escaped, as the "<i>" row checks.
        QTest::newRow("html shows its id") << 12 << "id=html1"
                                           << "<TABLE BORDER=1 CELLSPACING=0 CELLPADDING=0 WIDTH=100% Height=100%><TR><TD height=25 align=center>html1</TD></TR></TD></TR></TABLE>";
        QTest::newRow("iframe id escaped") << 18 << "id=<i>"
                                           << "<TABLE BORDER=1 CELLSPACING=0 CELLPADDING=0 WIDTH=100% Height=100%><TR><TD height=25 align=center>&lt;i&gt;</TD></TR></TD></TR></TABLE>";
        // For kind 14 the formtype value chooses the control. A value attribute appears only when
        // formvalue is given, and it is quote-escaped. A textarea body is escaped so "</textarea>"
        // cannot close it early. An unknown type, 12 here, yields nothing.
        QTest::newRow("form area") << 14 << "formtype=1" << "<img src=\"file:///c/form.gif\">";
        QTest::newRow("reset button without value") << 14 << "formtype=2|buttontype=2" << "<input type=\"reset\">";
        QTest::newRow("submit button") << 14 << "formtype=2|buttontype=1|formvalue=Go \"now\"" << "<input type=\"submit\" value=\"Go &quot;now&quot;\">";
        QTest::newRow("password box") << 14 << "formtype=3|inputtype=1|maxlength=8" << "<input type=\"password\" maxlength=8 style=\"width:100%\">";
        QTest::newRow("text area") << 14 << "formtype=4|formvalue=a</textarea>" << "<textarea style=\"width:100%;height:100%\">a&lt;/textarea&gt;</textarea>";
        QTest::newRow("check box") << 14 << "formtype=5|checked=1" << "<input type=\"checkbox\" checked>";
        QTest::newRow("radio") << 14 << "formtype=6" << "<input type=\"radio\">";
        QTest::newRow("image button") << 14 << "formtype=7|previewfile=/w/p.gif" << img;
        QTest::newRow("hidden field") << 14 << "formtype=8" << "<img src=\"file:///c/hidden.gif\">";
        QTest::newRow("drop-down") << 14 << "formtype=9"
                                   << "<table width=100% height=21 CELLSPACING=0 CELLPADDING=0 style=\"position:relative;top:1;\"><TR><TD align=right style=\""
                                      "border-left:2px solid gray;border-right:1px solid silver;border-top:2px solid gray;border-bottom:1px solid silver;\">"
                                      "<img src=\"file:///c/arrow.jpg\"></td></tr></table>";
        QTest::newRow("form, unknown type") << 14 << "formtype=12" << "";
        QTest::newRow("bookmark") << 16 << "" << "<img src=\"file:///c/mark.gif\">";
        // The label is only the file name after the last separator, including a backslash:
        // "C:\media\song.mp3" shows "song.mp3". embedtype 1 uses audio.gif, 0 an empty picture,
        // and any other value html.gif.
        QTest::newRow("audio") << 17 << "embedtype=1|src=C:\\media\\song.mp3"
                               << "<TABLE BORDER=1 CELLSPACING=0 CELLPADDING=0 WIDTH=100% Height=100%><TR><TD align=center valign=center><img src=\"file:///c/audio.gif\"> song.mp3</TD></TR></TABLE>";
        QTest::newRow("embed without player") << 17 << "embedtype=0|src=/m/a.mov"
                                              << "<TABLE BORDER=1 CELLSPACING=0 CELLPADDING=0 WIDTH=100% Height=100%><TR><TD align=center valign=center><img src=\"\"> a.mov</TD></TR></TABLE>";
        QTest::newRow("embed, other type") << 17 << "embedtype=9|src=/m/a.x"
                                           << "<TABLE BORDER=1 CELLSPACING=0 CELLPADDING=0 WIDTH=100% Height=100%><TR><TD align=center valign=center><img src=\"file:///c/html.gif\"> a.x</TD></TR></TABLE>";
        QTest::newRow("publish file") << 20 << ""
                                      << "<TABLE BORDER=1 CELLSPACING=0 CELLPADDING=0 WIDTH=100% Height=100%><TR><TD height=25 align=center valign=middle>Publish File</TD></TR></TD></TR></TABLE>";
        QTest::newRow("slide show") << 21 << "previewfile=/w/p.gif" << "<img width=100% height=100% border=0 src=\"file:///w/p.gif\">";
        // Kind 0, kind 1 and kind 40 all return empty markup.
        QTest::newRow("unknown") << 0 << "" << "";
        QTest::newRow("body") << 1 << "" << "";
        QTest::newRow("out of range") << 40 << "" << "";
    }
    void markup()
    {
        QFETCH(int, kind);
        QFETCH(QString, attrs);
        // The component is made with CreateDetached and filled only from this row's columns, so
        // nothing from an earlier row carries over into this one.
        auto e = TXMLWebComponent::CreateDetached();
        e->SetKind(kind);
        // Empty pieces are skipped, so an empty attrs column, as in the bookmark and publish rows,
        // sets nothing. A value can never hold a '|', because that character always splits the
        // pairs.
        for (const QString &pair : attrs.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
            const QString name = pair.section(QLatin1Char('='), 0, 0);
            // section(1) keeps everything after the first '=', so a value may itself contain '='
            // or markup, as "@html=<p>Hi</p>" does.
            const QString value = pair.section(QLatin1Char('='), 1);
            // "@html" is not a real attribute name: it routes the value to SetHtmlCode instead of
            // SetAttr.
            if (name == QLatin1String("@html"))
                e->SetHtmlCode(value);
            else
                e->SetAttr(name, value);
        }
        QTEST(EditingMarkup(*e, QStringLiteral("/c/")), "expected");
    }
};

QTEST_MAIN(TestMarkup)
#include "tst_markup.moc"
