// The standards page: the same elements as the Classic HTML page in the same stacking order,
// read into a tree with an HTML5 parser and written back in their standards form. Each element's
// box is placed by one rule of the page's style block; what the user typed (HTML code elements,
// code before and after an element, head and body code) is written as typed.

#include "cwStandardsPage.h"

#include "cwHtmlTree.h"
#include "cwMarkupShared.h"
#include "cwModernMarkup.h"
#include "cwPageStyles.h"
#include "cwPublishRun.h"
#include "cwPublishedMarkup.h"
#include "cwStandardsKinds.h"
#include "dwWebComponent.h"
#include "dwWebPage.h"
#include "gwPagePassword.h"
#include "gwServices.h"

#include <QHash>
#include <QLocale>
#include <QSet>

#include <algorithm>
#include <climits>

namespace {

// Layout rules of the pages earlier versions wrote (which browsers drew in their compatibility
// mode), so that a page looks the same. They weigh nothing: any rule of the site's own style
// sheet wins over them.
const char *const kCompatibilityRules
    = ":where(table) { font-size:medium; font-weight:normal; font-style:normal; "
      "font-variant:normal; line-height:normal; white-space:normal; text-align:start; }\r\n"
      ":where(form) { margin-bottom:1em; }\r\n"
      ":where(.qm-center) { text-align:center; }\r\n"
      ":where(.qm-center > table) { margin-left:auto; margin-right:auto; }\r\n"
      "@media (prefers-reduced-motion: reduce) { .qm-marquee > div { animation:none; } }\r\n";

// True only for text that reads as a non-zero integer after trimming; empty text, non-numeric text
// and "0" all give false.
bool IsNonZeroInteger(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok && value != 0;
}

// What Write needs from one pass over the elements: whether the swap script is needed, and the
// horizontal extent of the elements that take part in the layout.
struct TPageScan
{
    bool swaps = false;
    // The leftmost left edge and the span to the rightmost right edge; both stay 0 when no element
    // counts.
    int left = 0;
    int width = 0;
};

// The swap flag looks at every element. The extent leaves out script and HTML code elements that
// are not limited in size, kind 16 and kind 20, and form elements of formtype 1 or 8. For example,
// boxes at left 40 width 200 and left 300 width 100 give left 40 and width 360.
TPageScan ScanPage(const TXMLWebPage &page)
{
    TPageScan scan;
    int minLeft = INT_MAX;
    int maxRight = INT_MIN;
    for (int i = 0; i < page.ComponentCount(); ++i) {
        const TXMLWebComponent &element = *page.Components(i);
        const int kind = Num(element, "type");
        scan.swaps |= UsesSwapScript(element);
        const int formType = Num(element, "formtype");
        const bool counts = !((kind == 8 || kind == 12) && Num(element, "notlimitsize") != 0)
            && kind != 16 && kind != 20 && !(kind == 14 && (formType == 1 || formType == 8));
        if (!counts)
            continue;
        minLeft = std::min(minLeft, Num(element, "left"));
        maxRight = std::max(maxRight, Num(element, "left") + Num(element, "width"));
    }
    // If minLeft is still INT_MAX, no element counted and the zero defaults stay.
    if (minLeft != INT_MAX) {
        scan.left = minLeft;
        scan.width = maxRight - minLeft;
    }
    return scan;
}

// The language of the page: the locale's language, "en" for the C locale.
QString PageLanguage()
{
    const QLocale locale;
    if (locale.language() == QLocale::C)
        return QStringLiteral("en");
    // Takes the part before the first underscore, so "de_AT" gives "de"; a name with no
    // underscore, or one that starts with an underscore, is used whole.
    const QString name = locale.name();
    const qsizetype cut = name.indexOf(QLatin1Char('_'));
    return cut > 0 ? name.left(cut) : name;
}

// Only the content is escaped; callers pass fixed names.
QString MetaName(const QString &name, const QString &content)
{
    return QLatin1String("<meta name=\"") + name + QLatin1String("\" content=\"")
        + EscapeMarkup(content) + QLatin1String("\">") + kLineBreak;
}

// Writes one page. The body is laid out first, which collects box rules, taken ids and hoisted
// style elements. Only then is the head built, because its style block needs all of them. The id
// sets and the style block only grow, so a writer serves a single page.
class TStandardsWriter
{
public:
    // m_modernizer is declared after m_styles and m_ids, so both exist when it is built on them;
    // keep that declaration order.
    TStandardsWriter(TXMLWebPage &page, bool exportMode)
        : m_page(page)
        , m_exportMode(exportMode)
        , m_modernizer(m_styles, m_ids)
    {
    }

    QString Write();

private:
    QString Head(const TPageScan &scan, const QString &styleBlock);
    QString Body();
    void BodyRules();
    // The element's block with its typed code before and after.
    QString ElementBlock(const TXMLWebComponent &element);
    // Places the positioned boxes of a parsed block by rules of the style block.
    void PlaceBoxes(THtmlNode &fragment, const QString &elementId);
    void PlaceBox(THtmlNode &box, const QString &elementId);
    QString Modernized(const QString &html, const QString &elementId);
    QString FormBlock(const TXMLWebComponent &form);
    // Markup of ours that is not an element's (component scripts): read and written back.
    QString Cleaned(const QString &html);
    // The same for the head's style sheets and scripts, which hold no ids or classes and are
    // the same on every page of a run: kept for the next page.
    QString CleanedHeadPart(const QString &html);

    TXMLWebPage &m_page;
    bool m_exportMode;
    TPageStyles m_styles;
    // Every id taken on the page, seeded in Write with all the element ids and "container".
    QSet<QString> m_ids;
    QSet<QString> m_elementIds; // ids of the page's elements, given to their first boxes
    QStringList m_bodyStyles; // style elements taken out of the body, for the head
    TModernizer m_modernizer;
};

void TStandardsWriter::PlaceBox(THtmlNode &box, const QString &elementId)
{
    // The element's first box takes the element's id, whatever the classic box was called;
    // further boxes keep theirs where it is free.
    QString id;
    // Removing the id makes a second box of the same element take the else branch, where TakeId is
    // asked for the box's own id, or the element's id if the box has none.
    if (m_elementIds.contains(elementId)) {
        m_elementIds.remove(elementId);
        id = elementId;
    } else {
        const QString own = box.Attr(QStringLiteral("id")).trimmed();
        id = m_modernizer.TakeId(own.isEmpty() ? elementId : own);
    }
    box.SetAttr(QStringLiteral("id"), id);
    m_modernizer.Claim(&box);
    // The inline style moves into an id rule of the style block, leaving the box without a style
    // attribute.
    m_styles.AddIdRule(id, box.TakeAttr(QStringLiteral("style")));
}

// Only direct children are examined, except that forms are entered, so a box nested inside some
// other element keeps its inline style. The test is a plain text match on "position:absolute", the
// spelling that BoxStyle and NavBar write.
void TStandardsWriter::PlaceBoxes(THtmlNode &fragment, const QString &elementId)
{
    for (auto &child : fragment.children) {
        if (child->kind != THtmlNode::Element)
            continue;
        if (child->Attr(QStringLiteral("style")).contains(QLatin1String("position:absolute"))) {
            PlaceBox(*child, elementId);
        } else if (child->tag == QLatin1String("form")) {
            PlaceBoxes(*child, elementId);
        }
    }
}

// Boxes get their ids and rules first, so the modernizer works on a tree whose boxes no longer
// carry inline position styles.
QString TStandardsWriter::Modernized(const QString &html, const QString &elementId)
{
    auto fragment = ParseHtmlFragment(html);
    PlaceBoxes(*fragment, elementId);
    m_modernizer.Modernize(*fragment);
    return SerializeChildren(*fragment);
}

// Like Modernized, but it places no boxes. It is used for scripts and head parts, which contain no
// element boxes.
QString TStandardsWriter::Cleaned(const QString &html)
{
    auto fragment = ParseHtmlFragment(html);
    m_modernizer.Modernize(*fragment);
    return SerializeChildren(*fragment);
}

// The cache is static, so it outlives this writer and serves later pages. It is keyed by the exact
// input text and is emptied completely once it holds 16 entries, which bounds its size.
QString TStandardsWriter::CleanedHeadPart(const QString &html)
{
    static QHash<QString, QString> done;
    const auto found = done.constFind(html);
    if (found != done.constEnd())
        return found.value();
    if (done.size() >= 16)
        done.clear();
    const QString cleaned = Cleaned(html);
    done.insert(html, cleaned);
    return cleaned;
}

QString TStandardsWriter::ElementBlock(const TXMLWebComponent &element)
{
    const int kind = Num(element, "type");
    const QString id = Attr(element, "id");
    QString block;
    // In both branches the code before and after is added around the finished block, outside any
    // parsing, so it is written exactly as typed.
    if (kind == 12) {
        // HTML code is written as the user typed it; only its box is ours.
        const QString code = Attr(element, "script");
        // Not limited in size: the code goes out with no box of its own.
        if (Num(element, "notlimitsize") != 0) {
            block = kLineBreak + code;
        } else {
            // The box is built as a node rather than as text, and the code is added as a raw
            // child, so the typed code is never parsed.
            auto box = THtmlNode::MakeElement(QStringLiteral("div"));
            box->SetAttr(QStringLiteral("id"), id);
            box->SetAttr(QStringLiteral("style"),
                         QStringLiteral("position:absolute; overflow:hidden; left:%1px; top:%2px; "
                                        "width:%3px; height:%4px; z-index:%5")
                             .arg(Num(element, "left"))
                             .arg(Num(element, "top"))
                             .arg(Num(element, "width"))
                             .arg(Num(element, "height"))
                             .arg(Num(element, "zorder")));
            PlaceBox(*box, id);
            box->Append(THtmlNode::MakeRaw(kLineBreak + code));
            block = SerializeNode(*box) + kLineBreak;
            // This box is serialized directly and never passes through Modernize, and the claim
            // PlaceBox made on it is dropped here.
            m_modernizer.ForgetClaims();
        }
    } else {
        block = StandardsBlock(element, m_exportMode);
        // Kinds without a standards block give nothing, without their code before and after
        // either.
        if (block.isEmpty())
            return block;
        block = Modernized(block, id);
    }
    return Attr(element, "codebefore") + block + Attr(element, "codeafter");
}

QString TStandardsWriter::FormBlock(const TXMLWebComponent &form)
{
    // The form and its fields are read as one piece, so that the fields land inside the form.
    QString html = StandardsBlock(form, m_exportMode) + kLineBreak;
    QList<const TXMLWebComponent *> fields;
    const QString formId = Attr(form, "id");
    // The fields are the kind 14 elements whose parentform names this form, in page order; the
    // form itself is excluded.
    for (int i = 0; i < m_page.ComponentCount(); ++i) {
        const TXMLWebComponent &element = *m_page.Components(i);
        if (Num(element, "type") == 14 && Attr(element, "parentform") == formId
            && &element != &form)
            fields.append(&element);
    }
    // The closing tag is appended for parsing; the fields are then added to the parsed form node,
    // which keeps them inside the form.
    auto fragment = ParseHtmlFragment(html + QLatin1String("</form>"));
    THtmlNode *formNode = nullptr;
    for (auto &child : fragment->children)
        if (child->IsElement("form"))
            formNode = child.get();
    // If there is no top-level form after parsing, only the form's own block is cleaned and
    // written, without its fields or its code before and after.
    if (!formNode)
        return Cleaned(html);
    for (const TXMLWebComponent *field : fields) {
        // Each field's boxes get their rules before the nodes move into the form.
        auto fieldFragment = ParseHtmlFragment(StandardsBlock(*field, m_exportMode));
        PlaceBoxes(*fieldFragment, Attr(*field, "id"));
        for (auto &child : fieldFragment->children)
            formNode->Append(std::move(child));
        formNode->Append(THtmlNode::MakeText(kLineBreak));
        // Clears the moved-from entries out of the field fragment.
        fieldFragment->children.clear();
    }
    // A single Modernize pass over the whole form, fields included.
    m_modernizer.Modernize(*fragment);
    return Attr(form, "codebefore") + SerializeChildren(*fragment) + Attr(form, "codeafter")
        + kLineBreak;
}

// Page colours and the background become :where rules, which weigh nothing against the site's
// style sheet. Each part is added only when its stored value is non-empty, and no body rule is
// added when every value is empty.
void TStandardsWriter::BodyRules()
{
    QString body;
    const QString text = m_page.GetAttr("textcolor");
    if (!text.isEmpty())
        body += QLatin1String("color:") + text + QLatin1Char(';');
    const QString colour = m_page.GetAttr("backgroundcolor");
    if (!colour.isEmpty())
        body += QLatin1String("background-color:") + colour + QLatin1Char(';');
    const QString background = m_page.GetAttr("bgpreview");
    if (!background.isEmpty()) {
        body += QLatin1String("background-image:")
            + CssUrl(m_exportMode ? m_page.GetAttr("bgoutput") : ToFileUrl(background, true))
            + QLatin1Char(';');
        // Fixed attachment applies only for a stored "fixed", in any case, with surrounding spaces
        // trimmed.
        if (m_page.GetAttr("bgfixed").trimmed().compare(QLatin1String("fixed"), Qt::CaseInsensitive)
            == 0)
            body += QLatin1String("background-attachment:fixed;");
    }
    if (!body.isEmpty())
        m_styles.AddRule(QStringLiteral(":where(body)"), body);
    // Each link state gets a colour rule only when its stored colour is non-empty.
    for (const auto &[selector, attribute] : {std::pair {":where(a:link)", "hyperlinkcolor"},
                                              std::pair {":where(a:visited)", "visitlinkcolor"},
                                              std::pair {":where(a:active)", "activelinkcolor"}}) {
        const QString value = m_page.GetAttr(attribute);
        if (!value.isEmpty())
            m_styles.AddRule(QString::fromLatin1(selector), QLatin1String("color:") + value);
    }
}

QString TStandardsWriter::Head(const TPageScan &scan, const QString &styleBlock)
{
    const TPublishRun &run = CurrentPublishRun();
    // The head is written in this order: doctype, charset and title, the metas, the style block,
    // the site style sheet, the user's head code, the hoisted element styles, and then the protect
    // and swap scripts.
    QString head = QLatin1String("<!DOCTYPE html>") + kLineBreak + QLatin1String("<html lang=\"")
        + EscapeMarkup(PageLanguage()) + QLatin1String("\">") + kLineBreak + QLatin1String("<head>")
        + kLineBreak + QLatin1String("<meta charset=\"utf-8\">") + kLineBreak;
    QString title = m_page.GetAttr("title").trimmed();
    // The title falls back to the page's name, then to "Page".
    if (title.isEmpty())
        title = m_page.Name().trimmed();
    if (title.isEmpty())
        title = QStringLiteral("Page");
    head += QLatin1String("<title>") + EscapeMarkup(title) + QLatin1String("</title>") + kLineBreak;
    for (const char *name : {"author", "description", "keywords"}) {
        const QString value = m_page.GetAttr(name);
        if (!value.isEmpty())
            head += MetaName(QString::fromLatin1(name), value);
    }
    // The generator meta is written unless the stored generator reads as a non-zero integer.
    if (!IsNonZeroInteger(m_page.GetAttr("generator")))
        head += MetaName(QStringLiteral("generator"), QStringLiteral("Quillmark V2"));
    head += QLatin1String("<style>") + kLineBreak + styleBlock + QLatin1String("</style>")
        + kLineBreak;
    if (!run.siteStyleText.isEmpty())
        head += CleanedHeadPart(run.siteStyleText) + kLineBreak;
    const QString headCode = m_page.GetAttr("headcode");
    if (!headCode.isEmpty())
        head += headCode + kLineBreak;
    // Style sheets of the elements, in the order the body had them.
    for (const QString &style : m_bodyStyles)
        head += style + kLineBreak;
    if (m_page.GetAttr("enableprotect") == QLatin1String("1")) {
        const QString stored = m_page.GetAttr("protectpassword");
        const QString hashed = HashedPagePassword(stored);
        // When the hash differs from the stored value, the page's stored password is replaced by
        // the hash.
        if (hashed != stored)
            m_page.SetAttr("protectpassword", hashed);
        QString failed = m_page.GetAttr("protectfailed");
        failed.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
            .replace(QLatin1Char('"'), QLatin1String("\\\""));
        failed.replace(QLatin1String("</"), QLatin1String("<\\/"));
        head += Cleaned(FormatPattern(ComponentText(QStringLiteral("JavaScripts/protect.js")),
                                      {hashed, failed}))
            + kLineBreak;
    }
    if (scan.swaps)
        head += CleanedHeadPart(ComponentText(QStringLiteral("JavaScripts/swapimg.js")))
            + kLineBreak;
    return head;
}

QString TStandardsWriter::Write()
{
    // Sorting first makes page order the stacking order, which ScanPage, FormBlock and the element
    // loop all follow.
    m_page.SortByZOrder();
    m_modernizer.SetHoistStyles(true);
    const TPageScan scan = ScanPage(m_page);
    for (int i = 0; i < m_page.ComponentCount(); ++i)
        m_elementIds.insert(Attr(*m_page.Components(i), "id"));
    // "container" is reserved so that no box or generated id takes the id of the centring div.
    m_ids = m_elementIds;
    m_ids.insert(QStringLiteral("container"));

    // Ids of formtype 1 forms. Fields whose parentform is one of these ids are written inside
    // their form by FormBlock and skipped in the loop below.
    QSet<QString> formIds;
    for (int i = 0; i < m_page.ComponentCount(); ++i) {
        const TXMLWebComponent &element = *m_page.Components(i);
        if (Num(element, "type") == 14 && Num(element, "formtype") == 1)
            formIds.insert(Attr(element, "id"));
    }
    QString main;
    QString free;
    for (int i = 0; i < m_page.ComponentCount(); ++i) {
        TXMLWebComponent &element = *m_page.Components(i);
        const int kind = Num(element, "type");
        switch (kind) {
        case 2:
        case 15:
            // A text saved as a picture is rendered first, and the element is left out if
            // rendering fails. Without rich-text services, it is written as usual.
            if (Num(element, "savetopic") != 0) {
                TRichTextServices *richText = RichTextServices();
                if (richText && !richText->RenderTextPicture(element, QString()))
                    continue;
            }
            main += ElementBlock(element) + kLineBreak;
            break;
        case 8:
        case 12:
            (Num(element, "notlimitsize") != 0 ? free : main) += ElementBlock(element) + kLineBreak;
            break;
        case 14:
            if (Num(element, "formtype") == 1)
                main += FormBlock(element);
            else if (!formIds.contains(Attr(element, "parentform")))
                main += ElementBlock(element) + kLineBreak;
            break;
        case 17:
            // Media elements with embedtype 5 are not written.
            if (Num(element, "embedtype") != 5)
                main += ElementBlock(element) + kLineBreak;
            break;
        case 20:
            break;
        default:
            main += ElementBlock(element) + kLineBreak;
            break;
        }
    }

    QString body = Body() + free + kLineBreak;
    // When centred, the container is as wide as the elements' extent plus the left margin on both
    // sides. For example, left 40 and width 360 give 440px.
    if (IsNonZeroInteger(m_page.GetAttr("align"))) {
        m_styles.AddRule(QStringLiteral("#container"),
                         QStringLiteral("position:relative; width:%1px; margin-left:auto; "
                                        "margin-right:auto")
                             .arg(2 * scan.left + scan.width));
        body += QLatin1String("<div id=\"container\">") + kLineBreak + main + kLineBreak
            + QLatin1String("</div>");
    } else {
        body += main;
    }
    body += QLatin1String("</body>") + kLineBreak + QLatin1String("</html>");
    // Hoisted styles are collected and hoisting is switched off before Head cleans its scripts.
    m_bodyStyles = m_modernizer.HoistedStyles();
    m_modernizer.SetHoistStyles(false);
    BodyRules();
    // The compatibility rules come first in the style block, followed by the page's own rules.
    const QString styleBlock = QLatin1String(kCompatibilityRules) + m_styles.Text();
    return Head(scan, styleBlock) + QLatin1String("</head>") + kLineBreak + kLineBreak + body;
}

QString TStandardsWriter::Body()
{
    QString body = QLatin1String("<body");
    const QString bodyCode = m_page.GetAttr("bodycode");
    // The body code goes into the body tag as typed.
    if (!bodyCode.isEmpty())
        body += QLatin1Char(' ') + bodyCode;
    body += QLatin1Char('>') + kLineBreak;
    const QString sound = m_page.GetAttr("bgspreview");
    if (!sound.isEmpty()) {
        QString script = ComponentText(QStringLiteral("JavaScripts/bgsound.js"));
        bool ok = false;
        // A loop count that does not parse becomes -1.
        int loop = m_page.GetAttr("bgsoundloop").trimmed().toInt(&ok);
        if (!ok)
            loop = -1;
        const QString url = m_exportMode ? m_page.GetAttr("bgsoutput") : ToFileUrl(sound, true);
        // The script's %s and %d markers get the quoted sound URL and the loop count.
        script.replace(QLatin1String("%s"), QuoteAttr(url));
        script.replace(QLatin1String("%d"), QString::number(loop));
        body += Cleaned(script);
    }
    return body;
}

} // namespace

// Each page gets a fresh writer, so one page's ids and rules never reach another; only the
// head-part cache is shared between pages.
QString WriteStandardsDocument(TXMLWebPage &page, bool exportMode)
{
    TStandardsWriter writer(page, exportMode);
    return writer.Write();
}
