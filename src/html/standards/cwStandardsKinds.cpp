/*
 * Writes the standards-form markup for the element kinds whose structure differs from the classic
 * writers, and hands every other kind to those writers. StandardsBlock picks a writer from the low
 * seven bits of the element's type. Each writer reads the element's stored attributes through Attr
 * and Num. It returns markup whose boxes still carry their absolute position in inline style
 * attributes, which the page writer later turns into rules of the style block. The export flag
 * chooses between exported file names and file URLs of preview files. Swapping pictures carry the
 * qm-swap class and data attributes for the swap script, and a mouse-over sound becomes an audio
 * element referred to by id.
 */
#include "cwStandardsKinds.h"

#include "cwHtmlTree.h"
#include "cwMarkupKinds.h"
#include "cwMarkupShared.h"
#include "dwNumberedAttrs.h"
#include "dwWebComponent.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

namespace {

// One attribute with its leading space. The value passes through EscapeMarkup before it is quoted,
// so that every writer here escapes stored text the same way.
QString Pair(const char *name, const QString &value)
{
    return QLatin1Char(' ') + QLatin1String(name) + QLatin1String("=\"") + EscapeMarkup(value)
        + QLatin1Char('"');
}

// Inline style of an element's absolute box, built from the stored left, top and zorder. When
// sized, it also gets width, height and overflow:hidden. For example, left 10, top 20 and zorder
// 3, unsized, give "position:absolute; left:10px; top:20px; z-index:3". PlaceBoxes looks for the
// exact text "position:absolute" to move this style into the style block.
QString BoxStyle(const TXMLWebComponent &element, bool sized)
{
    QString style = QLatin1String("position:absolute; left:")
        + QString::number(Num(element, "left")) + QLatin1String("px; top:")
        + QString::number(Num(element, "top")) + QLatin1String("px;");
    if (sized) {
        style += QLatin1String(" width:") + QString::number(Num(element, "width"))
            + QLatin1String("px; height:") + QString::number(Num(element, "height"))
            + QLatin1String("px; overflow:hidden;");
    }
    return style + QLatin1String(" z-index:") + QString::number(Num(element, "zorder"));
}

// Id of the element's audio element: the element id with "-sound" appended. SwapPicture writes the
// same id into data-sound, which ties a picture to its sound.
QString SoundId(const TXMLWebComponent &element)
{
    return Attr(element, "id") + QLatin1String("-sound");
}

QString SoundMarkup(const TXMLWebComponent &element, bool exportMode)
{
    // Gives nothing when there is no mouse-over sound. On export the source is the stored export
    // name; otherwise it is a file URL of the stored sound.
    if (Attr(element, "mouseoversound").isEmpty())
        return QString();
    const QString sound = exportMode ? Attr(element, "exportsound")
                                     : ToFileUrl(Attr(element, "mouseoversound"), true);
    return QLatin1String("<audio") + Pair("id", SoundId(element)) + Pair("src", sound)
        + QLatin1String(" preload=\"auto\"></audio>") + kLineBreak;
}

// A picture that swaps to `over` while the pointer or the keyboard focus is on its link.
QString SwapPicture(const TXMLWebComponent &element, const QString &normal, const QString &over,
                    const QString &size)
{
    // The size argument is appended as given, so callers pass either ready-made attributes or an
    // empty string.
    QString picture
        = QLatin1String("<img class=\"qm-swap\"") + Pair("src", normal) + Pair("data-over", over);
    // data-sound is written only under the same condition under which SoundMarkup writes the audio
    // element.
    if (!Attr(element, "mouseoversound").isEmpty())
        picture += Pair("data-sound", SoundId(element));
    return picture + size + Pair("alt", Attr(element, "alt")) + QLatin1Char('>');
}

// One absolutely placed box per button, laid out in a row, or in a column when navstyle is
// non-zero. Button n sits step*n pixels along from the element's corner. For example, horizontal
// with left 100, navwidth 80 and navspace 5 gives a step of 85 and puts button 2 at left 270.
QString NavBar(const TXMLWebComponent &element, bool exportMode)
{
    const bool vertical = Num(element, "navstyle") != 0;
    const int left = Num(element, "left");
    const int top = Num(element, "top");
    const int step = vertical ? Num(element, "navheight") + Num(element, "navspace")
                              : Num(element, "navwidth") + Num(element, "navspace");
    QString block;
    // Text(0, n), Text(1, n) and Text(2, n) below are used as button n's link, download file and
    // target.
    const TNumberedAttrs buttons(element, "navcount", {"navurl", "navdl", "navtarget"});
    for (int n = 0; n < buttons.Count(); ++n) {
        // The button pictures share a base name with the button number appended; the normal
        // picture adds "i.gif" and the over picture adds "a.gif".
        const QString base = exportMode
            ? Attr(element, "exportfilename") + QString::number(n)
            : ToFileUrl(Attr(element, "preview") + QString::number(n), false);
        // Every button box has an id of its own: the element's for the first, then numbered.
        const QString id = n == 0 ? Attr(element, "id")
                                  : Attr(element, "id") + QLatin1Char('-') + QString::number(n + 1);
        // Every button box repeats the element's zorder, so all the buttons stack as one element.
        block += QLatin1String("<div") + Pair("id", id)
            + QLatin1String(" style=\"position:absolute; left:")
            + QString::number(vertical ? left : left + step * n) + QLatin1String("px; top:")
            + QString::number(vertical ? top + step * n : top) + QLatin1String("px; z-index:")
            + QString::number(Num(element, "zorder")) + QLatin1String("\">");
        // A button with no stored link gets href "#", and its stored target is dropped.
        const QString link = buttons.Text(0, n);
        block += QLatin1String("<a")
            + Pair("href",
                   link.isEmpty() ? QStringLiteral("#")
                                  : ResolveLink(link, buttons.Text(1, n), exportMode));
        if (!link.isEmpty() && !buttons.Text(2, n).isEmpty())
            block += Pair("target", buttons.Text(2, n));
        block += QLatin1Char('>')
            + SwapPicture(element, base + QLatin1String("i.gif"), base + QLatin1String("a.gif"),
                          QString())
            + QLatin1String("</a></div>") + kLineBreak;
    }
    return block + SoundMarkup(element, exportMode);
}

QString Rollover(const TXMLWebComponent &element, bool exportMode)
{
    // Both pictures come from exported names on export, and from preview files written as file
    // URLs otherwise.
    const QString normal = exportMode ? Attr(element, "exportfilename")
                                      : ToFileUrl(Attr(element, "previewfile"), true);
    const QString over = exportMode ? Attr(element, "exportfilename2")
                                    : ToFileUrl(Attr(element, "preloadpreviewfile"), true);
    // An empty resolved link falls back to "#", so the a element always has an href.
    QString target = ResolveLink(Attr(element, "linkurl"), Attr(element, "dlfilename"), exportMode);
    if (target.isEmpty())
        target = QStringLiteral("#");
    // The classic box, border included, so that the modernizer places it as it does the others.
    QString block = SizedBoxStart(element, true, false) + QLatin1String("\">") + kLineBreak;
    block += QLatin1String("<a") + Pair("href", target);
    if (!Attr(element, "linktitle").isEmpty())
        block += Pair("title", Attr(element, "linktitle"));
    if (!Attr(element, "linktype").isEmpty())
        block += Pair("target", Attr(element, "linktype"));
    block += QLatin1Char('>') + kLineBreak;
    // Unlike the navigation bar, the rollover picture carries the stored width and height as
    // attributes.
    block += SwapPicture(element, normal, over,
                         Pair("width", Attr(element, "width"))
                             + Pair("height", Attr(element, "height")))
        + kLineBreak + QLatin1String("</a></div>") + kLineBreak;
    return block + SoundMarkup(element, exportMode);
}

// A param element with both name and value escaped, one per line.
QString Param(const QString &name, const QString &value)
{
    return QLatin1String("<param") + Pair("name", name) + Pair("value", value) + QLatin1Char('>')
        + kLineBreak;
}

// A Flash object inside a sized absolute box. autoplay and loop are "true" only for a stored 1.
// wmode 1 becomes opaque, 2 becomes transparent, and any other value becomes window.
QString Flash(const TXMLWebComponent &element, bool exportMode)
{
    const QString source = MainSource(element, exportMode, "src");
    const QString autoplay
        = Num(element, "autoplay") == 1 ? QStringLiteral("true") : QStringLiteral("false");
    const QString loop
        = Num(element, "loop") == 1 ? QStringLiteral("true") : QStringLiteral("false");
    const int mode = Num(element, "wmode");
    const QString windowMode = mode == 1 ? QStringLiteral("opaque")
        : mode == 2                      ? QStringLiteral("transparent")
                                         : QStringLiteral("window");
    QString block = QLatin1String("<div") + Pair("id", Attr(element, "id"))
        + Pair("style", BoxStyle(element, true)) + QLatin1Char('>') + kLineBreak;
    block += QLatin1String("<object type=\"application/x-shockwave-flash\"") + Pair("data", source)
        + Pair("width", QString::number(Num(element, "width")))
        + Pair("height", QString::number(Num(element, "height"))) + QLatin1Char('>') + kLineBreak;
    block += Param(QStringLiteral("movie"), source)
        + Param(QStringLiteral("quality"), QStringLiteral("high"))
        + Param(QStringLiteral("loop"), loop) + Param(QStringLiteral("wmode"), windowMode)
        + Param(QStringLiteral("play"), autoplay);
    if (!Attr(element, "flashvars").isEmpty())
        block += Param(QStringLiteral("flashvars"), Attr(element, "flashvars"));
    return block + QLatin1String("</object>") + kLineBreak + QLatin1String("</div>") + kLineBreak;
}

enum class TMediaKind { Audio, Video, Other };

// Sorts a source by file suffix, ignoring any query string and letter case. For example,
// "clip.MP4?v=2" gives the suffix "mp4" and so Video. A suffix on neither list gives Other, which
// keeps the embed element.
TMediaKind MediaKindOf(const QString &source)
{
    const QString suffix = QFileInfo(source.section(QLatin1Char('?'), 0, 0)).suffix().toLower();
    static const QStringList audio
        = {QStringLiteral("mp3"),  QStringLiteral("wav"),  QStringLiteral("ogg"),
           QStringLiteral("oga"),  QStringLiteral("m4a"),  QStringLiteral("aac"),
           QStringLiteral("flac"), QStringLiteral("opus"), QStringLiteral("weba"),
           QStringLiteral("mid"),  QStringLiteral("midi"), QStringLiteral("wma")};
    static const QStringList video
        = {QStringLiteral("mp4"), QStringLiteral("m4v"), QStringLiteral("webm"),
           QStringLiteral("ogv"), QStringLiteral("mov"), QStringLiteral("avi"),
           QStringLiteral("wmv"), QStringLiteral("mpg"), QStringLiteral("mpeg")};
    if (audio.contains(suffix))
        return TMediaKind::Audio;
    if (video.contains(suffix))
        return TMediaKind::Video;
    return TMediaKind::Other;
}

// Audio and video files get the browser's own element; any other file keeps an embed element with
// the stored custom parameters. loop and hideembed count when non-zero, but autostart counts only
// when it is exactly 1.
QString Media(const TXMLWebComponent &element, bool exportMode)
{
    const QString source = MainSource(element, exportMode, "src");
    const bool loop = Num(element, "loop") != 0;
    const bool hidden = Num(element, "hideembed") != 0;
    const bool autostart = Num(element, "autostart") == 1;
    const QString width = QString::number(Num(element, "width"));
    const QString height = QString::number(Num(element, "height"));
    QString block = QLatin1String("<div") + Pair("id", Attr(element, "id"))
        + Pair("style", BoxStyle(element, true)) + QLatin1Char('>') + kLineBreak;
    const TMediaKind kind = MediaKindOf(source);
    if (kind == TMediaKind::Other) {
        block += QLatin1String("<embed") + Pair("src", source) + Pair("width", width)
            + Pair("height", height);
        if (hidden)
            block += QLatin1String(" hidden");
        block += Pair("autostart", autostart ? QStringLiteral("true") : QStringLiteral("false"));
        if (loop)
            block += QLatin1String(" loop=\"true\"");
        // Parameter names are lowercased and must then match this pattern, so a stored name can
        // only become a plain attribute name. src, hidden, width, height and name are skipped
        // because the tag already sets its own.
        static const QRegularExpression plain(QStringLiteral("^[a-z_][a-z0-9_.-]*$"));
        // The stored parameters are split on CRLF or LF, and empty lines are dropped. Each line is
        // read as name=value, where the value is everything after the first '=', left untrimmed
        // and escaped. For example, "Volume = 50" gives volume=" 50", and a line with no '=' gives
        // an empty value.
        const QStringList lines = Attr(element, "customparams")
                                      .replace(QLatin1String("\r\n"), QLatin1String("\n"))
                                      .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString &line : lines) {
            const QString name = line.section(QLatin1Char('='), 0, 0).trimmed().toLower();
            if (plain.match(name).hasMatch() && name != QLatin1String("src")
                && name != QLatin1String("hidden") && name != QLatin1String("width")
                && name != QLatin1String("height") && name != QLatin1String("name"))
                block += QLatin1Char(' ') + name + QLatin1String("=\"")
                    + EscapeMarkup(line.section(QLatin1Char('='), 1)) + QLatin1Char('"');
        }
        block += QLatin1Char('>') + kLineBreak;
    } else {
        const QString tag
            = kind == TMediaKind::Audio ? QStringLiteral("audio") : QStringLiteral("video");
        block += QLatin1Char('<') + tag + Pair("src", source);
        // Video gets width and height attributes, and a visible audio player gets only a CSS
        // width. A hidden audio player gets no size at all; controls are written only when the
        // player is visible.
        if (kind == TMediaKind::Video)
            block += Pair("width", width) + Pair("height", height);
        else if (!hidden)
            block += Pair("style", QLatin1String("width:") + width + QLatin1String("px"));
        if (!hidden)
            block += QLatin1String(" controls");
        else
            block += QLatin1String(" hidden");
        if (autostart)
            block += QLatin1String(" autoplay");
        if (loop)
            block += QLatin1String(" loop");
        block += QLatin1Char('>');
        // The stored noembed text goes between the tags unescaped, as fallback content.
        const QString fallback = Attr(element, "noembed");
        block += fallback.isEmpty() ? QString() : fallback;
        block += QLatin1String("</") + tag + QLatin1Char('>') + kLineBreak;
    }
    return block + QLatin1String("</div>") + kLineBreak;
}

} // namespace

// The mask keeps the low seven bits, so a type with bit 7 set maps like the same kind without it.
// Kinds not listed, such as 20, give an empty string, which ElementBlock returns without the
// element's code before and after.
QString StandardsBlock(const TXMLWebComponent &element, bool exportMode)
{
    switch (Num(element, "type") & 0x7f) {
    case 2:
    case 15:
        return TextMarkup(element, exportMode);
    case 3:
        return ImageMarkup(element, exportMode);
    case 4:
        return ShapeMarkup(element, exportMode);
    case 5:
        return NavBar(element, exportMode);
    case 6:
        return Flash(element, exportMode);
    case 7:
        return MarqueeMarkup(element, exportMode);
    case 8:
        return ScriptMarkup(element, exportMode);
    case 9:
        return RuleMarkup(element, exportMode);
    case 10:
    case 11:
    case 19:
        return PictureBoxMarkup(element, exportMode);
    case 12:
        return HtmlCodeMarkup(element);
    case 13:
        return Rollover(element, exportMode);
    case 14:
        return FormMarkup(element, exportMode);
    case 16:
        return BookmarkMarkup(element);
    case 17:
        return Media(element, exportMode);
    case 18:
        return FrameMarkup(element, exportMode);
    case 21:
        return SlideShowMarkup(element, exportMode);
    default:
        return QString();
    }
}

// Navigation bars (5) and rollovers (13) are the two kinds written with SwapPicture. Unlike
// StandardsBlock, this compares the full type without masking it.
bool UsesSwapScript(const TXMLWebComponent &element)
{
    const int kind = Num(element, "type");
    return kind == 5 || kind == 13;
}
