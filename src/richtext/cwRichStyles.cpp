/*
 * Implements the style table: the default styles, find-or-add lookups that reuse an equal style,
 * conversions that derive changed copies, and mapping between table styles and Qt character
 * formats. It also packs 0x00bbggrr colours and builds the font lists. Callers obtain an index
 * from findOrAddText, findOrAddPara or findOrAddList, or from convert, and then tie a format to
 * that index through PropStyleNo.
 */
#include "cwRichStyles.h"

#include <QColor>
#include <QFontDatabase>
#include <QFontInfo>
#include <QTextCharFormat>

bool TTextStyle::sameAs(const TTextStyle &o) const
{
    // Font names compare case-insensitively; name and standard are left out, so a style that
    // differs only in those is reused by findOrAddText.
    return fontName.compare(o.fontName, Qt::CaseInsensitive) == 0 && size == o.size
           && colour == o.colour && bold == o.bold && italic == o.italic
           && underline == o.underline && strikeOut == o.strikeOut && vshift == o.vshift
           && hyperlink == o.hyperlink && unicode == o.unicode && charset == o.charset
           && protectedFont == o.protectedFont && returnTo == o.returnTo;
}

TListStyle TListStyle::bulletLook()
{
    // The default members give the bullet look: Symbol 183, 11 pt, marker indent 24, left indent
    // 40.
    return TListStyle{};
}

TListStyle TListStyle::numberedLook()
{
    // fontSize 11 and leftIndent 40 come from the defaults; only the fields that differ are set.
    TListStyle s;
    s.kind = ListDecimal;
    s.fontName = QStringLiteral("Arial");
    s.bulletChar = 0;
    s.format = QStringLiteral("%0:s.");
    s.markerIndent = 16;
    return s;
}

void TRichStyleTable::reset()
{
    // Position is meaning: other code indexes styles 0 and 1, and text() falls back to style 0.
    textStyles.clear();
    TTextStyle normal;
    normal.name = QStringLiteral("Normal text");
    normal.standard = true;
    textStyles << normal;
    TTextStyle jump = normal;
    jump.name = QStringLiteral("Jump 1");
    jump.underline = true;
    // Blue in the 0x00bbggrr layout.
    jump.colour = 0x00FF0000;
    jump.hyperlink = true;
    textStyles << jump;
    TTextStyle unicode = normal;
    unicode.name = QStringLiteral("Unicode");
    unicode.fontName = QStringLiteral("Times New Roman");
    unicode.unicode = true;
    textStyles << unicode;

    paraStyles.clear();
    // Fields in order: name, alignment, protectedTable, standard.
    paraStyles << TParaStyle{QStringLiteral("Left"), AlignLeftValue, false, true}
               << TParaStyle{QStringLiteral("Centered"), AlignCenterValue, false, true}
               << TParaStyle{QStringLiteral("Right"), AlignRightValue, false, true}
               << TParaStyle{QStringLiteral("Table"), AlignLeftValue, true, true};
    listStyles.clear();
}

int TRichStyleTable::findOrAddText(const TTextStyle &style)
{
    // Linear search, so the first equal style wins; an appended copy never counts as standard,
    // even when it was derived from a standard style.
    for (int i = 0; i < textStyles.size(); ++i)
        if (textStyles[i].sameAs(style))
            return i;
    TTextStyle added = style;
    added.standard = false;
    textStyles << added;
    return int(textStyles.size()) - 1;
}

int TRichStyleTable::findOrAddPara(const TParaStyle &style)
{
    for (int i = 0; i < paraStyles.size(); ++i)
        if (paraStyles[i].sameAs(style))
            return i;
    TParaStyle added = style;
    added.standard = false;
    paraStyles << added;
    return int(paraStyles.size()) - 1;
}

// Uses the defaulted operator==, which compares every field, including the picture path; -1 when
// absent.
int TRichStyleTable::findList(const TListStyle &style) const
{
    for (int i = 0; i < listStyles.size(); ++i)
        if (listStyles[i] == style)
            return i;
    return -1;
}

int TRichStyleTable::findOrAddList(const TListStyle &style)
{
    const int found = findList(style);
    if (found >= 0)
        return found;
    listStyles << style;
    return int(listStyles.size()) - 1;
}

const TTextStyle &TRichStyleTable::text(int styleNo) const
{
    // An out-of-range number falls back to style 0; this relies on the table holding at least one
    // text style, as reset leaves it.
    if (styleNo < 0 || styleNo >= textStyles.size())
        return textStyles.first();
    return textStyles[styleNo];
}

TTextStyle TRichStyleTable::converted(int styleNo, int code, const TConversionArgs &args) const
{
    const TTextStyle &source = text(styleNo);
    TTextStyle copy = source;
    switch (code) {
    case ConvBold:
        copy.bold = args.checked;
        break;
    case ConvItalic:
        copy.italic = args.checked;
        break;
    case ConvUnderline:
        // A hyperlink style stays underlined even when the underline button is cleared.
        copy.underline = args.checked || source.hyperlink;
        break;
    case ConvFontName:
        copy.fontName = args.fontName;
        break;
    case ConvFontSize:
        copy.size = args.fontSize;
        break;
    case ConvColour:
        copy.colour = args.colour;
        break;
    case ConvSetHyperlink:
        // returnTo records the source index. For example, setting a link on style 0 yields a copy
        // with returnTo 0, filed as, say, index 3; removing the link from 3 copies style 0 back.
        if (!source.hyperlink) {
            copy.colour = args.linkColour;
            copy.underline = true;
            copy.hyperlink = true;
            copy.returnTo = styleNo;
        }
        break;
    case ConvRemoveHyperlink:
        // An exact copy of the original, name and standard flag included, so findOrAddText finds
        // that original again.
        if (source.returnTo >= 0 && source.returnTo < textStyles.size()) {
            copy = textStyles[source.returnTo];
        } else if (source.hyperlink) {
            // Without a valid returnTo, the link is stripped to black with no underline.
            copy.colour = 0;
            copy.underline = false;
            copy.hyperlink = false;
            copy.returnTo = -1;
        }
        break;
    default:
        break;
    }
    return copy;
}

QTextCharFormat TRichStyleTable::charFormat(int styleNo) const
{
    const TTextStyle &s = text(styleNo);
    QTextCharFormat f;
    f.setFontFamilies({s.fontName});
    f.setFontPointSize(s.size);
    // kRichNoColour is drawn as black.
    f.setForeground(ColourToQColor(s.colour == kRichNoColour ? 0 : s.colour));
    f.setFontWeight(s.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(s.italic);
    f.setFontUnderline(s.underline);
    f.setFontStrikeOut(s.strikeOut);
    f.setVerticalAlignment(s.vshift < 0   ? QTextCharFormat::AlignSubScript
                           : s.vshift > 0 ? QTextCharFormat::AlignSuperScript
                                          : QTextCharFormat::AlignNormal);
    f.setProperty(PropStyleNo, styleNo);
    return f;
}

// base supplies whatever the format leaves unset. The name is cleared and returnTo set to -1, so
// the result is filed as a fresh style.
TTextStyle TRichStyleTable::styleOfFormat(const QTextCharFormat &f, const TTextStyle &base)
{
    TTextStyle s = base;
    s.name.clear();
    s.returnTo = -1;
    s.hyperlink = f.isAnchor() || f.hasProperty(PropLinkData);
    const QStringList families = f.fontFamilies().toStringList();
    if (!families.isEmpty() && !families.first().isEmpty())
        s.fontName = families.first();
    if (f.hasProperty(QTextFormat::FontPointSize))
        s.size = qRound(f.fontPointSize());
    else if (f.hasProperty(QTextFormat::FontPixelSize))
        s.size = qRound(f.intProperty(QTextFormat::FontPixelSize) * 3.0 / 4.0);
    if (f.hasProperty(QTextFormat::ForegroundBrush))
        s.colour = QColorToColour(f.foreground().color());
    if (f.hasProperty(QTextFormat::FontWeight))
        s.bold = f.fontWeight() >= QFont::DemiBold;
    if (f.hasProperty(QTextFormat::FontItalic))
        s.italic = f.fontItalic();
    if (f.hasProperty(QTextFormat::TextUnderlineStyle) || f.hasProperty(QTextFormat::FontUnderline))
        s.underline = f.fontUnderline();
    if (f.hasProperty(QTextFormat::FontStrikeOut))
        s.strikeOut = f.fontStrikeOut();
    // vshift is always overwritten: an unset alignment reads as AlignNormal and gives 0.
    switch (f.verticalAlignment()) {
    case QTextCharFormat::AlignSubScript:
        s.vshift = -1;
        break;
    case QTextCharFormat::AlignSuperScript:
        s.vshift = 1;
        break;
    default:
        s.vshift = 0;
    }
    return s;
}

QColor ColourToQColor(std::uint32_t c)
{
    // The low byte is red, the next green and the third blue; the top byte is ignored. For
    // example, 0x00FF0000 gives (0, 0, 255).
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

std::uint32_t QColorToColour(const QColor &c)
{
    // The alpha channel is dropped.
    return std::uint32_t(c.red()) | (std::uint32_t(c.green()) << 8)
           | (std::uint32_t(c.blue()) << 16);
}

QString UnicodeStyleFont()
{
    const QStringList families = QFontDatabase::families();
    // The first installed of the two names, checked case-insensitively; otherwise Arial.
    for (const QString &name : {QStringLiteral("Arial Unicode MS"),
                                QStringLiteral("Lucida Sans Unicode")})
        if (families.contains(name, Qt::CaseInsensitive))
            return name;
    return QStringLiteral("Arial");
}

QStringList ScreenFontFamilies()
{
    QStringList families = QFontDatabase::families();
    // The family Qt resolves for a name that is not installed. A common name that resolves to
    // anything else is substituted by a real font, so it is offered.
    const QString fallback = QFontInfo(QFont(QStringLiteral("QuillmarkNoSuchFont"))).family();
    for (const char *alias : {"Arial", "Times New Roman", "Courier New", "Symbol", "Wingdings",
                              "Tahoma", "Verdana"}) {
        const QString name = QLatin1String(alias);
        if (families.contains(name, Qt::CaseInsensitive))
            continue;
        if (QFontInfo(QFont(name)).family() != fallback)
            families << name;
    }
    families.sort(Qt::CaseInsensitive);
    return families;
}
