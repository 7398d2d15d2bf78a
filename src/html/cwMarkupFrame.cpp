// Writers of the inline frame (18) with its scrolling picture variant, and of the slide show (21)
// with its picture list file. Both fill templates of the component folder.

#include "cwMarkupKinds.h"
#include "cwMarkupShared.h"
#include "cwPublishRun.h"
#include "dwWebComponent.h"
#include "gwCommonFunc.h"
#include "gwErrors.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <utility>

namespace {

// The frame's source depends on frametype. Type 1 is a file resolved by MainSource from src; any
// other type treats src as a page id and writes that page's file name. Width and height are passed
// in so the scrolling variant can shrink one of them.
QString FrameTag(const TXMLWebComponent &element, bool exportMode, const QString &width,
                 const QString &height)
{
    QString source;
    if (Num(element, "frametype") != 1)
        source = PageFileNameForId(Attr(element, "src"));
    else
        source = MainSource(element, exportMode, "src");
    return QLatin1String("<iframe name=\"") + QuoteAttr(Attr(element, "id"))
        + QLatin1String("\" width=\"") + width + QLatin1String("\" height=\"") + height
        + QLatin1String("\" src=\"") + QuoteAttr(source) + QLatin1String("\" scrolling=\"")
        + QuoteAttr(Attr(element, "scroll")) + QLatin1String("\" frameborder=\"")
        + QuoteAttr(Attr(element, "frameborder")) + QLatin1String("\"></iframe>") + kLineBreak;
}

// The export address of a scroll button picture is the element's subfolder, a slash and the path's
// file name part; without a subfolder it is the file name alone.
QString PrefixedName(const TXMLWebComponent &element, const QString &path)
{
    const QString folder = Attr(element, "subfolder");
    return (folder.isEmpty() ? QString() : folder + QLatin1Char('/')) + FileNamePart(path);
}

// The scroll script of iframe.js: the vertical part before the first "===", the horizontal after.
QString FrameScrollScript(bool vertical)
{
    const QString text = ComponentText(QStringLiteral("JavaScripts/iframe.js"));
    const qsizetype cut = text.indexOf(QLatin1String("==="));
    // Without the marker the whole text is the vertical script, and the horizontal one is empty.
    if (cut < 0)
        return vertical ? text : QString();
    // mid(cut + 3) skips the three '=' of the marker.
    return vertical ? text.left(cut) : text.mid(cut + 3);
}

// '&' is replaced first, so the entities added afterwards are not escaped a second time.
QString XmlValue(QString value)
{
    // The player's list must stay well-formed: a link with a query string holds '&'.
    return value.replace(QLatin1Char('&'), QLatin1String("&amp;"))
        .replace(QLatin1Char('<'), QLatin1String("&lt;"))
        .replace(QLatin1Char('"'), QLatin1String("&quot;"));
}

} // namespace

// When auto is not 1, the iframe is written in a plain positioned box. Otherwise it is written in
// a one-cell table with a second cell holding the scroll script and its button pictures, beside
// the frame or below it.
QString FrameMarkup(const TXMLWebComponent &element, bool exportMode)
{
    const QString id = Attr(element, "id");
    if (Num(element, "auto") != 1) {
        return PlainBoxStart(id, Num(element, "left"), Num(element, "top"), Num(element, "zorder"))
            + QLatin1String("\">") + kLineBreak
            + FrameTag(element, exportMode, Attr(element, "width"), Attr(element, "height"))
            + QLatin1String("</div>") + kLineBreak;
    }
    const bool vertical = Num(element, "direction") == 1;
    QString width = Attr(element, "width");
    QString height = Attr(element, "height");
    // One dimension is shrunk by the button size plus 6 to leave room for the buttons. For
    // example, a vertical frame 300 wide with swidth 20 gets an iframe 274 wide and a button cell
    // 26 wide, so the table keeps the full 300.
    if (vertical)
        width = QString::number(Num(element, "width") - (Num(element, "swidth") + 6));
    else
        height = QString::number(Num(element, "height") - (Num(element, "sheight") + 6));

    // The box's id gets "div" appended, while the iframe uses the element's id as its name.
    QString block = PlainBoxStart(id + QLatin1String("div"), Num(element, "left"),
                                  Num(element, "top"), Num(element, "zorder"))
        + QLatin1String("\">") + kLineBreak;
    block += QLatin1String("<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" width=")
        + Attr(element, "width") + QLatin1Char('>') + kLineBreak + QLatin1String("<tr><td>")
        + kLineBreak + FrameTag(element, exportMode, width, height) + kLineBreak
        + QLatin1String("</td>");

    QString script = FrameScrollScript(Num(element, "direction") != 0);
    // Every #id# in the script is replaced, so its functions refer to this frame.
    script.replace(QLatin1String("#id#"), id);
    auto address = [&](const char *attribute) {
        const QString path = Attr(element, attribute);
        // In an export a button picture is referred to by its name under the subfolder; in a
        // preview it is a file URL of the stored path.
        return exportMode ? PrefixedName(element, path) : ToFileUrl(path, true);
    };
    if (vertical) {
        script.replace(QLatin1String("#imgscrollup#"), address("image1"));
        script.replace(QLatin1String("#imgscrolldown#"), address("image2"));
        block += QLatin1String("<td align=\"center\" valign=\"middle\" width=\"")
            + QString::number(Num(element, "swidth") + 6) + QLatin1String("\">") + script
            + QLatin1String("</td></tr></table>");
    } else {
        script.replace(QLatin1String("#imgscrollleft#"), address("image3"));
        script.replace(QLatin1String("#imgscrollright#"), address("image4"));
        // The horizontal buttons get a row of their own below the frame, sheight plus 6 high.
        block += QLatin1String("</tr><tr><td align=\"center\" valign=\"top\" height=\"")
            + QString::number(Num(element, "sheight") + 6) + QLatin1String("\">") + script
            + QLatin1String("</td></tr></table>");
    }
    return block + QLatin1String("</div>") + kLineBreak;
}

// Builds the slide show from the slideshow.js template. It writes an XML picture list into the
// work folder for the player, embeds the same list as JSON for the page's own player, and fills
// the player address and its settings string.
QString SlideShowMarkup(const TXMLWebComponent &element, bool exportMode)
{
    const TPublishSettings &settings = CurrentPublishRun().settings;
    const QString folder = Attr(element, "subfolder");
    const QString prefix = folder.isEmpty() ? QString() : folder + QLatin1Char('/');
    // In an export the player sits under the element's subfolder; in a preview it is a file URL
    // into the component folder.
    const QString player = exportMode
        ? prefix + settings.slideShowName
        : ToFileUrl(settings.componentFolder + settings.slideShowName, true);

    QString text = ComponentText(QStringLiteral("JavaScripts/slideshow.js"));
    // Only the first #width# and #height# are replaced, whereas #src#, #xml# and #list# are
    // replaced wherever they appear.
    const auto replaceFirst = [&text](const QString &what, const QString &by) {
        const qsizetype at = text.indexOf(what);
        if (at >= 0)
            text.replace(at, what.size(), by);
    };
    replaceFirst(QStringLiteral("#width#"), Attr(element, "width"));
    replaceFirst(QStringLiteral("#height#"), Attr(element, "height"));
    text.replace(QLatin1String("#src#"), player);

    // The picture list file the player reads, and the same list for the page's own player.
    const QStringList files = CommaTextItems(Attr(element, "files"));
    const QStringList links = CommaTextItems(Attr(element, "links"));
    const QStringList titles = CommaTextItems(Attr(element, "titles"));
    // In the work folder whatever `filename` holds; the export lists the same file.
    const QString listPath = RunWorkFile(Attr(element, "filename") + QLatin1String(".xml"));
    QJsonArray inlineList;
    QString xml = QLatin1String("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<bcaster>\r\n");
    for (qsizetype n = 0; n < files.size(); ++n) {
        // Each picture's link is resolved from the link item and the dlfilename attribute with the
        // same index.
        const QString link = ResolveLink(ItemAt(links, n),
                                         Attr(element, Indexed("dlfilename", int(n))), exportMode);
        const QString title = ItemAt(titles, n);
        // In an export a picture is its file name under the subfolder; in a preview the XML keeps
        // the stored path, and the JSON list uses its file URL.
        const QString address = exportMode ? prefix + FileNamePart(files.at(n)) : files.at(n);
        xml += QStringLiteral("<item item_url=\"%1\" link=\"%2\" itemtitle=\"%3\" />\r\n")
                   .arg(XmlValue(address), XmlValue(link), XmlValue(title));
        inlineList.append(QJsonObject {
            {QStringLiteral("url"), exportMode ? address : ToFileUrl(files.at(n), false)},
            {QStringLiteral("link"), link},
            {QStringLiteral("title"), title}});
    }
    xml += QLatin1String("</bcaster>\r\n");
    // The list file is written only when there are pictures. With pictures but no work folder, the
    // element's id is named in the error.
    if (!files.isEmpty()) {
        QString reason;
        if (listPath.isEmpty())
            throw EQuillError(QStringLiteral("No work folder for the picture list of %1")
                                  .arg(Attr(element, "id")));
        // wmScratch replaces a list left there by an earlier run.
        if (!WriteFileAtomic(listPath, xml.toUtf8(), wmScratch, &reason))
            throw EQuillError(QStringLiteral("Cannot write %1: %2").arg(listPath, reason));
    }

    // The settings string starts with the list's address. Parameters are added only where they
    // differ from the player's defaults: a duration of 5 with the buttons hidden gives
    // "list.xml&AutoPlayTime=5&IsShowBtn=0" (where filename is list).
    QString config = exportMode
        ? prefix + CleanFileName(Attr(element, "filename") + QLatin1String(".xml"))
        : ToFileUrl(listPath, true);
    if (Num(element, "duration") != 8)
        config += QLatin1String("&AutoPlayTime=") + Attr(element, "duration");
    if (Num(element, "titleposition") != 0)
        config += QLatin1String("&TitleBgPosition=") + Attr(element, "titleposition");
    if (Num(element, "showbutton") == 0)
        config += QLatin1String("&IsShowBtn=0");
    // Each colour that is not empty has '#' turned into "0x", so "#FF0000" becomes "0xFF0000";
    // empty colours are left out.
    for (const auto &[name, attribute] : {std::pair {"&TitleTextColor=", "titlecolor"},
                                          std::pair {"&TitleBgColor=", "titlebgcolor"}}) {
        const QString colour = Attr(element, attribute);
        if (!colour.isEmpty())
            config += QLatin1String(name)
                + QString(colour).replace(QLatin1Char('#'), QLatin1String("0x"));
    }
    text.replace(QLatin1String("#xml#"), config);
    // Inside a script: "</" must not end it early.
    text.replace(QLatin1String("#list#"),
                 QString::fromUtf8(QJsonDocument(inlineList).toJson(QJsonDocument::Compact))
                     .replace(QLatin1String("</"), QLatin1String("<\\/")));

    // The filled template is wrapped in the element's sized box, which is closed here with its own
    // div end tag.
    return SizedBoxStart(element, false, false) + QLatin1String("\">") + kLineBreak + text
        + QLatin1String("</div>") + kLineBreak;
}
