/*
 * Converts between one page element's stored attributes and the values its Properties dialog
 * edits. Load chooses the visible tabs and the front tab by element kind, then reads attributes
 * into TComponentPropertyValues, replacing zero or out-of-range values with the dialog defaults.
 * CheckValues cleans the export file name before OK. Write stores the values back, writing colours
 * and borders only when Load marked that tab shown, and otherwise only the kind's own attributes.
 * Many values are stored as "1"/"0" text or left empty when they equal the default Load would fall
 * back to.
 */
#include "ComponentPropertyRules.h"

#include "dwWebComponent.h"
#include "dwWebPage.h"

#include <QFileInfo>

namespace {

// An empty path is refused before QFileInfo; a directory fails isFile.
bool FileExistsAt(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// Example: "slide" in Behaviors gives 2; an unknown or empty text gives the fallback.
int IndexIn(const QStringList &items, const QString &text, int fallback)
{
    const qsizetype i = items.indexOf(text);
    return i >= 0 ? int(i) : fallback;
}

// Load reads these back with GetInt(...) != 0.
QString Flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// The image and image-button rule: a different existing file replaces the picture; local
// paths compare exactly (file names are case-sensitive here).
void WritePictureFile(const TComponentPropertyValues &v, TXMLWebComponent &e, bool httpAllowed)
{
    // Choosing the file already in src leaves the stored origin sizes untouched.
    if (FileExistsAt(v.file) && v.file != e.GetAttr("src")) {
        int w = v.chosenWidth, h = v.chosenHeight;
        // A typed path was never measured by "Browse...": read its size now.
        if ((w == 0 || h == 0) && !GetImageSize(v.file, w, h))
            w = h = 0;
        e.SetAttr("src", v.file);
        e.SetAttr("previewfile", v.file);
        e.SetInt("originwidth", w);
        e.SetInt("originheight", h);
    } else if (httpAllowed && v.file.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)) {
        e.SetAttr("src", v.file);
        e.SetAttr("previewfile", v.file);
    }
    // The export flag is written on every call, whether or not the file changed.
    e.SetAttr("changefilename", Flag(v.exportChecked));
    if (v.exportChecked)
        e.SetAttr("filename", v.exportName);
}

} // namespace

const QStringList &TComponentPropertyRules::BorderStyles()
{
    // The position is the borderstyle number stored on the element; Load turns an out-of-range
    // number into 0, "none".
    static const QStringList items {QStringLiteral("none"),         QStringLiteral("solid"),
                                    QStringLiteral("double"),       QStringLiteral("groove"),
                                    QStringLiteral("ridge"),        QStringLiteral("inset"),
                                    QStringLiteral("window-inset"), QStringLiteral("outset")};
    return items;
}

const QStringList &TComponentPropertyRules::Behaviors()
{
    // Write stores index 0 as an empty attribute, so the first entry is the default; Directions
    // works the same way.
    static const QStringList items {QStringLiteral("scroll"), QStringLiteral("alternate"),
                                    QStringLiteral("slide")};
    return items;
}

const QStringList &TComponentPropertyRules::Directions()
{
    static const QStringList items {QStringLiteral("Left"), QStringLiteral("Right"),
                                    QStringLiteral("Up"), QStringLiteral("Down")};
    return items;
}

const QStringList &TComponentPropertyRules::Wmodes()
{
    // The position is the wmode number Write stores; Load also maps a stored name through this
    // list.
    static const QStringList items {QStringLiteral("window"), QStringLiteral("opaque"),
                                    QStringLiteral("transparent")};
    return items;
}

bool TComponentPropertyRules::HasDialog(int kind)
{
    // Inclusive at ctText, exclusive at ctKindCount.
    return kind >= ctText && kind < ctKindCount;
}

TComponentPropertyValues TComponentPropertyRules::Load(const TXMLWebComponent &e,
                                                       const TXMLWebPage *page)
{
    TComponentPropertyValues v;
    const int kind = e.Kind();
    v.kind = kind;
    // General is always shown, and front stays ptGeneral unless the kind's case names another tab.
    v.shown[ptGeneral] = true;
    auto show = [&v](TPropertyTab tab, bool front = false) {
        v.shown[tab] = true;
        if (front)
            v.front = tab;
    };
    // Text and table mark no front tab, so their dialog opens on General.
    switch (kind) {
    case ctText:
    case ctTable:
        show(ptColorsBorders);
        show(ptConvertToImage);
        break;
    case ctImage:
        show(ptColorsBorders);
        show(ptImage, true);
        break;
    case ctShape:
    case ctRoundRect:
    case ctEllipse:
        show(ptColorsBorders, true);
        break;
    case ctFlash:
        show(ptFlash, true);
        break;
    case ctMarquee:
        show(ptColorsBorders);
        show(ptMarquee, true);
        break;
    case ctHr:
        show(ptHorizontalRule, true);
        break;
    case ctHtml:
        show(ptHtmlCode, true);
        break;
    case ctForm:
        show(ptForm, true);
        break;
    case ctBookmark:
        show(ptBookmark, true);
        break;
    case ctEmbed:
        show(ptPlugIn, true);
        show(ptParameters);
        break;
    default:
        break;
    }

    // Border
    v.borderStyle = e.GetInt("borderstyle");
    // Example: a stored 9 with eight styles in the list becomes 0.
    if (v.borderStyle < 0 || v.borderStyle >= BorderStyles().size())
        v.borderStyle = 0;
    v.borderWidth = e.GetInt("borderwidth");
    // A stored width of 0 becomes 3, which is then what Write stores.
    if (v.borderWidth == 0)
        v.borderWidth = 3;
    const QString border = e.GetAttr("bordercolor");
    // A missing border colour becomes grey 128,128,128, while bgcolor goes through HtmlToColor as
    // stored.
    v.borderColour = border.isEmpty() ? RGBColor(128, 128, 128) : HtmlToColor(border);
    v.fillColour = HtmlToColor(e.GetAttr("bgcolor"));

    v.left = e.GetAttr("left");
    v.top = e.GetAttr("top");
    v.width = e.GetAttr("width");
    v.height = e.GetAttr("height");
    v.alt = e.GetAttr("alt");
    v.file = e.GetAttr("src");
    v.exportName = e.GetAttr("filename");
    v.exportChecked = e.GetInt("changefilename") != 0;
    v.originWidth = e.GetInt("originwidth");
    v.originHeight = e.GetInt("originheight");

    switch (kind) {
    case ctText:
    case ctTable:
        v.txtToPic = e.GetInt("savetopic") != 0;
        break;
    case ctImage:
        // The "General" tab shows the picture inside its border, at the width OK writes
        // (3 when none is stored), so that OK without changes keeps the outer size.
        if (e.GetInt("borderstyle") != 0) {
            // bw already has 0 replaced by 3, matching what Write adds back. Example: an element
            // 110 wide with a border width of 5 shows 100.
            const int bw = v.borderWidth;
            v.width = QString::number(e.Width() - 2 * bw);
            v.height = QString::number(e.Height() - 2 * bw);
        }
        break;
    case ctShape:
    case ctRoundRect:
    case ctEllipse: {
        v.outlinePage = true;
        v.outline = e.GetInt("spborder") != 0;
        // Shapes replace a stored 0 with 1 instead of the 3 set above.
        v.borderWidth = e.GetInt("borderwidth") == 0 ? 1 : e.GetInt("borderwidth");
        v.fillStyle = e.GetInt("fillstyle");
        const QString from = e.GetAttr("fromcolor");
        if (!from.isEmpty())
            v.fromColour = HtmlToColor(from);
        const QString to = e.GetAttr("tocolor");
        if (!to.isEmpty())
            v.toColour = HtmlToColor(to);
        // The fill picture and its mode are read only for a picture fill (-1).
        if (v.fillStyle == -1) {
            v.fillPicture = e.GetAttr("fillimage");
            v.fillMode = e.GetInt("fillmode");
        }
        // Round rectangles and ellipses keep a solid fill in fromcolor, since Write clears bgcolor
        // and writes fromcolor, so the fill colour is taken from there.
        if (kind != ctShape && v.fillStyle == 0)
            v.fillColour = HtmlToColor(from);
        // A stored radius of 0 keeps the default of 20.
        if (kind == ctRoundRect && e.GetInt("radius") != 0)
            v.radius = e.GetInt("radius");
        break;
    }
    case ctFlash:
        // The name is looked up first, then a stored number 1 or 2 overrides it. Write stores the
        // index as a number, so elements saved by this dialog are read through the numeric branch.
        v.wmode = IndexIn(Wmodes(), e.GetAttr("wmode"), 0);
        if (const int m = e.GetInt("wmode"); m > 0 && m < 3)
            v.wmode = m;
        v.loop = e.GetInt("loop") != 0;
        v.autoplay = e.GetInt("autoplay") != 0;
        v.flashVars = e.GetAttr("flashvars");
        break;
    case ctMarquee:
        v.behavior = IndexIn(Behaviors(), e.GetAttr("behavior"), 0);
        v.direction = IndexIn(Directions(), e.GetAttr("direction"), 0);
        // Zero keeps the defaults 85, 6 and -1, which Write in turn stores as empty attributes.
        if (e.GetInt("scrolldelay") != 0)
            v.scrollDelay = e.GetInt("scrolldelay");
        if (e.GetInt("scrollamount") != 0)
            v.scrollAmount = e.GetInt("scrollamount");
        if (e.GetInt("loop") != 0)
            v.loopCount = e.GetInt("loop");
        break;
    case ctHr:
        if (e.GetInt("hrsize") != 0)
            v.hrSize = e.GetInt("hrsize");
        // Only the exact text "true" turns shading off.
        v.shading = e.GetAttr("noshade") != QLatin1String("true");
        v.ruleColour = HtmlToColor(e.GetAttr("hrcolor"));
        v.usingImage = e.GetInt("usimage") == 1;
        // Without the image option the file is cleared, matching Write, which then stores an empty
        // src.
        if (!v.usingImage)
            v.file.clear();
        break;
    case ctHtml:
        v.noLimit = e.GetInt("notlimitsize") != 0;
        break;
    case ctForm: {
        v.formType = e.GetInt("formtype");
        v.formName = e.GetAttr("formname");
        // Type 1 carries the form's own target, action, method and enctype and needs no page form
        // list; the other types read the field values below.
        if (v.formType == 1) {
            v.formTarget = e.GetAttr("formtarget");
            v.action = e.GetAttr("action");
            // Any method other than "POST" in any letter case, empty included, reads as GET (0).
            v.method = e.GetAttr("method").compare(QLatin1String("POST"), Qt::CaseInsensitive) == 0
                ? 1
                : 0;
            v.enctype = e.GetAttr("enctype");
            break;
        }
        if (page) {
            QStringList forms;
            page->FormList(forms);
            // The list is read as flat pairs of element id and form name; an odd last item is
            // ignored. Example: {"f1","Order","f2"} gives one pair.
            for (qsizetype i = 0; i + 1 < forms.size(); i += 2)
                v.pageForms.append({forms.at(i), forms.at(i + 1)});
        }
        const QString parent = e.GetAttr("parentform");
        // The last match wins; belongsTo stays -1 when no form of the page has the parent id.
        for (int i = 0; i < v.pageForms.size(); ++i)
            if (v.pageForms.at(i).first == parent)
                v.belongsTo = i;
        v.formValue = e.GetAttr("formvalue");
        v.buttonType = e.GetInt("buttontype");
        v.maxLength = e.GetAttr("maxlength");
        v.inputType = e.GetInt("inputtype");
        // Type 6 keeps its state in radiostate and the others in checked, as Write stores them.
        v.checked = v.formType == 6 ? e.GetInt("radiostate") == 1 : e.GetInt("checked") == 1;
        v.options = ReadNameValueList(e.GetAttr("options"));
        break;
    }
    case ctBookmark:
        v.bookName = e.GetAttr("bookname");
        break;
    case ctEmbed:
        v.noembed = e.GetAttr("noembed");
        v.pluginAddress = e.GetAttr("pluginaddress");
        v.hideEmbed = e.GetInt("hideembed") != 0;
        v.autoStart = e.GetInt("autostart") != 0;
        v.embedLoop = e.GetInt("loop") != 0;
        v.params = ReadNameValueList(e.GetAttr("customparams"));
        v.embedType = e.GetInt("embedtype");
        // The show-controls choice exists only for embed type 3, and its meaning is inverted:
        // realcontrol 0 means the controls are shown.
        v.showControlsShown = v.embedType == 3;
        v.showControls = e.GetInt("realcontrol") == 0;
        break;
    default:
        break;
    }
    return v;
}

QString TComponentPropertyRules::CheckValues(TComponentPropertyValues &v)
{
    // Only images, Flash movies and form type 7, which Write treats as a picture through
    // WritePictureFile, have an export name. A name that is already clean and has no outer spaces
    // returns empty unchanged. " a.png" trims to "a.png", differs from the original, and is
    // replaced with the message shown.
    const bool hasExport
        = v.kind == ctImage || v.kind == ctFlash || (v.kind == ctForm && v.formType == 7);
    if (!hasExport || !v.exportChecked)
        return QString();
    const QString clean = CleanFileName(v.exportName.trimmed());
    if (clean == v.exportName)
        return QString();
    v.exportName = clean;
    return QStringLiteral("The export file name may not contain \\ / : * ? \" < > | and has been "
                          "changed to \"%1\".")
        .arg(clean);
}

void TComponentPropertyRules::Write(const TComponentPropertyValues &v, TXMLWebComponent &e)
{
    // The General values are stored as typed text for every kind.
    e.SetAttr("left", v.left);
    e.SetAttr("top", v.top);
    e.SetAttr("width", v.width);
    e.SetAttr("height", v.height);
    const int kind = v.kind;

    // Kinds without the Colors and Borders tab keep their stored colours and border.
    if (v.shown[ptColorsBorders]) {
        e.SetAttr("bgcolor", ColorToHtml(v.fillColour));
        e.SetAttr("bordercolor", ColorToHtml(v.borderColour));
        e.SetInt("borderstyle", v.borderStyle);
        e.SetInt("borderwidth", v.borderWidth);
        // This reads back the width just written above, so that order matters. Example: a typed
        // 100 with a border width of 5 stores 110.
        if (kind == ctImage && v.borderStyle != 0) {
            // The element holds its outer size.
            e.SetInt("width", e.Width() + 2 * v.borderWidth);
            e.SetInt("height", e.Height() + 2 * v.borderWidth);
        } else if (kind == ctShape) {
            e.SetAttr("spborder", Flag(v.outline));
            // For a shape, the outline flag overwrites the border style written a few lines above.
            e.SetAttr("borderstyle", Flag(v.outline));
            e.SetInt("fillstyle", v.fillStyle);
            if (v.fillStyle == -1) {
                e.SetInt("fillmode", v.fillMode);
                if (FileExistsAt(v.fillPicture) && v.fillPicture != e.GetAttr("fillimage")) {
                    e.SetAttr("fillimage", v.fillPicture);
                    e.SetAttr("previewfile", v.fillPicture);
                }
            } else if (v.fillStyle != 0) {
                // A gradient fill then resets borderstyle to 0, after the outline flag was written
                // into it.
                e.SetInt("borderstyle", 0);
            }
            // The picture fill (-1) also stores the gradient colours; only the solid fill (0)
            // skips them.
            if (v.fillStyle != 0) {
                e.SetAttr("fromcolor", ColorToHtml(v.fromColour));
                e.SetAttr("tocolor", ColorToHtml(v.toColour));
            }
        } else if (kind == ctRoundRect || kind == ctEllipse) {
            e.SetInt("fillstyle", v.fillStyle);
            e.SetAttr("spborder", Flag(v.outline));
            // The fill colour goes into fromcolor for a solid fill and bgcolor is emptied, which
            // is what Load's round-rectangle and ellipse branch reads back.
            e.SetInt("borderstyle", 0);
            e.SetAttr("bgcolor", "");
            if (kind == ctRoundRect)
                e.SetInt("radius", v.radius);
            if (v.fillStyle == 0) {
                e.SetAttr("fromcolor", ColorToHtml(v.fillColour));
            } else if (v.fillStyle == -1) {
                if (FileExistsAt(v.fillPicture) && v.fillPicture != e.GetAttr("fillimage"))
                    e.SetAttr("fillimage", v.fillPicture);
                e.SetInt("fillmode", v.fillMode);
            } else {
                e.SetAttr("fromcolor", ColorToHtml(v.fromColour));
                e.SetAttr("tocolor", ColorToHtml(v.toColour));
            }
        }
    }

    switch (kind) {
    case ctText:
    case ctTable:
        e.SetAttr("savetopic", Flag(v.txtToPic));
        e.SetAttr("alt", v.alt);
        break;
    case ctImage:
        // Images accept an http URL, while image buttons (form type 7) do not.
        WritePictureFile(v, e, true);
        e.SetAttr("alt", v.alt);
        break;
    case ctFlash:
        e.SetInt("wmode", v.wmode);
        e.SetAttr("loop", Flag(v.loop));
        e.SetAttr("autoplay", Flag(v.autoplay));
        e.SetAttr("flashvars", v.flashVars);
        // Only the export flag and name are written here; src is left unchanged.
        e.SetAttr("changefilename", Flag(v.exportChecked));
        if (v.exportChecked)
            e.SetAttr("filename", v.exportName);
        break;
    case ctMarquee:
        // Default values are stored as empty attributes: index 0, delay 85, amount 6, and a loop
        // of -1 or 0, matching Load's fallbacks.
        e.SetAttr("behavior", v.behavior == 0 ? QString() : Behaviors().value(v.behavior));
        e.SetAttr("direction", v.direction == 0 ? QString() : Directions().value(v.direction));
        e.SetAttr("scrolldelay", v.scrollDelay == 85 ? QString() : QString::number(v.scrollDelay));
        e.SetAttr("scrollamount",
                  v.scrollAmount == 6 ? QString() : QString::number(v.scrollAmount));
        e.SetAttr("loop",
                  v.loopCount == -1 || v.loopCount == 0 ? QString() : QString::number(v.loopCount));
        break;
    case ctHr:
        e.SetInt("hrsize", v.hrSize);
        // The element height follows the rule size and replaces the typed height written above.
        // Example: a size of 2 gives a height of 17.
        e.SetInt("height", v.hrSize + 15);
        e.SetAttr("hrcolor", ColorToHtml(v.ruleColour));
        e.SetAttr("noshade", v.shading ? QString() : QStringLiteral("true"));
        e.SetAttr("usimage", Flag(v.usingImage));
        e.SetAttr("src", v.usingImage ? v.file : QString());
        e.SetAttr("previewfile", v.usingImage ? v.file : QString());
        break;
    case ctHtml:
        e.SetAttr("notlimitsize", Flag(v.noLimit));
        break;
    case ctForm:
        // The form itself stores its own attributes and never a parentform.
        if (v.formType == 1) {
            e.SetAttr("formname", v.formName);
            e.SetAttr("formtarget", v.formTarget);
            e.SetAttr("action", v.action);
            e.SetAttr("method", v.method == 1 ? "POST" : "GET");
            e.SetAttr("enctype", v.enctype);
            break;
        }
        // With belongsTo at -1 or out of range, parentform keeps its stored value.
        if (v.belongsTo >= 0 && v.belongsTo < v.pageForms.size())
            e.SetAttr("parentform", v.pageForms.at(v.belongsTo).first);
        e.SetAttr("formname", v.formName);
        switch (v.formType) {
        case 2:
            e.SetAttr("formvalue", v.formValue);
            e.SetInt("buttontype", v.buttonType);
            break;
        case 3:
            e.SetAttr("formvalue", v.formValue);
            e.SetAttr("maxlength", v.maxLength);
            e.SetInt("inputtype", v.inputType);
            break;
        case 4: {
            QString text = v.formValue;
            // Line ends become CRLF: existing CRLF pairs are first reduced to LF so they are not
            // doubled, then every LF is widened. Example: "a\r\nb\nc" becomes "a\r\nb\r\nc".
            text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
            text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
            e.SetAttr("formvalue", text);
            break;
        }
        case 5:
            e.SetAttr("formvalue", v.formValue);
            e.SetAttr("checked", Flag(v.checked));
            break;
        case 6:
            e.SetAttr("formvalue", v.formValue);
            e.SetAttr("radiostate", Flag(v.checked));
            break;
        case 7:
            WritePictureFile(v, e, false);
            break;
        case 8:
            e.SetAttr("formvalue", v.formValue);
            break;
        case 9:
            e.SetAttr("options", WriteNameValueList(v.options));
            break;
        default:
            break;
        }
        break;
    case ctBookmark:
        e.SetAttr("bookname", v.bookName);
        break;
    case ctEmbed:
        e.SetAttr("src", v.file);
        e.SetAttr("noembed", v.noembed);
        e.SetAttr("pluginaddress", v.pluginAddress);
        e.SetAttr("hideembed", Flag(v.hideEmbed));
        e.SetAttr("autostart", Flag(v.autoStart));
        e.SetAttr("loop", Flag(v.embedLoop));
        e.SetAttr("customparams", WriteNameValueList(v.params));
        // realcontrol is written only when Load offered the choice (embed type 3), with 0 meaning
        // the controls are shown.
        if (v.showControlsShown)
            e.SetAttr("realcontrol", v.showControls ? "0" : "1");
        break;
    default:
        break;
    }
}
