/*
 * Strips colour attributes from the opening FONT tag of an element's cached editing HTML, reading
 * the cache in whichever form the element holds it and writing the result back through
 * SetHtmlCode.
 */
#include "dwTextCaches.h"

#include "dwWebComponent.h"

#include <QRegularExpression>

#include <cstring>

bool DropCachedBaseColour(TXMLWebComponent &element)
{
    const int kind = element.Kind();
    if (!element.IsBound() || (kind != ctText && kind != ctMarquee && kind != ctTable))
        return false;
    // The raw cache is read in place: a text that needs nothing costs a look at its first tag.
    const pugi::xml_node node = element.Node();
    // Makes the same choice of storage as HtmlCode but keeps the raw pointer, so nothing is
    // converted when the tag does not match.
    const char *html = ParseAttrInt(node.attribute("newhtml").value()) == 1
        ? node.child("htmlcode").text().get()
        : node.attribute(kind == ctTable ? "htmlcode" : "html").value();
    while (*html == ' ' || *html == '\t' || *html == '\r' || *html == '\n')
        ++html;
    // The tag name must be followed by a space or tab, so <fontx and a bare <font are left alone.
    if (qstrnicmp(html, "<font", 5) != 0 || (html[5] != ' ' && html[5] != '\t'))
        return false;
    const char *close = std::strchr(html, '>');
    if (!close)
        return false;
    // Leading whitespace is required, so bgcolor=... stays. For example, <FONT color="#000000"
    // face="Arial"> becomes <FONT face="Arial">.
    static const QRegularExpression colour(
        QStringLiteral("\\s+color\\s*=\\s*(?:\"[^\"]*\"|'[^']*'|[^\\s>]+)"),
        QRegularExpression::CaseInsensitiveOption);
    const QString tag = QString::fromUtf8(html, close - html + 1);
    QString bare = tag;
    bare.remove(colour);
    if (bare == tag)
        return false;
    element.SetHtmlCode(bare + QString::fromUtf8(close + 1));
    return true;
}
