/*
 * Builds the HTML shown inside each element's box on the editing surface. EditingMarkup switches
 * on the element's kind: text and table elements pass their own HTML through, and the other kinds
 * get a small fragment built here, such as preview images, absolutely placed navigation buttons, a
 * marquee, script previews, a rule, inert form controls or framed boxes. Values read from the
 * element reach the markup through EscapeHtml, either directly or through Quoted, Src or Bare, and
 * file paths go through LocalFileUrl first. Icons are taken from the component folder the caller
 * passes in. Kinds and modes the switches do not handle give an empty string.
 */
#include "EditingMarkup.h"

#include "dwNumberedAttrs.h"
#include "dwWebComponent.h"

#include <QRegularExpression>
#include <QUrl>

// Replaces the five characters that can end text or an attribute value with entities and copies
// every other character unchanged, so a<b"c becomes a&lt;b&quot;c.
QString EscapeHtml(const QString &text)
{
    QString out;
    // The reserved size is only a lower bound; each entity adds characters.
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            out += QLatin1String("&quot;");
            break;
        case '\'':
            out += QLatin1String("&#39;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString LocalFileUrl(const QString &path)
{
    if (path.isEmpty())
        return {};
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (p.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        return p;
    return QUrl::fromLocalFile(p).toString(QUrl::FullyEncoded);
}

// The bound of 8 matches the table's eight names. For example, 6 gives "window-inset", while -1 or
// 8 gives "none".
QString BorderStyleName(int borderStyle)
{
    static const char *const names[]
        = {"none", "solid", "double", "groove", "ridge", "inset", "window-inset", "outset"};
    return borderStyle >= 0 && borderStyle < 8 ? QString::fromLatin1(names[borderStyle])
                                               : QStringLiteral("none");
}

// Both texts are escaped. The dashed grey table fills the element's box and centres the kind name
// above the reason.
QString PlaceholderMarkup(const QString &kindName, const QString &reason)
{
    return QStringLiteral("<TABLE BORDER=0 CELLSPACING=0 CELLPADDING=0 WIDTH=100% Height=100% "
                          "style=\"border:1px dashed #808080;color:#808080;font:11px sans-serif\">"
                          "<TR><TD align=center valign=middle>%1<br>%2</TD></TR></TABLE>")
        .arg(EscapeHtml(kindName), EscapeHtml(reason));
}

namespace {

// Escaping covers the double quote, so the value cannot close the attribute it is written into.
QString Quoted(const QString &value)
{
    return QLatin1Char('"') + EscapeHtml(value) + QLatin1Char('"');
}

QString Src(const QString &path)
{
    return Quoted(LocalFileUrl(path));
}

// Values the markup writes without quotes stay so while they are plain tokens.
QString Bare(const QString &value)
{
    // Only letters, digits and # % . + - count as plain, so "100%" or "#ff0000" stay bare, while
    // "a b" or anything with a quote is quoted. The empty string also matches and is written as
    // nothing.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9#%.+-]*$"));
    return plain.match(value).hasMatch() ? value : Quoted(value);
}

// The folder and the file name are joined directly, so the folder has to end with a separator.
QString Icon(const QString &folder, const char *file)
{
    return Src(folder + QLatin1String(file));
}

QString FileNamePart(const QString &src)
{
    // Takes the last of '/', '\\' and ':'. When none is present, every lastIndexOf gives -1 and
    // mid(0) returns the whole string, so "C:\media\song.mp3" gives "song.mp3" and "song.mp3"
    // stays as it is.
    const qsizetype cut
        = std::max({src.lastIndexOf(QLatin1Char('/')), src.lastIndexOf(QLatin1Char('\\')),
                    src.lastIndexOf(QLatin1Char(':'))});
    return src.mid(cut + 1);
}

// The opening of the framed boxes; each caller appends its row and closing tags.
const QString kFramedBox
    = QStringLiteral("<TABLE BORDER=1 CELLSPACING=0 CELLPADDING=0 WIDTH=100% Height=100%>");

// A positive fillstyle shows the preview at its own size. A negative fillstyle stretches the
// preview when fillmode is 1 and otherwise tiles it as a cell background. A fillstyle of 0 gives
// no markup.
QString ShapeMarkup(const TXMLWebComponent &e)
{
    const int fill = e.GetInt("fillstyle");
    const QString preview = e.GetAttr("previewfile");
    if (fill > 0)
        return QStringLiteral("<img src=%1>").arg(Src(preview));
    if (fill < 0 && e.GetInt("fillmode") == 1)
        return QStringLiteral("<img width=100% height=100% src=%1>").arg(Src(preview));
    if (fill < 0)
        return QStringLiteral("<TABLE BORDER=0 CELLSPACING=0 CELLPADDING=0 WIDTH=100% Height=100%>"
                              "<TR><TD background=%1>&nbsp;</TD></TR></TABLE>")
            .arg(Src(preview));
    return {};
}

QString NavMarkup(const TXMLWebComponent &e)
{
    // The number of buttons comes from the numbered attributes counted under "navcount".
    const int count = TNumberedAttrs(e, "navcount", {}).Count();
    // navstyle 0 lays the buttons out in a row; any other value stacks them.
    const bool across = e.GetInt("navstyle") == 0;
    const QString preview = e.GetAttr("preview");
    const int stepAcross = e.GetInt("navwidth") + e.GetInt("navspace");
    const int stepDown = e.GetInt("navheight") + e.GetInt("navspace");
    QString out;
    // Each button is its own positioned image named preview + index + "i.gif". For example, with a
    // row, navwidth 80 and navspace 5, button 2 is "nav2i.gif" at left 170 and top 0.
    for (int i = 0; i < count; ++i) {
        const int left = across ? stepAcross * i : 0;
        const int top = across ? 0 : stepDown * i;
        out += QStringLiteral("<div style=\"position:absolute; left:%1px; top:%2px;\">"
                              "<img border=\"0\" src=%3></div>")
                   .arg(left)
                   .arg(top)
                   .arg(Src(preview + QString::number(i) + QLatin1String("i.gif")));
    }
    return out;
}

QString MarqueeMarkup(const TXMLWebComponent &e)
{
    QString out = QStringLiteral("<marquee");
    // Only attributes with a value are written, for example " behavior=alternate", and each value
    // goes through Bare.
    for (const char *name : {"behavior", "direction", "scrollamount", "scrolldelay", "loop"}) {
        const QString v = e.GetAttr(name);
        if (!v.isEmpty())
            out += QLatin1Char(' ') + QLatin1String(name) + QLatin1Char('=') + Bare(v);
    }
    // The element's own HTML becomes the marquee content without escaping, as it does for text
    // elements.
    return out + QStringLiteral(" width=100% height=100%>") + e.HtmlCode()
        + QStringLiteral("</marquee>");
}

QString ScriptMarkup(const TXMLWebComponent &e)
{
    // jspaser 4 stretches the jspreview image over the box. Any value other than 4 or 5 shows
    // previewfile at its own size. Only 5 goes on to list the files.
    const int parser = e.GetInt("jspaser");
    if (parser == 4)
        return QStringLiteral("<img width=100% height=100% src=%1>")
            .arg(Src(e.GetAttr("jspreview")));
    if (parser != 5)
        return QStringLiteral("<img src=%1>").arg(Src(e.GetAttr("previewfile")));
    // The list is split on commas with empty parts skipped, and each name is trimmed, so "a.gif,
    // b.gif" gives two images.
    const QStringList files = e.GetAttr("files").split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (files.isEmpty())
        return {};
    // A direction above 1 sets the images side by side, 5 pixels apart. A direction of 0 or 1
    // stacks them with a line break after each.
    const bool across = e.GetInt("direction") > 1;
    QString out
        = QStringLiteral("<table BORDER=0 CELLSPACING=0 CELLPADDING=0 WIDTH=100% Height=100%>"
                         "<TR><TD valign=\"middle\" align=\"center\">");
    for (const QString &f : files) {
        out += QStringLiteral("<img border=\"0\" src=%1").arg(Src(f.trimmed()));
        out += across ? QStringLiteral(" hspace=\"5\">") : QStringLiteral(" vspace=\"5\"><br>\n");
    }
    return out + QStringLiteral("</td></tr></table>");
}

QString LineMarkup(const TXMLWebComponent &e)
{
    // usimage 1 shows the preview image instead of building a rule.
    if (e.GetInt("usimage") == 1)
        return QStringLiteral("<img src=%1>").arg(Src(e.GetAttr("previewfile")));
    QString out = QStringLiteral("<hr size=") + Bare(e.GetAttr("hrsize"));
    const QString noshade = e.GetAttr("noshade");
    // NOSHADE is left out when its value is empty or exactly "false"; any other value, such as
    // "true", is written.
    if (!noshade.isEmpty() && noshade != QLatin1String("false"))
        out += QStringLiteral(" NOSHADE=") + Bare(noshade);
    const QString colour = e.GetAttr("hrcolor");
    if (!colour.isEmpty())
        out += QStringLiteral(" color=") + Bare(colour);
    return out + QLatin1Char('>');
}

// formtype picks the control. The controls carry no name or form, so they only look like the
// published ones. The value attribute is added only when formvalue is not empty.
QString FormMarkup(const TXMLWebComponent &e, const QString &icons)
{
    const QString value = e.GetAttr("formvalue");
    const QString valuePart
        = value.isEmpty() ? QString() : QStringLiteral(" value=") + Quoted(value);
    switch (e.GetInt("formtype")) {
    case 1:
        return QStringLiteral("<img src=%1>").arg(Icon(icons, "form.gif"));
    case 2: {
        static const char *const types[] = {"button", "submit", "reset"};
        const int t = e.GetInt("buttontype");
        // A buttontype outside 0 to 2 falls back to "button", as an inputtype outside 0 to 2 falls
        // back to "text".
        const QString type = QString::fromLatin1(t >= 0 && t < 3 ? types[t] : types[0]);
        return QStringLiteral("<input type=%1%2>").arg(Quoted(type), valuePart);
    }
    case 3: {
        static const char *const types[] = {"text", "password", "file"};
        const int t = e.GetInt("inputtype");
        const QString type = QString::fromLatin1(t >= 0 && t < 3 ? types[t] : types[0]);
        const int maxLength = e.GetInt("maxlength");
        // A maxlength of 0 leaves the attribute out.
        const QString maxPart
            = maxLength ? QStringLiteral(" maxlength=%1").arg(maxLength) : QString();
        return QStringLiteral("<input type=%1%2%3 style=\"width:100%\">")
            .arg(Quoted(type), valuePart, maxPart);
    }
    case 4:
        // The value is escaped, so a value containing "</textarea>" cannot end the element early.
        return QStringLiteral("<textarea style=\"width:100%;height:100%\">%1</textarea>")
            .arg(EscapeHtml(value));
    case 5:
        return QStringLiteral("<input type=\"checkbox\"%1>")
            .arg(e.GetInt("checked") > 0 ? QStringLiteral(" checked") : QString());
    case 6:
        return QStringLiteral("<input type=\"radio\"%1>")
            .arg(e.GetInt("radiostate") > 0 ? QStringLiteral(" checked") : QString());
    case 7:
        return QStringLiteral("<img width=100% height=100% src=%1>")
            .arg(Src(e.GetAttr("previewfile")));
    case 8:
        return QStringLiteral("<img src=%1>").arg(Icon(icons, "hidden.gif"));
    case 9:
        return QStringLiteral("<table width=100% height=21 CELLSPACING=0 CELLPADDING=0 "
                              "style=\"position:relative;top:1;\"><TR><TD align=right style=\""
                              "border-left:2px solid gray;border-right:1px solid silver;"
                              "border-top:2px solid gray;border-bottom:1px solid silver;\">"
                              "<img src=%1></td></tr></table>")
            .arg(Icon(icons, "arrow.jpg"));
    default:
        return {};
    }
}

QString EmbedMarkup(const TXMLWebComponent &e, const QString &icons)
{
    static const char *const files[]
        = {nullptr, "audio.gif", "mplayer.gif", "real.gif", "qtime.gif"};
    const int t = e.GetInt("embedtype");
    // embedtype 0 writes an empty quoted src. Values 1 to 4 pick their icon from the table, for
    // example 2 gives mplayer.gif, and any other value uses html.gif.
    const QString icon
        = t == 0 ? QStringLiteral("\"\"") : Icon(icons, t > 0 && t < 5 ? files[t] : "html.gif");
    return kFramedBox
        + QStringLiteral("<TR><TD align=center valign=center><img src=%1> %2</TD></TR></TABLE>")
              .arg(icon, EscapeHtml(FileNamePart(e.GetAttr("src"))));
}

} // namespace

// Text and table kinds return their HTML as it is. Every other kind listed here builds its markup
// from attributes, and kinds not listed return an empty string.
QString EditingMarkup(const TXMLWebComponent &e, const QString &componentFolder)
{
    switch (e.Kind()) {
    case ctText:
    case ctTable:
        return e.HtmlCode();
    case ctImage:
    case ctFlash:
    case ctRollImg:
        return QStringLiteral("<img width=100% height=100% src=%1>")
            .arg(Src(e.GetAttr("previewfile")));
    case ctShape:
        return ShapeMarkup(e);
    case ctNav:
        return NavMarkup(e);
    case ctMarquee:
        return MarqueeMarkup(e);
    case ctJs:
        return ScriptMarkup(e);
    case ctHr:
        return LineMarkup(e);
    case ctRoundRect:
    case ctEllipse:
    case ctArt:
        return QStringLiteral("<img border=0 src=%1>").arg(Src(e.GetAttr("previewfile")));
    case ctHtml:
    case ctIFrame:
        // HTML and inline-frame boxes show only the element's escaped id.
        return kFramedBox
            + QStringLiteral("<TR><TD height=25 align=center>%1</TD></TR></TD></TR></TABLE>")
                  .arg(EscapeHtml(e.Id()));
    case ctForm:
        return FormMarkup(e, componentFolder);
    case ctBookmark:
        return QStringLiteral("<img src=%1>").arg(Icon(componentFolder, "mark.gif"));
    case ctEmbed:
        return EmbedMarkup(e, componentFolder);
    case ctPublishFile:
        return kFramedBox
            + QStringLiteral("<TR><TD height=25 align=center valign=middle>Publish "
                             "File</TD></TR></TD></TR></TABLE>");
    case ctSlideShow:
        return QStringLiteral("<img width=100% height=100% border=0 src=%1>")
            .arg(Src(e.GetAttr("previewfile")));
    default:
        return {};
    }
}
