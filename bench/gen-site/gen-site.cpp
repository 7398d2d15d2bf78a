// gen-site: writes a synthetic Quillmark project for the benchmarks.
//
//   gen-site --pages 500 --elements 40 [--seed 1] [--output classic|standards] OUT.wss
//
// Every page holds the given number of elements of mixed kinds with the attribute sets the
// editor gives them (text and tables with their cached HTML children, pictures, shapes,
// navigation bars, form fields, scripts ...). About one element in twenty is a script element
// that carries a 20 KB Base64 picture, as script elements do. The pictures the project refers
// to are written beside it into OUT-pictures/ (two folders holding files of the same names,
// some of equal and some of different sizes, so that saving with resources has to number
// them). Paths in the project are absolute, as in a project saved while editing. The site asks
// for Classic HTML unless --output says otherwise: the figures recorded so far are its.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

#include <pugixml.hpp>

#include <cstdio>

namespace {

// code is the value written to the element's type attribute, name feeds its id and file name, and
// weight is its share of the random mix.
struct Kind
{
    int code;
    const char *name;
    int weight;
};

// The element mix: mostly text and pictures, as real sites are.
const Kind kKinds[] = {
    {2, "text", 24},    {3, "image", 18},     {4, "shape", 8},    {5, "nav", 3},
    {6, "flash", 1},    {7, "marquee", 2},    {9, "hr", 3},       {10, "roundrect", 3},
    {11, "ellipse", 3}, {12, "html", 5},      {13, "rollimg", 3}, {14, "form", 8},
    {15, "table", 2},   {16, "bookmark", 2},  {17, "embed", 2},   {18, "iFrame", 2},
    {19, "art", 3},     {21, "slideshow", 2},
};
// Kept out of kKinds; pickKind returns it only by element position, never by weight.
const Kind kScript = {8, "js", 0};
// Indexed by formtype, which num(1, 9) draws, so slot 0 is never read.
const char *const kFormNames[]
    = {"",          "form",      "formbutton", "formtext",  "textarea", "formcheckbox",
       "formradio", "formimage", "formhidden", "formselect"};

// One seeded random stream drives every choice, so the same seed, page count and element count
// reproduce the same project. writePictures has to run before build, because picture() draws from
// the list it fills, and build fills m_pageIds before any element calls pageLink.
class Generator
{
public:
    Generator(quint32 seed, QString pictureRoot)
        : m_rand(seed)
        , m_pictureRoot(std::move(pictureRoot))
    {
    }

    bool writePictures();
    void build(pugi::xml_document &doc, int pages, int elements, const QString &path);

private:
    // Inclusive at both ends, because bounded excludes its upper limit: num(0, 2) gives 0, 1 or 2.
    int num(int lo, int hi) { return int(m_rand.bounded(lo, hi + 1)); }
    QString picture() { return m_pictures.at(num(0, int(m_pictures.size()) - 1)); }
    // A random 24-bit value as six hex digits, zero-padded, so 0xab12 becomes "#00ab12".
    QString colour()
    {
        return QStringLiteral("#%1").arg(m_rand.bounded(0x1000000), 6, 16, QLatin1Char('0'));
    }
    QString words(int count);
    QString base64(int bytes);
    QString pageLink()
    {
        return QStringLiteral("page://") + m_pageIds.at(num(0, int(m_pageIds.size()) - 1));
    }
    const Kind &pickKind(int index);
    void element(pugi::xml_node body, int index, int zorder, QHash<QString, int> &counters);
    void richText(pugi::xml_node c, const QString &html);
    // Incremented for each element, so every filename attribute differs.
    qint64 m_tick = 40718843;

    QRandomGenerator m_rand;
    QString m_pictureRoot;
    // Absolute paths, 16 once writePictures succeeds.
    QStringList m_pictures;
    QStringList m_pageIds;
};

// Strings go in as UTF-8; the overload below takes integers.
void set(pugi::xml_node node, const char *name, const QString &value)
{
    node.append_attribute(name).set_value(value.toUtf8().constData());
}

void set(pugi::xml_node node, const char *name, long long value)
{
    node.append_attribute(name).set_value(value);
}

// Writes 8 pictures into each of two folders. Odd numbers in set2 are 80 x 48 against 64 x 48 in
// set1, with the hue moved by 20: i = 3 gives hue 135 in set1 and 155 in set2. Numbers 0 to 5 are
// PNG, 6 and 7 JPEG. Stops at the first failure, leaving the paths added so far in m_pictures.
bool Generator::writePictures()
{
    // set1/pic3.png and set2/pic3.png: even numbers have equal sizes in both folders, odd
    // numbers differ.
    for (int folder = 1; folder <= 2; ++folder) {
        const QString dir = QStringLiteral("%1/set%2").arg(m_pictureRoot).arg(folder);
        if (!QDir().mkpath(dir))
            return false;
        for (int i = 0; i < 8; ++i) {
            const bool differs = i % 2 == 1 && folder == 2;
            QImage image(differs ? 80 : 64, 48, QImage::Format_RGB32);
            image.fill(QColor::fromHsv((i * 45 + (differs ? 20 : 0)) % 360, 120, 230));
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setBrush(QColor::fromHsv((i * 45 + 180) % 360, 200, 200));
            painter.setPen(Qt::NoPen);
            painter.drawEllipse(QRectF(8 + i * 3, 8, 28, 28));
            painter.end();
            const QString file
                = QStringLiteral("%1/pic%2.%3").arg(dir).arg(i).arg(i < 6 ? "png" : "jpg");
            if (!image.save(file))
                return false;
            m_pictures << QFileInfo(file).absoluteFilePath();
        }
    }
    return true;
}

QString Generator::words(int count)
{
    // The list includes words with non-ASCII letters, so titles and texts carry characters outside
    // Latin-1's ASCII range through UTF-8.
    static const char *const kWords[]
        = {"garden", "summer", "photos", "our",     "family", "news",  "welcome", "contact", "the",
           "and",    "with",   "club",   "recipes", "travel", "music", "über",    "café"};
    QString text;
    for (int i = 0; i < count; ++i) {
        if (i)
            text += QLatin1Char(' ');
        text += QString::fromUtf8(kWords[num(0, int(std::size(kWords)) - 1)]);
    }
    return text;
}

// MIME Base64 in lines of 76 characters, as pictures are packed into a project.
QString Generator::base64(int bytes)
{
    // Each byte is one draw from m_rand, so the size asked for shifts every random choice made
    // afterwards.
    QByteArray data(bytes, Qt::Uninitialized);
    for (char &c : data)
        c = char(m_rand.bounded(256));
    const QByteArray encoded = data.toBase64();
    QString text;
    // Room for the text plus two characters per 76-character line (size / 38), plus 2 for a
    // shorter last line.
    text.reserve(encoded.size() + encoded.size() / 38 + 2);
    // Every line, the last included, ends in CRLF. For 15 KB: 15360 bytes give 20480 characters,
    // which make 270 lines (269 full, one of 36), for 21020 characters in all.
    for (qsizetype i = 0; i < encoded.size(); i += 76) {
        text += QString::fromLatin1(encoded.mid(i, 76));
        text += QLatin1String("\r\n");
    }
    return text;
}

const Kind &Generator::pickKind(int index)
{
    // The index counts across pages (page * elements + position), so with 40 elements page 0 has
    // scripts at 7 and 27 and page 1 at indices 47 and 67, its positions 7 and 27.
    if (index % 20 == 7)
        return kScript;
    // The weights add up to 94, so r runs from 0 to 93; r = 30 passes text (24), leaving 6, which
    // is below image's 18, so image is chosen.
    int total = 0;
    for (const Kind &k : kKinds)
        total += k.weight;
    int r = num(0, total - 1);
    for (const Kind &k : kKinds) {
        if (r < k.weight)
            return k;
        r -= k.weight;
    }
    // Not reached, since r is always below the total.
    return kKinds[0];
}

void Generator::richText(pugi::xml_node c, const QString &html)
{
    const QString pic = picture();
    const QString url = QString(pic).replace(QLatin1Char('\\'), QLatin1Char('/')).mid(1);
    set(c, "newcode", 1);
    set(c, "newhtml", 1);
    set(c, "newexhtml", 1);
    set(c, "imgcount", 1);
    set(c, "imgsource0", pic);
    set(c, "imgsrc0", QFileInfo(pic).fileName());
    set(c, "dlcount", 0);
    set(c, "backup", 0);
    // rvf holds 600 to 1500 random bytes as Base64 lines.
    c.append_child("rvf").text().set(base64(num(600, 1500)).toUtf8().constData());
    c.append_child("htmlcode")
        .text()
        .set((QStringLiteral("<FONT style=\"font-size:13px\" color=\"#000000\" face=\"Arial\">")
              + html + QStringLiteral("<div><img src=\"file:///") + url
              + QStringLiteral("\"></div></FONT>"))
                 .toUtf8()
                 .constData());
    c.append_child("exportcode")
        .text()
        .set((QStringLiteral("<div class=\"qrxd\">\r\n") + html
              + QStringLiteral("<div><img src=\"images:///") + url
              + QStringLiteral("\"></div>\r\n</div>\r\n"))
                 .toUtf8()
                 .constData());
}

void Generator::element(pugi::xml_node body, int index, int zorder, QHash<QString, int> &counters)
{
    const Kind &kind = pickKind(index);
    pugi::xml_node c = body.append_child("Component");
    // Drawn before the prefix, since a form element's id uses its form kind name, such as
    // formtext3.
    int formtype = kind.code == 14 ? num(1, 9) : 0;
    const QString prefix = QString::fromLatin1(formtype ? kFormNames[formtype] : kind.name);
    // build gives each page its own counters, so ids restart on every page: text1, text2, and so
    // on.
    const QString id = prefix + QString::number(++counters[prefix]);
    set(c, "id", id);
    set(c, "type", kind.code);
    set(c, "left", num(0, 760));
    set(c, "top", num(0, 1400));
    set(c, "width", num(20, 400));
    set(c, "height", num(16, 300));
    set(c, "zorder", zorder);
    set(c, "lock", "0");
    set(c, "group", "0");
    set(c, "groupname", "");
    set(c, "filename", QString::fromLatin1(kind.name) + QString::number(m_tick++));
    set(c, "changefilename", "0");
    set(c, "codebefore", "");
    set(c, "codeafter", "");
    // One linkable element in three, where num(0, 2) is 0, gets a link to a random page.
    const bool linkable = QList<int> {2, 3, 4, 7, 9, 10, 11, 13, 19}.contains(kind.code);
    if (linkable && num(0, 2) == 0) {
        set(c, "linkurl", pageLink());
        set(c, "linktitle", words(2));
        set(c, "linktype", num(0, 1) ? "_blank" : "");
        set(c, "linkstyle", num(0, 1) ? "nav" : "");
    }
    // 8 to 40 random words; text and table elements get the paragraph twice.
    const QString para = QStringLiteral("<div>") + words(num(8, 40)) + QStringLiteral("</div>\r\n");
    switch (kind.code) {
    case 2:
    case 15:
        richText(c, para + para);
        set(c, "savetopic", "0");
        set(c, "bgcolor", num(0, 3) ? QString() : colour());
        set(c, "borderstyle", num(0, 2));
        set(c, "bordercolor", colour());
        set(c, "borderwidth", num(0, 3));
        if (kind.code == 15)
            set(c, "editorbgcolor", "536870911");
        break;
    case 3:
    case 13: {
        const QString pic = picture();
        set(c, "src", pic);
        set(c, "previewfile", pic);
        set(c, "alt", words(3));
        if (kind.code == 3) {
            set(c, "thumbnail", "0");
            set(c, "originwidth", 64);
            set(c, "originheight", 48);
            set(c, "borderstyle", 0);
            set(c, "bordercolor", "#000000");
            set(c, "borderwidth", 1);
        } else {
            const QString over = picture();
            set(c, "preloadimg", over);
            set(c, "preloadpreviewfile", over);
            set(c, "mouseoversound", "");
            set(c, "rollstyle", 1);
        }
        break;
    }
    case 4:
    case 10:
    case 11: {
        // -1 to 18; only -1 sets a fill picture. Shape codes map to shapetype 0 for shape, 1 for
        // roundrect (10 - 9) and 2 for ellipse (11 - 9).
        const int fill = num(-1, 18);
        set(c, "shapetype", kind.code == 4 ? 0 : kind.code - 9);
        set(c, "fillstyle", fill);
        set(c, "fillmode", num(0, 1));
        set(c, "fillimage", fill < 0 ? picture() : QString());
        set(c, "fromcolor", colour());
        set(c, "tocolor", colour());
        set(c, "radius", 20);
        set(c, "spborder", num(0, 1));
        set(c, "bordercolor", colour());
        set(c, "borderwidth", 1);
        set(c, "previewfile", "");
        break;
    }
    case 5: {
        // 3 to 6 items, each with numbered attributes navtext0, navurl0 and so on.
        const int count = num(3, 6);
        set(c, "navstyle", num(0, 1));
        set(c, "navcount", count);
        set(c, "navwidth", 120);
        set(c, "navheight", 28);
        set(c, "navspace", 5);
        set(c, "hormargin", 0);
        set(c, "vermargin", 0);
        set(c, "fontname", "Liberation Sans");
        set(c, "fontsize", 10);
        set(c, "fontstyle", 1);
        set(c, "fontcolor", 8421504);
        set(c, "activecolor", 255);
        set(c, "normalimage", picture());
        set(c, "mouseoverimage", picture());
        set(c, "mouseoversound", "");
        set(c, "preview", "");
        for (int i = 0; i < count; ++i) {
            const QByteArray n = QByteArray::number(i);
            set(c, ("navtext" + n).constData(), words(1));
            set(c, ("navurl" + n).constData(), pageLink());
            set(c, ("navtarget" + n).constData(), "");
            set(c, ("navstate" + n).constData(), 0);
        }
        break;
    }
    case 6:
    // The element index puts a different media file name on each element.
    case 17:
        set(c, "src",
            QStringLiteral("/home/user/media/clip%1.%2")
                .arg(index)
                .arg(kind.code == 6 ? "swf" : "mp3"));
        set(c, "previewfile", "");
        set(c, "loop", "1");
        set(c, kind.code == 6 ? "autoplay" : "autostart", "1");
        if (kind.code == 17)
            set(c, "embedtype", 1);
        break;
    case 7:
        richText(c, para);
        set(c, "behavior", "scroll");
        set(c, "direction", "left");
        set(c, "scrollamount", "6");
        set(c, "scrolldelay", "85");
        set(c, "loop", "-1");
        set(c, "bgcolor", colour());
        break;
    // The 15 KB of random bytes become 21020 characters of Base64 text in previewdata.
    case 8:
        set(c, "jspaser", 2);
        set(c, "script",
            QStringLiteral("<script type=\"text/javascript\">\r\nvar qm = \"%1\";\r\n</script>")
                .arg(words(10)));
        set(c, "script2", "");
        set(c, "paramname", "picture");
        set(c, "paramdata", "");
        set(c, "previewdata", base64(15 * 1024)); // 20 KB of text
        set(c, "previewfile", "");
        set(c, "jspreview", "");
        set(c, "jsimagesrc", picture());
        set(c, "usediv", 1);
        set(c, "notlimitsize", 0);
        break;
    case 9:
        set(c, "hrsize", 2);
        set(c, "hrcolor", colour());
        set(c, "noshade", "true");
        set(c, "usimage", 0);
        break;
    case 12:
        set(c, "script",
            QStringLiteral("<table border=1><tr><td>%1</td></tr></table>").arg(words(12)));
        set(c, "notlimitsize", 0);
        break;
    case 14:
        set(c, "formtype", formtype);
        set(c, "formname", id);
        set(c, "parentform", "form1");
        set(c, "formvalue", words(2));
        set(c, "maxlength", 40);
        // Only form (1), formimage (7) and formselect (9) get attributes of their own.
        if (formtype == 1) {
            set(c, "method", "post");
            set(c, "action", "mailto:club@example.org");
            set(c, "enctype", "text/plain");
        } else if (formtype == 7) {
            const QString pic = picture();
            set(c, "src", pic);
            set(c, "previewfile", pic);
        } else if (formtype == 9) {
            set(c, "options", words(4));
            set(c, "selsize", 1);
        }
        break;
    case 16:
        set(c, "bookname", id);
        break;
    case 18:
        set(c, "frametype", 0);
        set(c, "src", "http://www.example.org/");
        set(c, "frameborder", 0);
        set(c, "scroll", "auto");
        break;
    case 19: {
        set(c, "text", words(2));
        set(c, "fontname", "Liberation Serif");
        set(c, "fontsize", 36);
        set(c, "fontstyle", 1);
        set(c, "fontcolor", colour());
        set(c, "textbgcolor", "");
        set(c, "previewfile", "");
        const char *effects[]
            = {"Alpha",      "Angle",         "Blur",          "Gradual", "HorzMirror",
               "VertMirror", "Noise",         "Outline",       "Shadow",  "ShadowAlpha",
               "ShadowBlur", "ShadowOffsetX", "ShadowOffsetY", "Spray",   "Texture"};
        // Each effect gets a value from 0 to 5.
        for (const char *e : effects)
            set(c, e, num(0, 5));
        set(c, "ShadowColor", colour());
        break;
    }
    case 21: {
        // Four pictures joined by commas; the four title words are single words, so turning spaces
        // into commas gives one title per picture.
        QStringList files;
        for (int i = 0; i < 4; ++i)
            files << picture();
        set(c, "files", files.join(QLatin1Char(',')));
        set(c, "links", ",,,");
        set(c, "titles", words(4).replace(QLatin1Char(' '), QLatin1Char(',')));
        set(c, "duration", 3);
        set(c, "showbutton", 1);
        set(c, "titlecolor", colour());
        set(c, "previewfile", "");
        break;
    }
    default:
        break;
    }
}

void Generator::build(pugi::xml_document &doc, int pages, int elements, const QString &path)
{
    // The css element holds two link styles, the plain one and "nav", each with four state
    // children; only hover is underlined.
    pugi::xml_node site = doc.append_child("site");
    set(site, "sitename", QFileInfo(path).completeBaseName());
    set(site, "FullPath", QFileInfo(path).absoluteFilePath());
    pugi::xml_node css = site.append_child("css");
    for (const char *name : {"", "nav"}) {
        pugi::xml_node a = css.append_child("a");
        set(a, "cssname", name);
        for (const char *state : {"link", "hover", "active", "visited"}) {
            pugi::xml_node s = a.append_child(state);
            set(s, "fontname", "Liberation Sans");
            set(s, "fontstyle", std::strcmp(state, "hover") == 0 ? "U" : "N");
            set(s, "fontsize", 12);
            set(s, "fontcolor", colour());
            set(s, "bgcolor", "");
        }
    }
    // All page ids exist before any page is filled, so a link on any page can point to any page:
    // p40000000, p40000017, and so on.
    for (int p = 0; p < pages; ++p)
        m_pageIds << QStringLiteral("p%1").arg(40000000 + p * 17);
    for (int p = 0; p < pages; ++p) {
        pugi::xml_node page = site.append_child("page");
        set(page, "id", m_pageIds.at(p));
        set(page, "name", p == 0 ? QStringLiteral("index") : QStringLiteral("page%1").arg(p + 1));
        set(page, "ext", "");
        // Display order differs from document order, as after moving pages around.
        set(page, "pageindex", pages % 7 == 0 ? p : (p * 7) % pages);
        pugi::xml_node body = page.append_child("body");
        set(body, "title", words(3));
        set(body, "author", "Gen Site");
        set(body, "keywords", words(5));
        set(body, "description", words(12));
        set(body, "charset", "0");
        set(body, "charsetcode", "ISO-8859-1");
        set(body, "textcolor", "#000000");
        set(body, "backgroundcolor", "#ffffff");
        set(body, "bgimage", p % 3 == 0 ? picture() : QString());
        set(body, "bgpreview", "");
        set(body, "bgfixed", "");
        set(body, "align", "1");
        for (int e = 0; e < 4; ++e) {
            set(body, ("effectstyle" + std::to_string(e)).c_str(), 0);
            set(body, ("effectduration" + std::to_string(e)).c_str(), 0);
        }
        QHash<QString, int> counters;
        // zorder is the position on the page; the index passed on counts across all pages.
        for (int e = 0; e < elements; ++e)
            element(body, p * elements + e, e, counters);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Writes a synthetic Quillmark project."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("pages"), QStringLiteral("Number of pages."),
                      QStringLiteral("n"), QStringLiteral("500")});
    parser.addOption({QStringLiteral("elements"), QStringLiteral("Elements per page."),
                      QStringLiteral("n"), QStringLiteral("40")});
    parser.addOption({QStringLiteral("seed"), QStringLiteral("Random seed."), QStringLiteral("n"),
                      QStringLiteral("1")});
    parser.addOption({QStringLiteral("output"),
                      QStringLiteral("The page output the site asks for: classic or standards."),
                      QStringLiteral("name"), QStringLiteral("classic")});
    parser.addPositionalArgument(QStringLiteral("OUT.wss"),
                                 QStringLiteral("The project to write."));
    parser.process(app);
    // showHelp ends the program with exit code 64.
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(64);

    bool ok1 = false, ok2 = false;
    const int pages = parser.value(QStringLiteral("pages")).toInt(&ok1);
    const int elements = parser.value(QStringLiteral("elements")).toInt(&ok2);
    // At least one page is needed, so m_pageIds is never empty when pageLink draws from it; zero
    // elements gives empty pages.
    if (!ok1 || !ok2 || pages < 1 || elements < 0) {
        std::fputs("gen-site: --pages must be at least 1 and --elements at least 0\n", stderr);
        return 64;
    }
    const QString output = parser.value(QStringLiteral("output"));
    if (output != QLatin1String("classic") && output != QLatin1String("standards")) {
        std::fputs("gen-site: --output must be classic or standards\n", stderr);
        return 64;
    }
    // The pictures go next to the project: /tmp/big.wss gives /tmp/big-pictures.
    const QString out = QFileInfo(parser.positionalArguments().first()).absoluteFilePath();
    const QString pictureRoot = QFileInfo(out).absolutePath() + QLatin1Char('/')
        + QFileInfo(out).completeBaseName() + QStringLiteral("-pictures");

    // toUInt returns 0 for a seed that is not a number.
    Generator generator(parser.value(QStringLiteral("seed")).toUInt(), pictureRoot);
    if (!generator.writePictures()) {
        std::fprintf(stderr, "gen-site: cannot write pictures into %s\n", qPrintable(pictureRoot));
        return 3;
    }
    pugi::xml_document doc;
    generator.build(doc, pages, elements, out);
    // Added to the site element after build, behind its sitename and FullPath attributes.
    doc.document_element().append_attribute("output").set_value(output.toUtf8().constData());
    // Raw format without a declaration writes the whole project without indentation or line
    // breaks.
    if (!doc.save_file(out.toLocal8Bit().constData(), "",
                       pugi::format_raw | pugi::format_no_declaration)) {
        std::fprintf(stderr, "gen-site: cannot write %s\n", qPrintable(out));
        return 3;
    }
    // The size reported is that of the file just written.
    std::printf("%s: %d pages x %d elements, %lld bytes\n", qPrintable(out), pages, elements,
                QFileInfo(out).size());
    return 0;
}
