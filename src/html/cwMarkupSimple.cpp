// Writers of the frame and simple kinds: text and table, image, shapes and pictures, marquee,
// horizontal line, bookmark, rollover image and HTML code.

#include "cwMarkupKinds.h"
#include "cwMarkupShared.h"
#include "cwPublishRun.h"
#include "dwWebComponent.h"
#include "gwServices.h"

// Closes the div opened by SizedBoxStart or PlainBoxStart. RolloverMarkup writes its own
// "</a></div>" instead.
static QString BoxClose()
{
    return QLatin1String("</div>") + kLineBreak;
}

// SizedBoxStart leaves the style attribute open, so each caller appends "\">" (or more style
// first). A saved topic becomes the picture drawn from the text. Otherwise the element's HTML is
// used, and only that path goes through FixReferences.
QString TextMarkup(const TXMLWebComponent &element, bool exportMode)
{
    if (Num(element, "savetopic") != 0) {
        // The picture the rich text component drew into the work folder (TextPictureName).
        const QString source = exportMode ? Attr(element, "exportfilename")
                                          : ToFileUrl(RunWorkFile(TextPictureName(element)), true);
        const QString picture = QLatin1String("<img border=0 src=\"") + source
            + QLatin1String("\" alt=\"") + QuoteAttr(Attr(element, "alt")) + QLatin1String("\">");
        return SizedBoxStart(element, true, true) + QLatin1String("\">")
            + WrapLink(element, picture, exportMode) + BoxClose();
    }
    const QString block = SizedBoxStart(element, true, true) + QLatin1String("\">")
        + WrapLink(element, element.ExportHtml(), exportMode) + BoxClose();
    // FixReferences runs over the whole block, including the link WrapLink added.
    return FixReferences(element, block, exportMode);
}

QString ImageMarkup(const TXMLWebComponent &element, bool exportMode)
{
    const QString source = MainSource(element, exportMode, "src");
    QString picture = QLatin1String("<img src=\"") + source + QLatin1String("\" border=0");
    // A border shrinks the picture by twice its width on each axis: width 100 with borderwidth 3
    // gives width=94.
    if (Num(element, "borderstyle") != 0) {
        const int border = Num(element, "borderwidth");
        picture += QStringLiteral(" width=%1 height=%2")
                       .arg(Num(element, "width") - 2 * border)
                       .arg(Num(element, "height") - 2 * border);
    } else {
        // Without a border style the width and height text is copied unchanged.
        picture += QLatin1String(" width=") + Attr(element, "width") + QLatin1String(" height=")
            + Attr(element, "height");
    }
    const QString alt = Attr(element, "alt");
    if (!alt.isEmpty())
        picture += QLatin1String(" alt=\"") + QuoteAttr(alt) + QLatin1Char('"');
    picture += QLatin1Char('>');

    QString block = SizedBoxStart(element, true, true) + QLatin1String("\">");
    // A thumbnail links to its own full file in a new window instead of the element's link. In
    // export mode that is the same source; in preview it is the raw src value rather than its file
    // URL.
    if (Num(element, "thumbnail") == 1) {
        const QString target = exportMode ? source : Attr(element, "src");
        block += QLatin1String("<a href=\"") + QuoteAttr(target)
            + QLatin1String("\" target=\"_blank\">") + picture + QLatin1String("</a>");
    } else {
        block += WrapLink(element, picture, exportMode);
    }
    return block + BoxClose();
}

// fillstyle 0 gives an empty bordered box with a background. fillstyle -1 fills from fillimage by
// fillmode: 0 as a background image, 1 as a stretched img, and anything else as an empty box. Any
// other fillstyle draws the preview picture through PictureBoxMarkup.
QString ShapeMarkup(const TXMLWebComponent &element, bool exportMode)
{
    const int fill = Num(element, "fillstyle");
    if (fill == 0) {
        return SizedBoxStart(element, true, true) + QLatin1String("\">")
            + WrapLink(element, QStringLiteral("&nbsp;"), exportMode) + BoxClose();
    }
    const QString source = MainSource(element, exportMode, "previewfile");
    if (fill == -1) {
        const int mode = Num(element, "fillmode");
        const bool hasPicture = !Attr(element, "fillimage").isEmpty();
        QString block = SizedBoxStart(element, false, false);
        // This goes inside the style attribute SizedBoxStart left open, before it is closed below.
        if (mode == 0 && hasPicture)
            block += QLatin1String("; background-image:url(") + source + QLatin1Char(')');
        block += QLatin1String("\">");
        if (mode == 1 && hasPicture) {
            block += WrapLink(element,
                              QLatin1String("<img width=100% height=100% border=0 src=\"") + source
                                  + QLatin1String("\">"),
                              exportMode);
        }
        return block + BoxClose();
    }
    return PictureBoxMarkup(element, exportMode);
}

// There is no border or background here; the picture is the whole content.
QString PictureBoxMarkup(const TXMLWebComponent &element, bool exportMode)
{
    const QString source = MainSource(element, exportMode, "previewfile");
    return SizedBoxStart(element, false, false) + QLatin1String("\">")
        + WrapLink(element, QLatin1String("<img border=0 src=\"") + source + QLatin1String("\">"),
                   exportMode)
        + BoxClose();
}

QString MarqueeMarkup(const TXMLWebComponent &element, bool exportMode)
{
    QString block = SizedBoxStart(element, true, true) + QLatin1String("\">") + kLineBreak
        + QLatin1String("<marquee");
    for (const char *name :
         {"width", "height", "behavior", "direction", "scrollamount", "scrolldelay", "loop"}) {
        // Each attribute name gets a leading space before AttrPair joins it with the element's
        // value.
        block += AttrPair(QLatin1Char(' ') + QString::fromLatin1(name), Attr(element, name));
    }
    block += QLatin1Char('>') + kLineBreak + WrapLink(element, element.ExportHtml(), exportMode)
        + QLatin1String("</marquee>") + kLineBreak + BoxClose();
    // As in TextMarkup, references are fixed over the whole block after wrapping.
    return FixReferences(element, block, exportMode);
}

QString RuleMarkup(const TXMLWebComponent &element, bool exportMode)
{
    QString block = SizedBoxStart(element, false, false) + QLatin1String("\">") + kLineBreak;
    if (Num(element, "usimage") == 1) {
        block += QLatin1String("<img border=0 src=\"")
            + MainSource(element, exportMode, "previewfile") + QLatin1String("\">") + kLineBreak;
    } else {
        block += QLatin1String("<hr size=") + Attr(element, "hrsize") + QLatin1String(" width=")
            + Attr(element, "width");
        const QString noshade = Attr(element, "noshade");
        // An empty value or "false" leaves NOSHADE out; any other value, such as "true", is
        // written unquoted.
        if (!noshade.isEmpty() && noshade != QLatin1String("false"))
            block += QLatin1String(" NOSHADE=") + noshade;
        const QString colour = Attr(element, "hrcolor");
        if (!colour.isEmpty())
            block += QLatin1String(" color=") + colour;
        block += QLatin1Char('>') + kLineBreak;
    }
    return block + BoxClose();
}

// There is no size, only a position and z order. The &nbsp; gives the named anchor some content.
QString BookmarkMarkup(const TXMLWebComponent &element)
{
    return PlainBoxStart(Attr(element, "id"), Num(element, "left"), Num(element, "top"),
                         Num(element, "zorder"))
        + QLatin1String("\">") + kLineBreak + QLatin1String("<a name=\"")
        + QuoteAttr(Attr(element, "bookname")) + QLatin1String("\">&nbsp;</a>") + kLineBreak
        + BoxClose();
}

// The img is named with the id, so MM_swapImage('id',...) finds it. jsPlay refers to the embed
// named id plus "sound", written after the box.
QString RolloverMarkup(const TXMLWebComponent &element, bool exportMode)
{
    const QString id = QuoteAttr(Attr(element, "id"));
    const QString normal = exportMode ? Attr(element, "exportfilename")
                                      : ToFileUrl(Attr(element, "previewfile"), true);
    const QString over = exportMode ? Attr(element, "exportfilename2")
                                    : ToFileUrl(Attr(element, "preloadpreviewfile"), true);
    const QString sound = exportMode ? Attr(element, "exportsound")
                                     : ToFileUrl(Attr(element, "mouseoversound"), true);
    // In both modes this tests the preview attribute mouseoversound.
    const bool hasSound = !Attr(element, "mouseoversound").isEmpty();
    QString target = ResolveLink(Attr(element, "linkurl"), Attr(element, "dlfilename"), exportMode);
    // An empty link becomes "#", so the anchor always has an href.
    if (target.isEmpty())
        target = QStringLiteral("#");

    QString block = SizedBoxStart(element, true, false) + QLatin1String("\">") + kLineBreak;
    block += QStringLiteral("<a onMouseOut=\"MM_swapImgRestore()\" "
                            "onMouseOver=\"MM_swapImage('%1','','%2',1)")
                 .arg(id, over);
    if (hasSound)
        block += QLatin1String(";jsPlay('") + id + QLatin1String("sound')");
    block += QLatin1String("\" href=\"") + QuoteAttr(target) + QLatin1Char('"');
    const QString title = Attr(element, "linktitle");
    if (!title.isEmpty())
        block += QLatin1String(" title=\"") + QuoteAttr(title) + QLatin1Char('"');
    const QString window = Attr(element, "linktype");
    if (!window.isEmpty())
        block += QLatin1String(" target=\"") + QuoteAttr(window) + QLatin1Char('"');
    block += QLatin1Char('>') + kLineBreak;
    block += QLatin1String("<img name=\"") + id + QLatin1String("\" onLoad=\"MM_preloadImages('")
        + over + QLatin1String("')\" width=") + Attr(element, "width") + QLatin1String(" height=")
        + Attr(element, "height") + QLatin1String(" alt=\"") + QuoteAttr(Attr(element, "alt"))
        + QLatin1String("\" border=0 src=\"") + normal + QLatin1String("\">") + kLineBreak;
    // The box is closed here rather than by BoxClose, so the embed falls after the box.
    block += QLatin1String("</a></div>") + kLineBreak;
    if (hasSound) {
        block += QLatin1String("<embed name=\"") + id + QLatin1String("sound\" src=\"") + sound
            + QLatin1String("\" autostart=\"false\" mastersound hidden=\"true\" volume=100 "
                            "width=0 height=0></embed>")
            + kLineBreak;
    }
    return block;
}

QString HtmlCodeMarkup(const TXMLWebComponent &element)
{
    const QString code = Attr(element, "script");
    // A nonzero notlimitsize inserts the code with no box, so it is not positioned.
    if (Num(element, "notlimitsize") != 0)
        return kLineBreak + code;
    return SizedBoxStart(element, false, false) + QLatin1String("\">") + kLineBreak + code
        + BoxClose();
}
