// Writers of the Flash movie (6) and the media player (17): an optional script layer that calls
// the player functions of ac_activex.js, and the object/embed markup used without scripts.

#include "cwMarkupKinds.h"
#include "cwMarkupShared.h"
#include "cwPublishRun.h"
#include "dwWebComponent.h"

#include <QStringList>

namespace {

// Both download targets are written twice, once as script pairs and once in the object/embed
// markup, so the script and the fallback point at the same place.
const QString kFlashCabinet = QStringLiteral(
    "https://download.macromedia.com/pub/shockwave/cabs/flash/swflash.cab");
const QString kFlashPage = QStringLiteral("https://www.macromedia.com/go/getflashplayer");
const QString kQuickTimePage = QStringLiteral("https://www.apple.com/quicktime/download/");

// Only 1 counts as true; 0, 2 or a negative value all give "false".
QString TrueFalse(int value)
{
    return value == 1 ? QStringLiteral("true") : QStringLiteral("false");
}

// Values other than 1 and 2, including 0 and out-of-range ones, give the default mode "window".
QString WindowMode(int value)
{
    switch (value) {
    case 1: return QStringLiteral("opaque");
    case 2: return QStringLiteral("transparent");
    default: return QStringLiteral("window");
    }
}

// A value inside a single-quoted script string: a quote or backslash in a file name or in the
// movie's variables must not end the string and break the page's script.
QString ScriptString(const QString &value)
{
    QString text = value;
    // Backslashes are doubled before quotes are escaped. In the other order, the backslash added
    // before each quote would itself be doubled, and the quote would end the string again.
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    text.replace(QLatin1Char('\''), QLatin1String("\\'"));
    // A "</" inside a value, as in a closing script tag, would end the surrounding script element
    // early; "<\/" reads the same to the script. Example: it's becomes it\'s.
    text.replace(QLatin1String("</"), QLatin1String("<\\/"));
    return text;
}

// The script layer's argument list: 'name','value', pairs, the last one without the comma.
class TScriptPairs
{
public:
    // Every pair ends with a comma because finish always appends the src pair last.
    void add(const QString &name, const QString &value)
    {
        m_text += QStringLiteral("'%1','%2',").arg(ScriptString(name), ScriptString(value));
    }
    // Closes the call that the caller opened with the function name and "(". After add("id","m1"),
    // finish("a.swf") gives 'id','m1','src','a.swf'); .
    QString finish(const QString &source) const
    {
        return m_text + QStringLiteral("'src','%1'").arg(ScriptString(source))
               + QLatin1String(");");
    }

private:
    QString m_text;
};

// Only the value is attribute-quoted; every name passed here is a literal from the writers below.
// Each param ends with its own line break.
QString Param(const QString &name, const QString &value)
{
    return QStringLiteral("<param name=\"%1\" value=\"%2\">").arg(name, QuoteAttr(value))
           + kLineBreak;
}

struct TCustomParam
{
    QString name;
    QString value;
};

// Parses the customparams text as one name=value per line, treating CR LF as LF and skipping empty
// lines. The split is at the first '=', so the lines a=1, b=x=y and c give (a,1), (b,x=y) and (c,
// empty value). Lines are not trimmed.
QList<TCustomParam> CustomParams(const QString &text)
{
    QList<TCustomParam> params;
    const QStringList lines = QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n"))
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            params.append({line, QString()});
        else
            params.append({line.left(eq), line.mid(eq + 1)});
    }
    return params;
}

} // namespace

// With enableIEAcFix set, the movie is started by a script call to AC_RunFlashContent, and the
// object/embed markup goes inside noscript. Without it, only the object/embed markup is written.
// Both forms carry the same autoplay, loop, window mode and FlashVars values.
QString FlashMarkup(const TXMLWebComponent &element, bool exportMode)
{
    const bool scripted = CurrentPublishRun().settings.enableIEAcFix;
    const QString source = MainSource(element, exportMode, "src");
    const QString autoplay = TrueFalse(Num(element, "autoplay"));
    const QString loop = TrueFalse(Num(element, "loop"));
    const QString mode = WindowMode(Num(element, "wmode"));
    const QString vars = Attr(element, "flashvars");

    // SizedBoxStart leaves the style attribute open; "\">" closes it and the tag, and the "</div>"
    // at the end closes the box. No border or background is drawn for movies.
    QString block = SizedBoxStart(element, false, false) + QLatin1String("\">") + kLineBreak;
    if (scripted) {
        TScriptPairs pairs;
        // The script pairs take width and height as the attribute text, while the object below
        // uses the numbers read by Num.
        pairs.add(QStringLiteral("id"), Attr(element, "id"));
        pairs.add(QStringLiteral("width"), Attr(element, "width"));
        pairs.add(QStringLiteral("height"), Attr(element, "height"));
        pairs.add(QStringLiteral("quality"), QStringLiteral("high"));
        pairs.add(QStringLiteral("autoplay"), autoplay);
        pairs.add(QStringLiteral("loop"), loop);
        pairs.add(QStringLiteral("wmode"), mode);
        // FlashVars is left out entirely when empty, here and in the param and embed below, rather
        // than written as an empty value.
        if (!vars.isEmpty())
            pairs.add(QStringLiteral("FlashVars"), vars);
        pairs.add(QStringLiteral("codebase"), kFlashCabinet);
        pairs.add(QStringLiteral("pluginspage"), kFlashPage);
        block += QLatin1String("<script type=\"text/javascript\">") + kLineBreak
                 + QLatin1String("AC_RunFlashContent(") + pairs.finish(source) + kLineBreak
                 + QLatin1String("</script>") + kLineBreak + QLatin1String("<noscript>")
                 + kLineBreak;
    }
    const int width = Num(element, "width");
    const int height = Num(element, "height");
    // Sizes are written without quotes; the classid and codebase are fixed.
    block += QStringLiteral("<object width=%1 height=%2 "
                            "classid=\"clsid:D27CDB6E-AE6D-11CF-96B8-444553540000\" codebase=\"")
                 .arg(width)
                 .arg(height)
             + kFlashCabinet + QLatin1String("\">") + kLineBreak;
    block += Param(QStringLiteral("movie"), source) + Param(QStringLiteral("quality"), QStringLiteral("high"))
             + Param(QStringLiteral("loop"), loop) + Param(QStringLiteral("wmode"), mode)
             + Param(QStringLiteral("autoplay"), autoplay);
    if (!vars.isEmpty())
        block += Param(QStringLiteral("FlashVars"), vars);
    // The embed inside the object repeats source, size, quality, mode, loop and autoplay as its
    // own attributes.
    block += QStringLiteral("<embed src=\"%1\" width=%2 height=%3 quality=\"high\" "
                            "TYPE=\"application/x-shockwave-flash\" wmode=\"%4\"")
                 .arg(QuoteAttr(source), QString::number(width), QString::number(height), mode);
    block += QStringLiteral(" loop=\"%1\" autoplay=\"%2\" pluginspage=\"").arg(loop, autoplay)
             + kFlashPage + QLatin1Char('"');
    if (!vars.isEmpty())
        block += QLatin1String(" FlashVars=\"") + QuoteAttr(vars) + QLatin1Char('"');
    block += QLatin1String("></embed>") + kLineBreak + QLatin1String("</object>") + kLineBreak;
    // noscript is closed only when it was opened above.
    if (scripted)
        block += QLatin1String("</noscript>") + kLineBreak;
    return block + QLatin1String("</div>") + kLineBreak;
}

QString MediaMarkup(const TXMLWebComponent &element, bool exportMode)
{
    // embedtype picks the player. Types 2, 3 and 4 each get their own script function, object
    // classid and extra parameters; any other value uses AC_AX_RunContent and writes only the
    // embed, with no object.
    const int type = Num(element, "embedtype");
    const bool scripted = CurrentPublishRun().settings.enableIEAcFix;
    const QString source = MainSource(element, exportMode, "src");
    const QString id = Attr(element, "id");
    const QString plugin = Attr(element, "pluginaddress");
    const bool loop = Num(element, "loop") != 0;
    const bool hidden = Num(element, "hideembed") != 0;
    const QString start = TrueFalse(Num(element, "autostart"));
    // Type 4 names the start setting "autoplay" and type 2 names looping "autorewind"; the others
    // use "autostart" and "loop". The same names are used in the script pairs, the object params
    // and the embed.
    const QString startName = type == 4 ? QStringLiteral("autoplay") : QStringLiteral("autostart");
    const QString loopName = type == 2 ? QStringLiteral("autorewind") : QStringLiteral("loop");
    // Custom parameters come after all built-in ones in the script pairs and the embed; they are
    // not added as object params.
    const QList<TCustomParam> custom = CustomParams(Attr(element, "customparams"));
    const QString trueText = QStringLiteral("true");

    QString block = SizedBoxStart(element, false, false) + QLatin1String("\">") + kLineBreak;
    if (scripted) {
        QString function = QStringLiteral("AC_AX_RunContent");
        TScriptPairs pairs;
        if (type == 2) {
            function = QStringLiteral("AC_RunMMContent");
            if (loop)
                pairs.add(QStringLiteral("loop"), trueText);
        } else if (type == 3) {
            function = QStringLiteral("AC_RunRealContent");
            pairs.add(QStringLiteral("console"), id);
            pairs.add(QStringLiteral("controls"), QStringLiteral("ImageWindow"));
        } else if (type == 4) {
            function = QStringLiteral("AC_RunQTContent");
            pairs.add(QStringLiteral("controller"), trueText);
            pairs.add(QStringLiteral("pluginspage"), kQuickTimePage);
        }
        if (!plugin.isEmpty())
            pairs.add(QStringLiteral("codebase"), plugin);
        pairs.add(QStringLiteral("id"), id);
        pairs.add(QStringLiteral("width"), Attr(element, "width"));
        pairs.add(QStringLiteral("height"), Attr(element, "height"));
        if (hidden)
            pairs.add(QStringLiteral("hidden"), trueText);
        pairs.add(startName, start);
        if (loop)
            pairs.add(loopName, trueText);
        for (const TCustomParam &param : custom)
            pairs.add(param.name, param.value);
        block += QLatin1String("<script type=\"text/javascript\">") + kLineBreak + function
                 + QLatin1Char('(') + pairs.finish(source) + kLineBreak
                 + QLatin1String("</script>") + kLineBreak + QLatin1String("<noscript>")
                 + kLineBreak;
    }

    // classes is indexed by type - 2, so type 2 takes the first entry and type 4 the last;
    // hasObject keeps the index in range.
    const bool hasObject = type >= 2 && type <= 4;
    if (hasObject) {
        static const char *const classes[] = {"CLSID:22D6F312-B0F6-11D0-94AB-0080C74C7E95",
                                              "CLSID:CFCDAA03-8BE4-11cf-B84B-0020AFBBCCFA",
                                              "CLSID:02BF25D5-8C17-4B23-BC80-D3488ABDDC6B"};
        block += QStringLiteral("<object id=\"%1\" width=%2 height=%3 classid=\"%4\" type=\"%5\"")
                     .arg(QuoteAttr(id), QString::number(Num(element, "width")),
                          QString::number(Num(element, "height")),
                          QString::fromLatin1(classes[type - 2]),
                          QStringLiteral("application/x-oleobject"));
        if (!plugin.isEmpty())
            block += QLatin1String(" codebase=\"") + QuoteAttr(plugin) + QLatin1Char('"');
        block += QLatin1Char('>') + kLineBreak;
        if (type == 2) {
            block += Param(QStringLiteral("filename"), source);
            if (loop)
                block += Param(QStringLiteral("loop"), trueText);
        } else if (type == 3) {
            block += Param(QStringLiteral("src"), source) + Param(QStringLiteral("console"), id)
                     + Param(QStringLiteral("controls"), QStringLiteral("ImageWindow"));
        } else {
            block += Param(QStringLiteral("src"), source)
                     + Param(QStringLiteral("controller"), trueText);
        }
        block += Param(startName, start);
        if (loop)
            block += Param(loopName, trueText);
    }

    block += QLatin1String("<embed src=\"") + QuoteAttr(source) + QLatin1String("\" width=")
             + Attr(element, "width") + QLatin1String(" height=") + Attr(element, "height");
    if (hidden)
        block += QLatin1String(" hidden=true");
    block += QLatin1Char(' ') + startName + QLatin1String("=\"") + start + QLatin1Char('"');
    if (loop)
        block += QLatin1Char(' ') + loopName + QLatin1String("=\"true\"");
    if (type == 2) {
        block += QLatin1String(" type=\"application/x-mplayer2\"");
        // With looping on, a type 2 embed carries both autorewind="true", written above, and
        // loop="true".
        if (loop)
            block += QLatin1String(" loop=\"true\"");
    } else if (type == 3) {
        block += QLatin1String(" type=\"audio/x-pn-realaudio-plugin\" console=\"") + QuoteAttr(id)
                 + QLatin1String("\" controls=\"ImageWindow\"");
    } else if (type == 4) {
        block += QLatin1String(" controller=\"true\" pluginspage=\"") + kQuickTimePage
                 + QLatin1Char('"');
    }
    for (const TCustomParam &param : custom)
        block += QLatin1Char(' ') + param.name + QLatin1String("=\"") + QuoteAttr(param.value)
                 + QLatin1Char('"');
    block += QLatin1String("></embed>") + kLineBreak;
    // The noembed text is inserted as stored, without quoting.
    const QString noembed = Attr(element, "noembed");
    if (!noembed.isEmpty())
        block += QLatin1String("<noembed>") + noembed + QLatin1String("</noembed>");
    if (hasObject)
        block += QLatin1String("</object>") + kLineBreak;
    if (scripted)
        block += QLatin1String("</noscript>") + kLineBreak;
    block += QLatin1String("</div>") + kLineBreak;

    // Type 3 with realcontrol 0 gets a separate control panel box directly below the player, tied
    // to it by the console id. Top 100 and height 240 put the panel at top 340, with the player's
    // width and a height of 70.
    if (type == 3 && Num(element, "realcontrol") == 0) {
        block += PlainBoxStart(id, Num(element, "left"), Num(element, "top") + Num(element, "height"),
                               Num(element, "zorder"))
                 + QLatin1String("\">") + kLineBreak + QLatin1String("<embed src=\"")
                 + QuoteAttr(source) + QLatin1String("\" console=\"") + QuoteAttr(id)
                 + QLatin1String("\" controls=\"all\" type=\"audio/x-pn-realaudio-plugin\" width=")
                 + Attr(element, "width") + QLatin1String(" height=70>") + kLineBreak
                 + QLatin1String("</div>") + kLineBreak;
    }
    return block;
}
