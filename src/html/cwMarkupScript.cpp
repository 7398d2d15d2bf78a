// Writer of script elements (8): the element's own template with its parameter filled in.

#include "cwMarkupKinds.h"
#include "cwMarkupShared.h"
#include "cwPublishRun.h"
#include "dwWebComponent.h"
#include "gwCommonFunc.h"
#include "gwHeldFiles.h"

#include <QDir>

namespace {

// Picture kinds keep their picture as Base64 in the element and write it out for the page, into
// the work folder only: a `jspreview` anywhere else is the user's own picture (from which the
// data was taken) or a name from a crafted file, and is never written. Empty data never
// truncates a file.
void WritePictureData(const TXMLWebComponent &element)
{
    const QString data = Attr(element, "paramdata");
    const QString path = Attr(element, "jspreview");
    if (data.isEmpty() || path.isEmpty())
        return;
    // RunWorkFile gives the work-folder path for the same file name. Data is written only when
    // jspreview, resolved against the current folder and cleaned, equals that path exactly, and
    // never when RunWorkFile returns empty.
    const QString inWork = RunWorkFile(ExtractFileName(path));
    if (inWork.isEmpty() || inWork != QDir::cleanPath(QDir::current().absoluteFilePath(path)))
        return;
    // An export holding its pictures in memory copies this one from there.
    HeldFiles::HoldOrWrite(inWork, Base64TextToBytes(data));
}

// Every call also writes the picture data. The return is exportfilename on export and a file URL
// of jspreview in preview.
QString PictureParameter(const TXMLWebComponent &element, bool exportMode)
{
    WritePictureData(element);
    return exportMode ? Attr(element, "exportfilename")
                      : ToFileUrl(Attr(element, "jspreview"), true);
}

// files, links and titles are parallel comma lists; shorter links or titles give empty values
// through ItemAt. Direction 2 or 3 lays pictures side by side with hspace, and anything lower
// stacks them with vspace and a <br>. On export a file is referenced as subfolder/name: "pics" and
// "C:\a\b.jpg" give "pics/b.jpg".
QString ScrollingPictureList(const TXMLWebComponent &element, bool exportMode, int direction)
{
    const QString folder = Attr(element, "subfolder");
    const QString prefix = folder.isEmpty() ? QString() : folder + QLatin1Char('/');
    const QStringList files = CommaTextItems(Attr(element, "files"));
    const QStringList links = CommaTextItems(Attr(element, "links"));
    const QStringList titles = CommaTextItems(Attr(element, "titles"));
    QString list;
    for (qsizetype n = 0; n < files.size(); ++n) {
        const QString address
            = exportMode ? prefix + FileNamePart(files.at(n)) : ToFileUrl(files.at(n), true);
        // Download names are numbered from 0 here, so dlfilename0 belongs to the first picture.
        const QString link = ResolveLink(ItemAt(links, n),
                                         Attr(element, Indexed("dlfilename", int(n))), exportMode);
        if (!link.isEmpty())
            list += QLatin1String("<a href=\"") + QuoteAttr(link)
                + QLatin1String("\" target=\"_blank\">");
        list += QLatin1String("<img border=\"0\" src=\"") + address + QLatin1String("\" alt=\"")
            + QuoteAttr(ItemAt(titles, n)) + QLatin1Char('"')
            + (direction > 1 ? QLatin1String(" hspace=\"5\">") : QLatin1String(" vspace=\"5\">"));
        if (!link.isEmpty())
            list += QLatin1String("</a>");
        if (direction < 2)
            list += QLatin1String("<br>") + kLineBreak;
    }
    return list;
}

} // namespace

// jspaser chooses a preparation step for the template. Afterwards every occurrence of paramname is
// replaced by the parameter, and usediv decides whether the result gets a positioned box.
QString ScriptMarkup(const TXMLWebComponent &element, bool exportMode)
{
    QString text = Attr(element, "script");
    QString parameter = Attr(element, "paramdata");
    switch (Num(element, "jspaser")) {
    case 1: {
        const QString face = Attr(element, "jsfontname");
        const QString size = Attr(element, "jsfontsize");
        const QString colour = Attr(element, "jsfontcolor");
        // Placeholders match in any case. An empty setting removes its placeholder, so the tag
        // gets no attribute for it.
        text.replace(QLatin1String("%fontname%"),
                     face.isEmpty() ? QString()
                                    : QLatin1String("face=\"") + QuoteAttr(face) + QLatin1Char('"'),
                     Qt::CaseInsensitive);
        text.replace(QLatin1String("%fontsize%"),
                     size.isEmpty() ? QString() : QLatin1String("size=") + size,
                     Qt::CaseInsensitive);
        text.replace(QLatin1String("%fontcolor%"),
                     colour.isEmpty() ? QString() : QLatin1String("color=") + colour,
                     Qt::CaseInsensitive);
        break;
    }
    case 2:
        parameter = PictureParameter(element, exportMode);
        break;
    case 3: {
        QStringList colours;
        // color1 to color7 fill the pattern in that order.
        for (int n = 1; n <= 7; ++n)
            colours.append(Attr(element, Indexed("color", n)));
        text = FormatPattern(text, colours);
        break;
    }
    case 4: {
        // The template supplies the quotes around the parameter, which closes the src value and
        // adds width and height, giving e.g. pic.gif" width="100" height="50.
        parameter = PictureParameter(element, exportMode) + QLatin1String("\" width=\"")
            + Attr(element, "width") + QLatin1String("\" height=\"") + Attr(element, "height");
        if (Num(element, "highlightmode") != 0)
            text = Attr(element, "script2");
        const QString link = Attr(element, "linkurl");
        if (!link.isEmpty()) {
            QString replacement = QLatin1Char('"')
                + QuoteAttr(ResolveLink(link, Attr(element, "dlfilename"), exportMode))
                + QLatin1Char('"');
            replacement += AttrPair(QStringLiteral(" target"), Attr(element, "linktype"));
            replacement += AttrPair(QStringLiteral(" title"), Attr(element, "linktitle"));
            // Only the first "#" in quotes is replaced by the link with its target and title; a
            // template without one gets no link.
            const qsizetype at = text.indexOf(QLatin1String("\"#\""));
            if (at >= 0)
                text.replace(at, 3, replacement);
        }
        break;
    }
    case 5: {
        const int direction = Num(element, "direction");
        // Direction 1 to 3 selects script2 to script4, so direction 2 uses script3; other values
        // keep script.
        if (direction >= 1 && direction <= 3)
            text = Attr(element, Indexed("script", direction + 1));
        text.replace(QLatin1String("#id#"), Attr(element, "id"));
        text.replace(QLatin1String("#content#"),
                     ScrollingPictureList(element, exportMode, direction));
        text.replace(QLatin1String("#tdheight#"), Attr(element, "height"));
        // This case boxes itself with a sized box and background, independent of usediv below.
        text = SizedBoxStart(element, false, true) + QLatin1String("\">") + kLineBreak + text
            + QLatin1String("</div>");
        break;
    }
    default:
        break;
    }
    const QString name = Attr(element, "paramname");
    if (!name.isEmpty())
        text.replace(name, parameter);
    // With usediv set, the already boxed text of case 5 is wrapped a second time.
    if (Num(element, "usediv") == 0)
        return text;
    QString block = QLatin1String("<div style=\"position:absolute; top:") + Attr(element, "top")
        + QLatin1String("; left:") + Attr(element, "left") + QLatin1String("; z-index:")
        + Attr(element, "zorder");
    const QString background = Attr(element, "bgcolor");
    if (!background.isEmpty())
        block += QLatin1String("; background-color:") + background;
    return block + QLatin1String("\">") + kLineBreak + text + kLineBreak + QLatin1String("</div>");
}
