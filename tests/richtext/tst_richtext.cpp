// The rich text component on its own: fragments, stored format, style conversion, lists.
#include "cwRichPicture.h"
#include "cwRichText.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextList>

namespace {

const TRichHtmlCallbacks kPlainCallbacks {
    // Link data in these tests is "url|target|class|title".
    [](const QString &data) {
        // value(n) returns an empty string for a missing field, so data with fewer than four
        // fields, such as a bare "x", still yields a URL with no extra attributes.
        QStringList p = data.split(QLatin1Char('|'));
        // Quotes in every field become &quot; before joining, so a title such as Go "there" cannot
        // end the attribute early.
        for (QString &v : p)
            v.replace(QLatin1Char('"'), QLatin1String("&quot;"));
        QString href = p.value(0);
        // Only non-empty fields add an attribute. The order of title, target, then class matches
        // the HTML expected by the hyperlink row.
        if (!p.value(3).isEmpty())
            href += QStringLiteral("\" title=\"") + p.value(3);
        if (!p.value(1).isEmpty())
            href += QStringLiteral("\" target=\"") + p.value(1);
        if (!p.value(2).isEmpty())
            href += QStringLiteral("\" class=\"") + p.value(2);
        return href;
    },
    [](const QString &path) { return QStringLiteral("images:///") + path; }};

// Joins the fields in the order the callback reads them. Its signature also lets loadFromHtml use
// it as the encoder that rebuilds link data from parsed HTML.
QString encodeTestLink(const QString &url, const QString &target, const QString &cls,
                       const QString &title)
{
    return QStringList {url, target, cls, title}.join(QLatin1Char('|'));
}

// Selects [from, to) of the document.
QTextCursor sel(TRichText &t, int from, int to)
{
    // The anchor is at from and the position at to. With from == to, the cursor selects nothing
    // and only locates a block, which setAlignment and applyList use.
    QTextCursor c(t.document());
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    return c;
}

// Appends at the document's end. Each "\n" in insertText starts a new block, while U+2028 (case 4)
// stays inside its block as a line break.
void typeText(TRichText &t, const QString &text)
{
    QTextCursor c(t.document());
    c.movePosition(QTextCursor::End);
    c.insertText(text);
}

// Only checked is set; every other conversion argument keeps its default.
TConversionArgs on(bool checked)
{
    TConversionArgs a;
    a.checked = checked;
    return a;
}

// A text with every feature the stored format carries.
void buildRich(TRichText &t, const QString &picture)
{
    // Colours are stored with red in the low byte: 0x0000FF is written as #FF0000 in the bold/red
    // fragment.
    t.setDefaultTextColour(0x00112233);
    typeText(t, QStringLiteral("Plain bold red link\nCentered  two spaces\nitem one\nitem two"));
    // Offsets in the first block: "Plain " is 0–5, so [6,10) is "bold", [11,14) is "red" and
    // [15,19) is "link". The block separator sits at 19, so the second block starts at 20.
    QTextCursor c = sel(t, 6, 10);
    t.convertSelection(c, ConvBold, on(true));
    c = sel(t, 11, 14);
    TConversionArgs red;
    red.colour = 0x0000FF;
    t.convertSelection(c, ConvColour, red);
    c = sel(t, 15, 19);
    // The selection becomes a link first, then setLinkData attaches the encoded URL, target, class
    // and title to it.
    t.convertSelection(c, ConvSetHyperlink, {});
    t.setLinkData(c,
                  encodeTestLink(QStringLiteral("http://a.b/c d"), QStringLiteral("_blank"),
                                 QStringLiteral("nav"), QStringLiteral("Go \"there\"")));
    // Position 21 lies inside "Centered  two spaces" (20–39), so only that block is centred.
    // [20,28) is "Centered".
    c = sel(t, 21, 21);
    t.setAlignment(c, AlignCenterValue);
    TConversionArgs big;
    big.fontSize = 14;
    c = sel(t, 20, 28);
    t.convertSelection(c, ConvFontSize, big);
    // Block 2 ("item one") starts at 41. characterCount() counts the final paragraph separator, so
    // minus one is the end of the text and the numbered list, starting at 3, covers both items.
    const int itemStart = t.document()->findBlockByNumber(2).position();
    c = sel(t, itemStart, t.document()->characterCount() - 1);
    t.applyList(c, TListStyle::numberedLook(), false, 3, true);
    c = QTextCursor(t.document());
    c.movePosition(QTextCursor::End);
    // The picture goes after "item two", inside the list's last block, and carries link data of
    // its own.
    t.insertPicture(c, picture, encodeTestLink(QStringLiteral("page://p1"), {}, {}, {}));
    // Italic is applied last, so "Plain" takes a style derived after every other conversion has
    // run.
    QTextCursor sup = sel(t, 0, 5);
    t.convertSelection(sup, ConvItalic, on(true));
    t.setBackgroundColour(0x00EEDDCC);
}

} // namespace

class TestRichText : public QObject
{
    Q_OBJECT

private:
    // Temporary folder that holds the test picture. It is removed together with the test object.
    QTemporaryDir m_dir;
    QString m_picture;

private slots:
    // Writes a 12×8 green PNG once. buildRich inserts it, and storedFormatRoundTrip expects its
    // path back from picturePaths().
    void initTestCase()
    {
        QImage img(12, 8, QImage::Format_RGB32);
        img.fill(Qt::green);
        m_picture = m_dir.filePath(QStringLiteral("pic.png"));
        QVERIFY(img.save(m_picture));
    }

    void pixelSizes_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("pixels");
        // Each pair is points × 4/3 rounded to nearest: 10 → 13.33 → 13, 14 → 18.67 → 19, 11 →
        // 14.67 → 15.
        QTest::newRow("10") << 10 << 13;
        QTest::newRow("14") << 14 << 19;
        QTest::newRow("12") << 12 << 16;
        QTest::newRow("11") << 11 << 15;
    }
    void pixelSizes()
    {
        QFETCH(int, points);
        QFETCH(int, pixels);
        QCOMPARE(PointsToPixels(points), pixels);
    }

    void fragments_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("exportHtml");
        QTest::addColumn<QString>("editingHtml");
        // The wrapper names no colour: text in the base colour takes the page's.
        const QString e0 = QStringLiteral("<FONT style=\"font-size:13px\" face=\"Arial\">");
        QTest::newRow("base style only")
            << 0
            << QStringLiteral("<div class=\"qrxd\">\r\n<div>a &lt;b&gt; &amp; &nbsp;c</div>\r\n"
                              "<div align=center>second</div>\r\n</div>\r\n")
            << e0
                + QStringLiteral("<div>a &lt;b&gt; &amp; &nbsp;c</div>\r\n"
                                 "<div align=center>second</div>\r\n</FONT>");
        // The export form names 14pt through the ws14 class; the editing form writes the pixel
        // size inline instead, 19px.
        QTest::newRow("bold red 14pt Arial")
            << 1
            << QStringLiteral("<div class=\"qrxd\">\r\n<div>x <font class=\"ws14\" "
                              "color=\"#FF0000\"><B>bold</B></font></div>\r\n</div>\r\n")
            << e0
                + QStringLiteral("<div>x <font style=\"font-size:19px\" color=\"#FF0000\">"
                                 "<B>bold</B></font></div>\r\n</FONT>");
        QTest::newRow("hyperlink with title, target, class")
            << 2
            << QStringLiteral("<div class=\"qrxd\">\r\n<div><a href=\"http://x.y/\" title=\"T\" "
                              "target=\"_blank\" class=\"c1\">go</a></div>\r\n</div>\r\n")
            << e0
                + QStringLiteral("<div><a href=\"http://x.y/\" title=\"T\" target=\"_blank\" "
                                 "class=\"c1\">go</a></div>\r\n</FONT>");
        QTest::newRow("superscript, italic, face")
            << 3
            << QStringLiteral("<div class=\"qrxd\">\r\n<div>E=mc<sup>2</sup> <font "
                              "face=\"Courier New\"><I>it</I></font></div>\r\n</div>\r\n")
            << e0
                + QStringLiteral("<div>E=mc<sup>2</sup> <font face=\"Courier New\"><I>it</I>"
                                 "</font></div>\r\n</FONT>");
        QTest::newRow("line break and lists")
            << 4
            << QStringLiteral("<div class=\"qrxd\">\r\n<div>a<br>\r\nb</div>\r\n<ul>\r\n<li>p"
                              "</li>\r\n</ul>\r\n<ol start=5>\r\n<li>q</li>\r\n<li>r</li>\r\n"
                              "</ol>\r\n</div>\r\n")
            << QString();
        // A size outside the size list has no ws class in the page's style text.
        QTest::newRow("13 pt, not in the size list")
            << 5
            << QStringLiteral("<div class=\"qrxd\">\r\n<div><font style=\"font-size:13pt\">"
                              "odd</font></div>\r\n</div>\r\n")
            << e0
                + QStringLiteral("<div><font style=\"font-size:17px\">odd</font></div>\r\n"
                                 "</FONT>");
        // Quotes in a font name and in a picture path come out as &quot;, so neither can add an
        // attribute.
        QTest::newRow("quotes in a font name and a picture path")
            << 6
            << QStringLiteral("<div class=\"qrxd\">\r\n<div><font face=\"A&quot; onmouseover="
                              "&quot;x\">f</font><img src=\"images:///p&quot;q.gif\" "
                              "border=\"0\"></div>\r\n</div>\r\n")
            << QString();
    }
    void fragments()
    {
        QFETCH(int, kind);
        QFETCH(QString, exportHtml);
        QFETCH(QString, editingHtml);
        TRichText t;
        switch (kind) {
        case 0: {
            // "a <b> &  c" fills 0–9 and its separator is at 10, so position 12 lies in "second".
            // The second of the two spaces is exported as &nbsp;.
            typeText(t, QStringLiteral("a <b> &  c\nsecond"));
            QTextCursor c = sel(t, 12, 12);
            t.setAlignment(c, AlignCenterValue);
            break;
        }
        case 1: {
            typeText(t, QStringLiteral("x bold"));
            QTextCursor c = sel(t, 2, 6);
            // One argument set carries all three values; each conversion reads only the field it
            // needs.
            TConversionArgs a;
            a.checked = true;
            a.fontSize = 14;
            a.colour = 0x0000FF;
            t.convertSelection(c, ConvBold, a);
            t.convertSelection(c, ConvFontSize, a);
            t.convertSelection(c, ConvColour, a);
            break;
        }
        case 2: {
            typeText(t, QStringLiteral("go"));
            QTextCursor c = sel(t, 0, 2);
            t.convertSelection(c, ConvSetHyperlink, {});
            t.setLinkData(c,
                          encodeTestLink(QStringLiteral("http://x.y/"), QStringLiteral("_blank"),
                                         QStringLiteral("c1"), QStringLiteral("T")));
            break;
        }
        case 3: {
            typeText(t, QStringLiteral("E=mc2 it"));
            // "E=mc2 it": [4,5) is the digit 2 and [6,8) is "it".
            QTextCursor c = sel(t, 4, 5);
            // Superscript is made directly: base style 0 is copied with vshift 1, findOrAddText
            // returns a matching or new style number, and its char format is applied without
            // convertSelection.
            TTextStyle s = t.styles().text(0);
            s.vshift = 1;
            const int no = t.styles().findOrAddText(s);
            c.setCharFormat(t.styles().charFormat(no));
            c = sel(t, 6, 8);
            t.convertSelection(c, ConvItalic, on(true));
            TConversionArgs f;
            f.fontName = QStringLiteral("Courier New");
            t.convertSelection(c, ConvFontName, f);
            break;
        }
        case 4: {
            // Offsets: a=0, U+2028=1, b=2, p=4, q=6, r=8. Cursor 4 turns only "p" into a bullet
            // list; [6,9) numbers q and r from 5, giving <ol start=5>.
            typeText(t, QStringLiteral("a") + QChar(0x2028) + QStringLiteral("b\np\nq\nr"));
            QTextCursor c = sel(t, 4, 4);
            t.applyList(c, TListStyle::bulletLook(), false, 0, false);
            c = sel(t, 6, 9);
            t.applyList(c, TListStyle::numberedLook(), false, 5, true);
            break;
        }
        case 5: {
            typeText(t, QStringLiteral("odd"));
            QTextCursor c = sel(t, 0, 3);
            TConversionArgs a;
            a.fontSize = 13;
            t.convertSelection(c, ConvFontSize, a);
            break;
        }
        case 6: {
            typeText(t, QStringLiteral("f"));
            QTextCursor c = sel(t, 0, 1);
            TConversionArgs a;
            a.fontName = QStringLiteral("A\" onmouseover=\"x");
            t.convertSelection(c, ConvFontName, a);
            c = sel(t, 1, 1);
            t.insertPicture(c, QStringLiteral("p\"q.gif"));
            break;
        }
        }
        QCOMPARE(t.saveHtml(RichHtmlForm::Export, kPlainCallbacks), exportHtml);
        // Rows with an empty editingHtml skip the editing form.
        if (!editingHtml.isEmpty())
            QCOMPARE(t.saveHtml(RichHtmlForm::Editing, kPlainCallbacks), editingHtml);
    }

    void storedFormatRoundTrip()
    {
        TRichText a;
        buildRich(a, m_picture);
        // Save, Base64 and reload must reproduce identical bytes, both HTML forms, the background
        // colour, the plain text and the picture path.
        const QByteArray bytes = a.save();
        QVERIFY(TRichText::isStoredFormat(bytes));
        const QString b64 = a.saveBase64();
        // The Base64 text is split at CRLF, and every line must stay within 76 characters.
        for (const QString &line : b64.split(QStringLiteral("\r\n")))
            QVERIFY(line.size() <= 76);
        TRichText b;
        QVERIFY(b.loadBase64(b64));
        QCOMPARE(b.save(), bytes);
        QCOMPARE(b.saveHtml(RichHtmlForm::Export, kPlainCallbacks),
                 a.saveHtml(RichHtmlForm::Export, kPlainCallbacks));
        QCOMPARE(b.saveHtml(RichHtmlForm::Editing, kPlainCallbacks),
                 a.saveHtml(RichHtmlForm::Editing, kPlainCallbacks));
        QCOMPARE(b.backgroundColour(), 0x00EEDDCCu);
        QCOMPARE(b.document()->toPlainText(), a.document()->toPlainText());
        QCOMPARE(b.picturePaths(), QStringList {m_picture});
    }

    void brokenStoredFormat_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("foreign") << QByteArray("{\\rtf1 something else}");
        TRichText t;
        typeText(t, QStringLiteral("hello world"));
        const QByteArray good = t.save();
        // Dropping the last five bytes cuts the data short of what its header announces.
        QTest::newRow("truncated") << good.left(good.size() - 5);
        QByteArray huge = good;
        huge[10] = char(0x7f); // a text style count far beyond the data
        QTest::newRow("bad count") << huge;
    }
    void brokenStoredFormat()
    {
        QFETCH(QByteArray, data);
        TRichText t;
        typeText(t, QStringLiteral("old"));
        // A failed load still empties the text: the earlier "old" content does not survive.
        QVERIFY(!t.load(data));
        QVERIFY(t.isEmpty());
    }

    // A stored text from a received project asks for any size; loading keeps it in bounds.
    void storedSizesAreBounded_data()
    {
        QTest::addColumn<int>("pointSize");
        QTest::addColumn<int>("indent");
        QTest::addColumn<int>("expectedSize");
        QTest::addColumn<int>("expectedIndent");
        QTest::newRow("in bounds") << 12 << 40 << 12 << 40;
        // Loading clamps sizes: point sizes land in 1–400 and indents in 0–2000, so 2000000000
        // becomes 400 and 2000, and -5 and -100 become 1 and 0.
        QTest::newRow("huge") << 2000000000 << 2000000000 << 400 << 2000;
        QTest::newRow("negative") << -5 << -100 << 1 << 0;
    }
    void storedSizesAreBounded()
    {
        QFETCH(int, pointSize);
        QFETCH(int, indent);
        QFETCH(int, expectedSize);
        QFETCH(int, expectedIndent);
        TRichText a;
        typeText(a, QStringLiteral("big"));
        // The same point size goes into both the base text style and the list style's font size,
        // and both are checked against one expected value.
        a.styles().textStyles[0].size = pointSize;
        TListStyle list;
        list.fontSize = pointSize;
        list.firstIndent = list.markerIndent = list.leftIndent = indent;
        a.styles().listStyles << list;
        TRichText b;
        QVERIFY(b.load(a.save()));
        QCOMPARE(b.styles().textStyles[0].size, expectedSize);
        const TListStyle &read = b.styles().listStyles.last();
        QCOMPARE(read.fontSize, expectedSize);
        QCOMPARE(read.firstIndent, expectedIndent);
        QCOMPARE(read.markerIndent, expectedIndent);
        QCOMPARE(read.leftIndent, expectedIndent);
    }

    void htmlFallbackKeepsFormatting()
    {
        TRichText a;
        buildRich(a, m_picture);
        TRichHtmlCallbacks editing = kPlainCallbacks;
        editing.pictureLocation
            = [](const QString &p) { return QStringLiteral("file:///") + p.mid(1); };
        const QString html = a.saveHtml(RichHtmlForm::Editing, editing);
        TRichText b;
        // Rebuilding from the editing HTML and writing it again must give the same HTML, so that
        // form loses nothing it shows.
        b.loadFromHtml(html, encodeTestLink);
        QCOMPARE(b.saveHtml(RichHtmlForm::Editing, editing), html);
    }

    void boldTwiceMakesOneStyle()
    {
        TRichText t;
        typeText(t, QStringLiteral("one two"));
        const int before = int(t.styles().textStyles.size());
        QTextCursor c = sel(t, 0, 3);
        t.convertSelection(c, ConvBold, on(true));
        c = sel(t, 4, 7);
        t.convertSelection(c, ConvBold, on(true));
        // Bolding two separate words adds exactly one style, since the second conversion finds the
        // style the first one made.
        QCOMPARE(t.styles().textStyles.size(), before + 1);
        c = sel(t, 0, 7);
        t.convertSelection(c, ConvBold, on(false));
        // Unbolding everything returns the text to style 0 rather than leaving a style equal to
        // it.
        QCOMPARE(TRichText::styleNoOf(sel(t, 1, 1).charFormat()), 0);
    }

    void linkThenUnlinkRestoresStyle()
    {
        TRichText t;
        typeText(t, QStringLiteral("word"));
        QTextCursor c = sel(t, 0, 4);
        TConversionArgs a;
        a.checked = true;
        a.fontSize = 18;
        a.colour = 0x00008000;
        a.fontName = QStringLiteral("Times New Roman");
        t.convertSelection(c, ConvItalic, a);
        t.convertSelection(c, ConvFontSize, a);
        t.convertSelection(c, ConvColour, a);
        t.convertSelection(c, ConvFontName, a);
        // The style number is recorded before linking, so removing the link can be checked to
        // restore exactly that style.
        const int styled = TRichText::styleNoOf(sel(t, 2, 2).charFormat());
        t.convertSelection(c, ConvSetHyperlink, {});
        t.setLinkData(c, QStringLiteral("x"));
        const int linked = TRichText::styleNoOf(sel(t, 2, 2).charFormat());
        QVERIFY(t.styles().text(linked).hyperlink);
        // Underline off keeps a link underlined.
        t.convertSelection(c, ConvUnderline, on(false));
        QVERIFY(t.styles().text(TRichText::styleNoOf(sel(t, 2, 2).charFormat())).underline);
        // Removing the link must also clear its link data, not only restore the style.
        t.convertSelection(c, ConvRemoveHyperlink, {});
        QCOMPARE(TRichText::styleNoOf(sel(t, 2, 2).charFormat()), styled);
        QCOMPARE(TRichText::linkDataAt(sel(t, 2, 2)), QString());
    }

    void numberedLists_data()
    {
        QTest::addColumn<bool>("continueAdjacent");
        QTest::addColumn<int>("startAt");
        QTest::addColumn<QString>("expected");
        // Expected HTML after the wrappers and </li> are stripped, with each CRLF shown as "|". A
        // start of 1 writes a plain <ol> without a start attribute.
        QTest::newRow("continues the list before")
            << true << 0 << QStringLiteral("<ol>|<li>a|<li>b|<li>c|</ol>|");
        QTest::newRow("start from 5")
            << false << 5 << QStringLiteral("<ol>|<li>a|<li>b|</ol>|<ol start=5>|<li>c|</ol>|");
        QTest::newRow("start from 1, new list")
            << false << 1 << QStringLiteral("<ol>|<li>a|<li>b|</ol>|<ol>|<li>c|</ol>|");
    }
    void numberedLists()
    {
        QFETCH(bool, continueAdjacent);
        QFETCH(int, startAt);
        QFETCH(QString, expected);
        TRichText t;
        typeText(t, QStringLiteral("a\nb\nc"));
        // [0,3) covers "a" (0) and "b" (2); "c" at 4 is listed separately so the two applyList
        // calls can be compared.
        QTextCursor c = sel(t, 0, 3);
        t.applyList(c, TListStyle::numberedLook(), true, 0, false);
        c = sel(t, 4, 4);
        // The fifth argument is always the opposite of the third in these rows.
        t.applyList(c, TListStyle::numberedLook(), continueAdjacent, startAt, !continueAdjacent);
        QString html = t.saveHtml(RichHtmlForm::Export, kPlainCallbacks);
        // Removing the wrapper div, the closing div tags and </li> leaves only the list structure
        // to compare.
        html.remove(QStringLiteral("<div class=\"qrxd\">\r\n"));
        html.remove(QStringLiteral("</div>\r\n"));
        html.remove(QStringLiteral("</li>"));
        html.replace(QStringLiteral("\r\n"), QStringLiteral("|"));
        QCOMPARE(html, expected);
        // The stored format keeps the numbering.
        TRichText copy;
        QVERIFY(copy.load(t.save()));
        QCOMPARE(copy.saveHtml(RichHtmlForm::Export, kPlainCallbacks),
                 t.saveHtml(RichHtmlForm::Export, kPlainCallbacks));
    }

    // A paragraph moved from one list to another keeps one level of indent.
    void listChangeKeepsOneIndent()
    {
        TRichText t;
        typeText(t, QStringLiteral("a\nb"));
        // Both blocks start in one numbered list; cursor 2 then moves only "b" to a bullet list.
        QTextCursor c = sel(t, 0, 3);
        t.applyList(c, TListStyle::numberedLook(), false, 0, true);
        c = sel(t, 2, 2);
        t.applyList(c, TListStyle::bulletLook(), false, 0, true);
        const QTextBlock b = t.document()->lastBlock();
        QVERIFY(b.textList());
        QVERIFY(b.textList() != t.document()->firstBlock().textList());
        // The one level of indent belongs to the new list's format, while the block's own indent
        // stays 0, so the two are not added together.
        QCOMPARE(b.blockFormat().indent(), 0);
        QCOMPARE(b.textList()->format().indent(), 1);
    }

    void markerTexts_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("text");
        QTest::newRow("decimal") << int(ListDecimal) << 12 << QStringLiteral("12");
        // Letters continue past Z the way spreadsheet columns do: 26 is Z, 27 is AA and 28 is AB.
        QTest::newRow("letters past z") << int(ListUpperAlpha) << 28 << QStringLiteral("AB");
        QTest::newRow("small letter") << int(ListLowerAlpha) << 3 << QStringLiteral("c");
        QTest::newRow("roman") << int(ListUpperRoman) << 1994 << QStringLiteral("MCMXCIV");
        QTest::newRow("small roman") << int(ListLowerRoman) << 4 << QStringLiteral("iv");
        // 5000 is written in decimal digits instead of Roman numerals.
        QTest::newRow("roman out of range")
            << int(ListLowerRoman) << 5000 << QStringLiteral("5000");
    }
    void markerTexts()
    {
        QFETCH(int, kind);
        QFETCH(int, number);
        QFETCH(QString, text);
        QCOMPARE(ListMarkerText(kind, number), text);
    }

    // Qt 6.4 draws neither numbers from a start other than 1 nor picture bullets: the text as
    // a picture must show both in the marker column, and numbers from 1 still look as before.
    void listMarkersInPicture()
    {
        // Start 0 is used for the picture bullet. The image is cropped to its left 36 pixels,
        // short of the 40-pixel indent where the item text begins.
        auto render = [](int start, const QString &bulletPicture) {
            TRichText t;
            typeText(t, QStringLiteral("item"));
            QTextCursor c = sel(t, 0, 0);
            TListStyle look = TListStyle::numberedLook();
            if (!bulletPicture.isEmpty()) {
                look = TListStyle::bulletLook();
                look.kind = ListPicture;
                look.picture = bulletPicture;
            }
            t.applyList(c, look, false, start, true);
            // The marker column only (the item's text starts at the left indent of 40).
            return RenderRichTextImage(t, 200, 20, kRichNoColour, 0x00FFFFFF).copy(0, 0, 36, 20);
        };
        // An invalid colour means "any dark pixel" (lightness below 128); a valid one needs an
        // exact pixel match.
        auto inked = [](const QImage &img, QColor colour) {
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x) {
                    const QColor c = img.pixelColor(x, y);
                    if (colour.isValid() ? c == colour : c.lightness() < 128)
                        return true;
                }
            return false;
        };
        const QImage one = render(1, {});
        const QImage five = render(5, {});
        const QImage seven = render(7, {});
        QVERIFY(inked(one, {}));
        QVERIFY(inked(five, {}));
        // Renders from starts 1, 5 and 7 must all differ, so the drawn marker follows the start
        // number rather than always showing the same digit.
        QVERIFY(five != one);
        QVERIFY(five != seven);

        QTemporaryDir dir;
        QImage red(8, 8, QImage::Format_RGB32);
        red.fill(Qt::red);
        const QString path = dir.filePath(QStringLiteral("bullet.png"));
        QVERIFY(red.save(path));
        // Red pixels can come only from the 8×8 bullet picture, so finding one proves the picture
        // is drawn in the marker column.
        QVERIFY(inked(render(0, path), QColor(Qt::red)));
    }

    void textPicture()
    {
        TRichText t;
        typeText(t, QStringLiteral("Line one\nLine two\nLine three\nLine four"));
        const std::uint32_t white = 0x00FFFFFF;
        // The picture is exactly the requested size even though four lines cannot fit in 20
        // pixels. With kRichNoColour, the corner takes the fifth argument's white.
        const QImage img = RenderRichTextImage(t, 120, 20, kRichNoColour, white);
        QCOMPARE(img.size(), QSize(120, 20));
        QCOMPARE(img.pixelColor(119, 19), QColor(Qt::white));
        bool dark = false;
        // A dark pixel in the top-left 60×16 area shows the first line was drawn there.
        for (int x = 0; x < 60 && !dark; ++x)
            for (int y = 0; y < 16 && !dark; ++y)
                dark = img.pixelColor(x, y).lightness() < 100;
        QVERIFY(dark);
        // Given as the fourth argument, 0x000000FF fills the picture red (low byte red) instead of
        // the white fifth argument.
        const QImage filled = RenderRichTextImage(t, 50, 200, 0x000000FF, white);
        QCOMPARE(filled.pixelColor(49, 199), QColor(Qt::red));
    }
};

int main(int argc, char **argv)
{
    // A GUI application object is created before any test slot runs; the image and picture tests
    // draw text into images.
    QGuiApplication app(argc, argv);
    TestRichText test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_richtext.moc"
