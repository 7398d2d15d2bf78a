// Writer of the navigation bar (5): one positioned rollover picture per button; the button
// pictures are drawn beforehand by the navigation bar renderer.

#include "cwMarkupKinds.h"
#include "cwMarkupShared.h"
#include "dwNumberedAttrs.h"
#include "dwWebComponent.h"

// Button n is placed step * n pixels from the element's left (horizontal) or top (vertical), where
// step is the button size plus navspace. Left 10, navwidth 80 and navspace 5 give buttons at 10,
// 95 and 180.
QString NavBarMarkup(const TXMLWebComponent &element, bool exportMode)
{
    // The quoted id names the images and the sound embed; PlainBoxStart gets the raw id because it
    // quotes it itself.
    const QString id = QuoteAttr(Attr(element, "id"));
    const bool vertical = Num(element, "navstyle") != 0;
    const int left = Num(element, "left");
    const int top = Num(element, "top");
    const int step = vertical ? Num(element, "navheight") + Num(element, "navspace")
                              : Num(element, "navwidth") + Num(element, "navspace");
    const bool hasSound = !Attr(element, "mouseoversound").isEmpty();
    const QString alt = QuoteAttr(Attr(element, "alt"));

    QString block;
    // navcount gives the button count; series 0, 1 and 2 hold each button's link, download name
    // and target.
    const TNumberedAttrs buttons(element, "navcount", {"navurl", "navdl", "navtarget"});
    for (int n = 0; n < buttons.Count(); ++n) {
        // Each button uses two pictures from the same base name: base + "i.gif" shown normally,
        // and base + "a.gif" swapped in on hover and preloaded.
        const QString base = exportMode
            ? Attr(element, "exportfilename") + QString::number(n)
            : ToFileUrl(Attr(element, "preview") + QString::number(n), false);
        const QString name = id + QString::number(n);
        block += PlainBoxStart(Attr(element, "id"), vertical ? left : left + step * n,
                               vertical ? top + step * n : top, Num(element, "zorder"))
            + QLatin1String("\">");
        block += QStringLiteral("<a onMouseOut=\"MM_swapImgRestore()\" "
                                "onMouseOver=\"MM_swapImage('%1','','%2',1)")
                     .arg(name, base + QLatin1String("a.gif"));
        // jsPlay names the embed id + "sound", which is written once after the loop.
        if (hasSound)
            block += QLatin1String(";jsPlay('") + id + QLatin1String("sound')");
        block += QLatin1Char('"');
        const QString link = buttons.Text(0, n);
        if (!link.isEmpty()) {
            block += AttrPair(QStringLiteral(" href"),
                              ResolveLink(link, buttons.Text(1, n), exportMode));
            block += AttrPair(QStringLiteral(" target"), buttons.Text(2, n));
        } else {
            // A button without a link still gets href="#" and no target.
            block += AttrPair(QStringLiteral(" href"), QStringLiteral("#"));
        }
        block += QLatin1String("><img name=\"") + name
            + QLatin1String("\" onLoad=\"MM_preloadImages('") + base
            + QLatin1String("a.gif')\" alt=\"") + alt + QLatin1String("\" border=0 src=\"") + base
            + QLatin1String("i.gif\"></a></div>") + kLineBreak;
    }
    // The sound player has zero size and is hidden, so it takes no room on the page.
    if (hasSound) {
        const QString sound = exportMode ? Attr(element, "exportsound")
                                         : ToFileUrl(Attr(element, "mouseoversound"), true);
        block += QLatin1String("<embed name=\"") + id + QLatin1String("sound\" src=\"") + sound
            + QLatin1String("\" TYPE=\"application/x-mplayer2\" autostart=\"false\" mastersound "
                            "hidden=\"true\" volume=100 width=0 height=0>")
            + kLineBreak;
    }
    return block;
}
