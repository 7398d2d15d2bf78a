// Writer of the form family (14): the form's opening tag and its fields, each field placed by
// its own inline style.

#include "cwMarkupKinds.h"
#include "cwMarkupShared.h"
#include "dwWebComponent.h"

#include <QStringList>

namespace {

// The parts FieldStyle can write; callers name them in the order they should appear.
enum StylePart { Width, Height, Left, Top, ZIndex };

// Builds a position:absolute inline style from the element's attributes in the order given. Every
// part but z-index ends in "px;", while z-index has no unit and no semicolon, so each caller lists
// ZIndex last. For example, {Left, Top, ZIndex} with left 10, top 20 and zorder 3 gives
// style="position:absolute;left:10px;top:20px;z-index:3".
QString FieldStyle(const TXMLWebComponent &element, std::initializer_list<StylePart> parts)
{
    QString style = QStringLiteral(" style=\"position:absolute;");
    for (StylePart part : parts) {
        switch (part) {
        case Width: style += QLatin1String("width:") + Attr(element, "width") + QLatin1String("px;"); break;
        case Height: style += QLatin1String("height:") + Attr(element, "height") + QLatin1String("px;"); break;
        case Left: style += QLatin1String("left:") + Attr(element, "left") + QLatin1String("px;"); break;
        case Top: style += QLatin1String("top:") + Attr(element, "top") + QLatin1String("px;"); break;
        case ZIndex: style += QLatin1String("z-index:") + Attr(element, "zorder"); break;
        }
    }
    return style + QLatin1Char('"');
}

// The field's value comes from the formvalue attribute and is written through AttrPair.
QString ValueAttr(const TXMLWebComponent &element)
{
    return AttrPair(QStringLiteral(" value"), Attr(element, "formvalue"));
}

QString NameAttr(const TXMLWebComponent &element)
{
    // The name attribute is written for every field that uses this, quoted, even when formname is
    // empty.
    return QLatin1String(" name=\"") + QuoteAttr(Attr(element, "formname")) + QLatin1Char('"');
}

// Maps an index 0 to 2 onto the given table; any other value gives empty text, so the tag gets
// type="". For example, buttontype 1 with buttonTypes gives "submit", and 5 gives "".
QString TypeName(int value, const char *const (&names)[3])
{
    return value >= 0 && value < 3 ? QString::fromLatin1(names[value]) : QString();
}

// A select list: size is written only when selsize is above 1, and multiple only when that
// attribute is positive. Its options come from the options text, one "label=value" per line.
QString ListMarkup(const TXMLWebComponent &element)
{
    QString tag = QLatin1String("<select") + NameAttr(element);
    if (Num(element, "selsize") > 1)
        tag += QLatin1String(" size=\"") + QuoteAttr(Attr(element, "selsize")) + QLatin1Char('"');
    if (Num(element, "multiple") > 0)
        tag += QLatin1String(" multiple");
    tag += FieldStyle(element, {Left, Top, Width, ZIndex}) + QLatin1Char('>') + kLineBreak;

    QStringList labels;
    QStringList values;
    // CR LF is turned into LF before splitting, so no value keeps a trailing carriage return.
    const QStringList lines = QString(Attr(element, "options"))
                                  .replace(QLatin1String("\r\n"), QLatin1String("\n"))
                                  .split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        // Empty lines are dropped; a line without '=' still becomes an option, with an empty label
        // and value.
        if (line.isEmpty())
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        labels.append(eq < 0 ? QString() : line.left(eq));
        values.append(eq < 0 ? QString() : line.mid(eq + 1));
    }
    // Each label looks up the first line with the same label, ignoring case. So "Red=1" and
    // "red=2" give two options that both have the value "1".
    for (const QString &label : labels) {
        // An option's value is that of the first line with the same label.
        QString value;
        for (qsizetype j = 0; j < labels.size(); ++j) {
            if (labels.at(j).compare(label, Qt::CaseInsensitive) == 0) {
                value = values.at(j);
                break;
            }
        }
        tag += QStringLiteral("<option value=\"%1\">%2</option>").arg(QuoteAttr(value), label)
               + kLineBreak;
    }
    return tag + QLatin1String("</select>") + kLineBreak;
}

} // namespace

// Chooses the markup by formtype. Type 1 is the form's opening tag only, 2 a button, 3 a text,
// password or file input, 4 a textarea, 5 a checkbox, 6 a radio button, 7 an image button, 8 a
// hidden field and 9 a select list. Any other type gives empty text. exportMode matters only to
// the image button.
QString FormMarkup(const TXMLWebComponent &element, bool exportMode)
{
    static const char *const buttonTypes[3] = {"button", "submit", "reset"};
    static const char *const inputTypes[3] = {"text", "password", "file"};
    switch (Num(element, "formtype")) {
    case 1:
        return QLatin1String("<form") + NameAttr(element)
               + AttrPair(QStringLiteral(" target"), Attr(element, "formtarget"))
               + AttrPair(QStringLiteral(" method"), Attr(element, "method"))
               + AttrPair(QStringLiteral(" action"), Attr(element, "action"))
               + AttrPair(QStringLiteral(" enctype"), Attr(element, "enctype")) + QLatin1Char('>');
    case 2:
        return QLatin1String("<input") + NameAttr(element) + QLatin1String(" type=\"")
               + TypeName(Num(element, "buttontype"), buttonTypes) + QLatin1Char('"')
               + ValueAttr(element) + FieldStyle(element, {Left, Top, ZIndex}) + QLatin1Char('>');
    case 3: {
        QString tag = QLatin1String("<input") + NameAttr(element) + ValueAttr(element)
                      + QLatin1String(" type=\"") + TypeName(Num(element, "inputtype"), inputTypes)
                      + QLatin1Char('"');
        // maxlength is left out when it is zero.
        if (Num(element, "maxlength") != 0)
            tag += QLatin1String(" maxlength=") + Attr(element, "maxlength");
        return tag + FieldStyle(element, {Width, Left, Top, ZIndex}) + QLatin1Char('>');
    }
    case 4:
        // The textarea's content is formvalue exactly as stored.
        return QLatin1String("<textarea") + NameAttr(element)
               + FieldStyle(element, {Width, Height, Left, Top, ZIndex}) + QLatin1Char('>')
               + Attr(element, "formvalue") + QLatin1String("</textarea>");
    case 5:
        return QLatin1String("<input type=\"checkbox\"") + NameAttr(element) + ValueAttr(element)
               + (Num(element, "checked") > 0 ? QLatin1String(" checked") : QLatin1String(""))
               + FieldStyle(element, {Left, Top, ZIndex}) + QLatin1Char('>');
    case 6:
        return QLatin1String("<input type=\"radio\"") + NameAttr(element) + ValueAttr(element)
               + (Num(element, "radiostate") > 0 ? QLatin1String(" checked") : QLatin1String(""))
               + FieldStyle(element, {Left, Top, ZIndex}) + QLatin1Char('>');
    case 7:
        // The picture comes from MainSource on previewfile, with exportMode choosing between the
        // export name and the local file.
        return QLatin1String("<input type=\"image\"") + NameAttr(element)
               + FieldStyle(element, {Left, Top, ZIndex}) + QLatin1String(" border=0 src=\"")
               + MainSource(element, exportMode, "previewfile") + QLatin1String("\">");
    case 8:
        // A hidden field gets no style because it has no place on the page.
        return QLatin1String("<input type=\"hidden\"") + NameAttr(element) + ValueAttr(element)
               + QLatin1Char('>');
    case 9:
        return ListMarkup(element);
    default:
        return QString();
    }
}
