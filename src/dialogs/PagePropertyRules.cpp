/*
 * Maps a page's attributes to the Page Properties values and back. Load reads colours, texts,
 * background, charset, effects and protection, clamping numbers into the ranges the dialog offers
 * and showing the Page-Enter slot. The dialog edits the values through SelectEvent and
 * SelectCharset, and Write folds the shown effect into its slot and stores every field. The static
 * tables give list texts whose positions are the stored numbers.
 */
#include "PagePropertyRules.h"

#include "dwWebPage.h"
#include "gwPagePassword.h"

const QStringList &TPagePropertyRules::Effects()
{
    // An effect's position here is the number stored in the effectstyle attributes; Load turns any
    // number outside this list into 0, "None".
    static const QStringList items {QStringLiteral("None"),
                                    QStringLiteral("Box in"),
                                    QStringLiteral("Box out"),
                                    QStringLiteral("Circle in"),
                                    QStringLiteral("Circle out"),
                                    QStringLiteral("Wipe up"),
                                    QStringLiteral("Wipe down"),
                                    QStringLiteral("Wipe right"),
                                    QStringLiteral("Wipe left"),
                                    QStringLiteral("Vertical blinds"),
                                    QStringLiteral("Horizontal blinds"),
                                    QStringLiteral("Checkerboard across"),
                                    QStringLiteral("Checkerboard down"),
                                    QStringLiteral("Random dissolve"),
                                    QStringLiteral("Split vertical in"),
                                    QStringLiteral("Split vertical out"),
                                    QStringLiteral("Split horizontal in"),
                                    QStringLiteral("Split horizontal out"),
                                    QStringLiteral("Strips left down"),
                                    QStringLiteral("Strips left up"),
                                    QStringLiteral("Strips right down"),
                                    QStringLiteral("Strips right up"),
                                    QStringLiteral("Random bars horizontal"),
                                    QStringLiteral("Random bars vertical"),
                                    QStringLiteral("Random")};
    return items;
}

const QStringList &TPagePropertyRules::Events()
{
    static const QStringList items {QStringLiteral("Page-Enter"), QStringLiteral("Page-Exit"),
                                    QStringLiteral("Site-Enter"), QStringLiteral("Site-Exit")};
    return items;
}

const QStringList &TPagePropertyRules::Charsets()
{
    static const QStringList items {QStringLiteral("User Define"), QStringLiteral("Ansi"),
                                    QStringLiteral("UTF8")};
    return items;
}

TColor TPagePropertyRules::DefaultShown(int colourIndex)
{
    static const TColor shown[5] = {RGBColor(0, 0, 0), RGBColor(255, 255, 255), RGBColor(0, 0, 255),
                                    RGBColor(128, 0, 128), RGBColor(255, 0, 0)};
    // Indexes outside 0..4 give kNoColor.
    return colourIndex >= 0 && colourIndex < 5 ? shown[colourIndex] : kNoColor;
}

void TPagePropertyRules::SelectCharset(TPagePropertyValues &v, int item)
{
    // An unknown item falls back to Ansi; "User Define" keeps whatever code is typed.
    if (item < 0 || item > 2)
        item = 1;
    v.charsetItem = item;
    if (item == 1)
        v.charsetCode = QStringLiteral("ISO-8859-1");
    else if (item == 2)
        v.charsetCode = QStringLiteral("UTF8");
}

void TPagePropertyRules::SelectEvent(TPagePropertyValues &v, int event)
{
    // Before the first selection event is -1, so nothing is saved; an event outside 0..3 is stored
    // but leaves the shown effect and duration as they were.
    if (v.event >= 0 && v.event < 4) {
        v.effect[v.event] = v.shownEffect;
        v.duration[v.event] = v.shownDuration;
    }
    v.event = event;
    if (event >= 0 && event < 4) {
        v.shownEffect = v.effect[event];
        v.shownDuration = v.duration[event];
    }
}

TPagePropertyValues TPagePropertyRules::Load(const TXMLWebPage &p)
{
    TPagePropertyValues v;
    v.text = HtmlToColor(p.GetAttr("textcolor"));
    v.background = HtmlToColor(p.GetAttr("backgroundcolor"));
    v.link = HtmlToColor(p.GetAttr("hyperlinkcolor"));
    v.visited = HtmlToColor(p.GetAttr("visitlinkcolor"));
    v.active = HtmlToColor(p.GetAttr("activelinkcolor"));
    v.title = p.GetAttr("title");
    v.author = p.GetAttr("author");
    v.keywords = p.GetAttr("keywords");
    v.description = p.GetAttr("description");
    v.headCode = p.GetAttr("headcode");
    v.bodyCode = p.GetAttr("bodycode");
    v.fixed = p.GetAttr("bgfixed") == QLatin1String("fixed");
    v.image = p.GetAttr("bgimage");
    v.useImage = !v.image.isEmpty();
    const QString loop = p.GetAttr("bgsoundloop");
    // An empty or "-1" loop count means forever; other values are clamped to 1..9999, e.g. "0"
    // becomes 1 and "20000" becomes 9999.
    v.loopForever = loop.isEmpty() || loop == QLatin1String("-1");
    if (!v.loopForever)
        v.loops = qBound(1, p.GetInt("bgsoundloop"), 9999);
    v.music = p.GetAttr("bgsound");
    v.useMusic = !v.music.isEmpty();
    const int charset = p.GetInt("charset");
    // Stored charset -1, 0 and 1 map to items 0, 1 and 2, anything else to Ansi; only item 0 reads
    // the stored code, the others take the table's.
    v.charsetItem = charset >= -1 && charset <= 1 ? charset + 1 : 1;
    if (v.charsetItem == 0)
        v.charsetCode = p.GetAttr("charsetcode");
    else
        SelectCharset(v, v.charsetItem);
    v.align = p.GetInt("align") == 1 ? 1 : 0;
    for (int i = 0; i < 4; ++i) {
        const int effect = p.GetInt(QStringLiteral("effectstyle%1").arg(i));
        // Effects outside the list become "None"; durations are clamped to 0..100.
        v.effect[i] = effect >= 0 && effect < Effects().size() ? effect : 0;
        v.duration[i] = qBound(0, p.GetInt(QStringLiteral("effectduration%1").arg(i)), 100);
    }
    // The dialog opens on Page-Enter, whose slot is copied into the shown fields.
    SelectEvent(v, 0);
    // Only whether a password is stored is kept; the stored value itself is not loaded.
    v.hasStoredPassword = !p.GetAttr("protectpassword").isEmpty();
    v.failedLink = p.GetAttr("protectfailed");
    v.protect = p.GetInt("enableprotect") == 1;
    v.noGenerator = p.GetInt("generator") == 1;
    v.noImageToolbar = p.GetInt("imagetoolbar") == 1;
    return v;
}

// Values come by value so the SelectEvent below can fold the shown effect into its slot without
// changing the caller's copy.
void TPagePropertyRules::Write(TPagePropertyValues v, TXMLWebPage &p)
{
    p.SetAttr("textcolor", ColorToHtml(v.text));
    p.SetAttr("backgroundcolor", ColorToHtml(v.background));
    p.SetAttr("hyperlinkcolor", ColorToHtml(v.link));
    p.SetAttr("visitlinkcolor", ColorToHtml(v.visited));
    p.SetAttr("activelinkcolor", ColorToHtml(v.active));
    // Bare LF becomes CR LF and existing CR LF stays single; a lone CR is left as is. Only
    // keywords, description and head code pass through it.
    auto lines = [](QString text) {
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        return text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    };
    p.SetAttr("title", v.title);
    p.SetAttr("author", v.author);
    p.SetAttr("keywords", lines(v.keywords));
    p.SetAttr("description", lines(v.description));
    // Paths compare exactly: file names are case-sensitive here.
    if (!v.useImage) {
        p.SetAttr("bgimage", "");
        p.SetAttr("bgpreview", "");
        p.SetAttr("bgimagedata", "");
    } else if (v.image != p.GetAttr("bgimage")) {
        p.SetAttr("bgimage", v.image);
        p.SetAttr("bgpreview", v.image);
    }
    if (!v.useMusic) {
        p.SetAttr("bgsound", "");
        p.SetAttr("bgspreview", "");
    } else if (v.music != p.GetAttr("bgsound")) {
        p.SetAttr("bgsound", v.music);
        p.SetAttr("bgspreview", v.music);
    }
    p.SetAttr("bgfixed", v.fixed ? QStringLiteral("fixed") : QString());
    p.SetAttr("bgsoundloop", v.loopForever ? QStringLiteral("-1") : QString::number(v.loops));
    // Mirrors Load's mapping: item 0 with a code writes -1 and the code, UTF8 writes 1, Ansi
    // writes 0 with ISO-8859-1.
    if (v.charsetItem == 0 && !v.charsetCode.trimmed().isEmpty()) {
        p.SetAttr("charset", "-1");
        p.SetAttr("charsetcode", v.charsetCode);
    } else if (v.charsetItem == 2) {
        p.SetAttr("charset", "1");
        p.SetAttr("charsetcode", "UTF8");
    } else if (v.charsetItem == 1) {
        p.SetAttr("charset", "0");
        p.SetAttr("charsetcode", "ISO-8859-1");
    } else {
        // "User Define" without a code: the page declares ISO-8859-1.
        p.SetAttr("charset", "0");
        p.SetAttr("charsetcode", "");
    }
    p.SetAttr("align", QString::number(v.align));
    p.SetAttr("headcode", lines(v.headCode));
    p.SetAttr("bodycode", v.bodyCode);
    // Re-selecting the current event stores the shown effect and duration into its slot before the
    // four slots are written.
    SelectEvent(v, v.event);
    for (int i = 0; i < 4; ++i) {
        p.SetAttr(QStringLiteral("effectstyle%1").arg(i), QString::number(v.effect[i]));
        p.SetAttr(QStringLiteral("effectduration%1").arg(i), QString::number(v.duration[i]));
    }
    // Removal runs first, so a newly typed password still wins when both are set; it is stored as
    // HashPagePassword returns it.
    if (v.removePassword)
        p.SetAttr("protectpassword", "");
    if (!v.newPassword.isEmpty())
        p.SetAttr("protectpassword", HashPagePassword(v.newPassword));
    p.SetAttr("protectfailed", v.failedLink);
    p.SetAttr("enableprotect", v.protect ? "1" : "0");
    p.SetAttr("generator", v.noGenerator ? "1" : "0");
    p.SetAttr("imagetoolbar", v.noImageToolbar ? "1" : "0");
}
