/*
 * Builds a whole classic HTML 4.01 page for a TXMLWebPage, or hands standards output to
 * WriteStandardsDocument. WriteDocument sorts the components by z order and scans them once for
 * flags and their horizontal extent. Head then writes the head from that scan, and BodyTag opens
 * the body. Each component's PublishedMarkup goes, in z order, into a free part or a main part,
 * and a form also gathers its fields. The call changes the page itself (its order, and possibly
 * its stored password) and can set the run's activeContent flag.
 */
#include "cwPageWriter.h"

#include "cwMarkupShared.h"
#include "gwPagePassword.h"
#include "cwPublishRun.h"
#include "cwPublishedMarkup.h"
#include "cwStandardsPage.h"
#include "dwWebComponent.h"
#include "dwWebPage.h"
#include "gwServices.h"

#include <QSet>

#include <algorithm>
#include <climits>

namespace {

// The name is inserted unquoted, so callers pass fixed names; only the content is quoted.
QString MetaName(const QString &name, const QString &content)
{
    return QStringLiteral("<meta name=\"%1\" content=\"%2\">").arg(name, QuoteAttr(content)) + kLineBreak;
}

QString MetaHttpEquiv(const QString &name, const QString &content)
{
    return QStringLiteral("<meta http-equiv=\"%1\" content=\"%2\">").arg(name, QuoteAttr(content))
           + kLineBreak;
}

// "1" and " 2 " are true; "0", "" and "yes" are false.
bool IsNonZeroInteger(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok && value != 0;
}

// activeContent comes from kinds 6 and 17 and rollovers from kinds 13 and 5. left and width are
// the horizontal extent of the counted components, and both are 0 when none count.
struct TPageScan
{
    bool activeContent = false;
    bool rollovers = false;
    int left = 0;
    int width = 0;
};

TPageScan ScanPage(const TXMLWebPage &page)
{
    TPageScan scan;
    int minLeft = INT_MAX;
    int maxRight = INT_MIN;
    for (int i = 0; i < page.ComponentCount(); ++i) {
        const TXMLWebComponent &element = *page.Components(i);
        const int kind = Num(element, "type");
        scan.activeContent |= kind == 6 || kind == 17;
        scan.rollovers |= kind == 13 || kind == 5;
        const int formType = Num(element, "formtype");
        // Left out of the extent: kinds 8 and 12 with notlimitsize, kinds 16 and 20, and kind 14
        // with formtype 1 or 8. Components at left 10 width 100 and left 50 width 200 give left 10
        // and width 240.
        const bool counts = !((kind == 8 || kind == 12) && Num(element, "notlimitsize") != 0)
                            && kind != 16 && kind != 20
                            && !(kind == 14 && (formType == 1 || formType == 8));
        if (!counts)
            continue;
        minLeft = std::min(minLeft, Num(element, "left"));
        maxRight = std::max(maxRight, Num(element, "left") + Num(element, "width"));
    }
    if (minLeft != INT_MAX) {
        scan.left = minLeft;
        scan.width = maxRight - minLeft;
    }
    return scan;
}

QString Head(TXMLWebPage &page, bool exportMode, const TPageScan &scan)
{
    const TPublishRun &run = CurrentPublishRun();
    QString head = QLatin1String("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">")
                   + kLineBreak + QLatin1String("<html>") + kLineBreak + QLatin1String("<head>")
                   + kLineBreak;
    static const char *const events[] = {"Page-Enter", "Page-Exit", "Site-Enter", "Site-Exit"};
    // Counting down writes Site-Exit first and Page-Enter last. Style 3 with duration 2 gives
    // "revealTrans(Duration=2,Transition=2)".
    for (int n = 3; n >= 0; --n) {
        const int style = page.GetInt(Indexed("effectstyle", n));
        if (style > 0) {
            head += MetaHttpEquiv(QString::fromLatin1(events[n]),
                                  QStringLiteral("revealTrans(Duration=%1,Transition=%2)")
                                      .arg(page.GetAttr(Indexed("effectduration", n)))
                                      .arg(style - 1));
        }
    }
    // An empty charsetcode is declared as iso-8859-1, which is also what EncodePage uses for an
    // empty charset.
    if (exportMode) {
        const QString charset = page.GetAttr("charsetcode");
        head += MetaHttpEquiv(QStringLiteral("content-type"),
                              QLatin1String("text/html; charset=")
                                  + (charset.isEmpty() ? QStringLiteral("iso-8859-1") : charset));
    }
    for (const char *name : {"author", "description", "keywords"}) {
        const QString value = page.GetAttr(name);
        if (!value.isEmpty())
            head += MetaName(QString::fromLatin1(name), value);
    }
    // The generator meta is left out only when the generator attribute is a nonzero integer.
    if (!IsNonZeroInteger(page.GetAttr("generator")))
        head += MetaName(QStringLiteral("generator"), QStringLiteral("Quillmark V2"));
    if (IsNonZeroInteger(page.GetAttr("imagetoolbar")))
        head += MetaHttpEquiv(QStringLiteral("imagetoolbar"), QStringLiteral("no"));
    const QString title = page.GetAttr("title");
    if (!title.isEmpty())
        head += QLatin1String("<title>") + title + QLatin1String("</title>") + kLineBreak;
    const QString headCode = page.GetAttr("headcode");
    if (!headCode.isEmpty())
        head += headCode + kLineBreak;
    if (page.GetAttr("enableprotect") == QLatin1String("1")) {
        // Only the salted hash reaches the page; a clear value of an older project is replaced.
        const QString stored = page.GetAttr("protectpassword");
        const QString hashed = HashedPagePassword(stored);
        if (hashed != stored)
            page.SetAttr("protectpassword", hashed);
        QString failed = page.GetAttr("protectfailed");
        // Escapes for a double-quoted script string. Backslashes go first so the added escapes are
        // not doubled, and "</" becomes "<\/" so the text cannot close the script element.
        failed.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
        failed.replace(QLatin1String("</"), QLatin1String("<\\/"));
        head += FormatPattern(ComponentText(QStringLiteral("JavaScripts/protect.js")), {hashed, failed})
                + kLineBreak;
    }
    // In export mode the script file is named relative to the page; in preview it is a file URL in
    // the component folder.
    const QString scriptPrefix = exportMode ? QString()
                                            : ToFileUrl(run.settings.componentFolder
                                                            + QLatin1String("JavaScripts/"),
                                                        false);
    if (!run.siteStyleText.isEmpty())
        head += kLineBreak + run.siteStyleText;
    // For example, left 10 and width 240 pass 260, the content width with an equal margin on both
    // sides.
    if (IsNonZeroInteger(page.GetAttr("align"))) {
        head += FormatPattern(ComponentText(QStringLiteral("JavaScripts/center.js")),
                              {QString::number(2 * scan.left + scan.width)});
    }
    if (scan.activeContent && run.settings.enableIEAcFix) {
        head += QLatin1String("<script src=\"") + scriptPrefix
                + QLatin1String("ac_activex.js\" type=\"text/javascript\"></script>") + kLineBreak;
    }
    if (scan.rollovers)
        head += kLineBreak + ComponentText(QStringLiteral("JavaScripts/rollimg.js")) + kLineBreak;
    return head;
}

// A background is written only when the preview background is set; export mode then uses bgoutput
// instead.
QString BodyTag(const TXMLWebPage &page, bool exportMode)
{
    QString body = QLatin1String("<body");
    const QString background = page.GetAttr("bgpreview");
    if (!background.isEmpty()) {
        body += QLatin1String(" background=\"")
                + QuoteAttr(exportMode ? page.GetAttr("bgoutput") : ToFileUrl(background, true))
                + QLatin1Char('"');
        const QString fixed = page.GetAttr("bgfixed");
        if (!fixed.isEmpty())
            body += QLatin1String(" bgProperties=\"") + QuoteAttr(fixed) + QLatin1Char('"');
    }
    for (const auto &[name, attribute] :
         {std::pair{" Text=\"", "textcolor"}, std::pair{" bgColor=\"", "backgroundcolor"},
          std::pair{" Link=\"", "hyperlinkcolor"}, std::pair{" VLink=\"", "visitlinkcolor"},
          std::pair{" ALink=\"", "activelinkcolor"}}) {
        const QString value = page.GetAttr(attribute);
        if (!value.isEmpty())
            body += QLatin1String(name) + QuoteAttr(value) + QLatin1Char('"');
    }
    const QString bodyCode = page.GetAttr("bodycode");
    if (!bodyCode.isEmpty())
        body += QLatin1Char(' ') + bodyCode;
    body += QLatin1Char('>') + kLineBreak;
    // The %s and %d placeholders are replaced across the whole body string built so far. A loop
    // value that is not an integer becomes -1.
    const QString sound = page.GetAttr("bgspreview");
    if (!sound.isEmpty()) {
        body += ComponentText(QStringLiteral("JavaScripts/bgsound.js"));
        bool ok = false;
        int loop = page.GetAttr("bgsoundloop").trimmed().toInt(&ok);
        if (!ok)
            loop = -1;
        const QString url = exportMode ? page.GetAttr("bgsoutput") : ToFileUrl(sound, true);
        body.replace(QLatin1String("%s"), QuoteAttr(url));
        body.replace(QLatin1String("%d"), QString::number(loop));
    }
    return body;
}

} // namespace

// Standards output is always UTF-8. Otherwise charsetcode is returned as stored, and empty means
// ISO-8859-1 to EncodePage.
QString WrittenPageCharset(const TXMLWebPage &page)
{
    if (RunPageOutput() == TPageOutput::Standards)
        return QStringLiteral("UTF-8");
    return page.GetAttr("charsetcode");
}

QString WriteDocument(TXMLWebPage &page, bool exportMode)
{
    if (RunPageOutput() == TPageOutput::Standards)
        return WriteStandardsDocument(page, exportMode);
    // The page's own component order changes here, and later components come later in the markup.
    page.SortByZOrder();
    const TPageScan scan = ScanPage(page);
    // The run-wide flag is only ever set here, never cleared.
    if (scan.activeContent)
        CurrentPublishRun().activeContent = true;

    QString text = Head(page, exportMode, scan);
    text.reserve(text.size() + 64 * 1024);
    text += QLatin1String("</head>") + kLineBreak + kLineBreak + BodyTag(page, exportMode);

    // Form ids are collected first, because a field can come before its form in z order.
    QSet<QString> formIds;
    for (int i = 0; i < page.ComponentCount(); ++i) {
        const TXMLWebComponent &element = *page.Components(i);
        if (Num(element, "type") == 14 && Num(element, "formtype") == 1)
            formIds.insert(Attr(element, "id"));
    }

    QString main;
    QString free;
    main.reserve(64 * 1024);
    for (int i = 0; i < page.ComponentCount(); ++i) {
        TXMLWebComponent &element = *page.Components(i);
        const int kind = Num(element, "type");
        switch (kind) {
        case 2:
        case 15:
            // If the services exist but rendering fails, the element is skipped. Without the
            // services it is written anyway.
            if (Num(element, "savetopic") != 0) {
                // Without the rich text component the block still refers to the picture's
                // place, so the element shows as a missing picture rather than vanishing.
                TRichTextServices *richText = RichTextServices();
                if (richText && !richText->RenderTextPicture(element, QString()))
                    continue;
            }
            main += PublishedMarkup(element, exportMode);
            main += kLineBreak;
            break;
        case 8:
        case 12:
            (Num(element, "notlimitsize") != 0 ? free : main) += PublishedMarkup(element, exportMode)
                                                                + kLineBreak;
            break;
        case 14:
            // Fields whose parentform is a known form are written only here, after the form's own
            // tag.
            if (Num(element, "formtype") == 1) {
                main += PublishedMarkup(element, exportMode) + kLineBreak
                        + FormFieldsMarkup(page, Attr(element, "id"), exportMode)
                        + QLatin1String("</form>") + kLineBreak;
            } else if (!formIds.contains(Attr(element, "parentform"))) {
                // A field whose form is gone stands alone rather than being lost.
                main += PublishedMarkup(element, exportMode) + kLineBreak;
            }
            break;
        case 17:
            if (Num(element, "embedtype") != 5)
                main += PublishedMarkup(element, exportMode) + kLineBreak;
            break;
        // Kind 20 is never written and is also left out of the scan's extent.
        case 20:
            break;
        default:
            main += PublishedMarkup(element, exportMode);
            main += kLineBreak;
            break;
        }
    }
    text += free + kLineBreak;
    // This is the same align test Head uses for center.js, so the container div appears exactly
    // when that script is included.
    if (IsNonZeroInteger(page.GetAttr("align"))) {
        text += QLatin1String("<div id=\"container\">") + kLineBreak + main + kLineBreak
                + QLatin1String("</div>");
    } else {
        text += main;
    }
    // No line break follows </html>; EncodePage adds the final CR LF.
    text += QLatin1String("</body>") + kLineBreak + QLatin1String("</html>");
    return text;
}
