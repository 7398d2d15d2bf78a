#pragma once

#include <QList>
#include <QStringList>
#include <QString>
#include <QTextFormat>

#include <cstdint>

// The style table of the rich text component. Runs, paragraphs and lists name a style by its
// position in the table; formatting commands never edit a style in place, they derive a copy
// and reuse an equal style or append the copy (the "style conversion").

inline constexpr std::uint32_t kRichNoColour = 0x1FFFFFFF; // colours are 0x00bbggrr

// Custom properties that tie Qt's formats to the table and carry what Qt 6.4 has no slot for.
enum RichProperty {
    PropStyleNo = QTextFormat::UserProperty + 1,     // char format: text style
    PropLinkData = QTextFormat::UserProperty + 2,    // char format: hyperlink data text
    PropParaStyleNo = QTextFormat::UserProperty + 3, // block format: paragraph style
    PropListStyleNo = QTextFormat::UserProperty + 4, // list format: list style
    PropListStart = QTextFormat::UserProperty + 5,   // list format: first number
    PropPicturePath = QTextFormat::UserProperty + 6, // list format: picture bullet file
};

struct TTextStyle
{
    QString name;
    QString fontName = QStringLiteral("Arial");
    int size = 10; // points
    std::uint32_t colour = 0; // 0x00bbggrr
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int vshift = 0; // -1 subscript, 1 superscript
    bool hyperlink = false;
    bool unicode = false;
    int charset = 1; // 1 default, 2 symbol, other code page values
    bool protectedFont = false; // kept out of automatic font switching
    bool standard = false;
    int returnTo = -1; // the style a hyperlink style falls back to when unlinked

    // Equal in every property that shows or that conversions depend on; the name and the
    // standard flag only describe where a style came from.
    bool sameAs(const TTextStyle &other) const;
};

// Paragraph alignment values as the editor numbers them.
enum RichAlign { AlignLeftValue = 0, AlignRightValue = 1, AlignCenterValue = 2, AlignJustifyValue = 3 };

struct TParaStyle
{
    QString name;
    int alignment = AlignLeftValue;
    bool protectedTable = false;
    bool standard = false;
    bool sameAs(const TParaStyle &other) const
    {
        return alignment == other.alignment && protectedTable == other.protectedTable;
    }
};

enum RichListKind {
    ListBullet = 0,
    ListDecimal = 1,
    ListUpperAlpha = 2,
    ListLowerAlpha = 3,
    ListUpperRoman = 4,
    ListLowerRoman = 5,
    ListPicture = 6,
};

struct TListStyle
{
    int kind = ListBullet;
    QString fontName = QStringLiteral("Symbol");
    int fontSize = 11;
    int bulletChar = 183;
    QString format; // "%0:s." for numbers
    int firstIndent = 0;
    int markerIndent = 24;
    int leftIndent = 40;
    QString picture; // picture bullets: the file
    int pictureWidth = 0;
    int pictureHeight = 0;

    bool numbered() const { return kind >= ListDecimal && kind <= ListLowerRoman; }
    bool operator==(const TListStyle &) const = default;

    static TListStyle bulletLook();   // Symbol 183, 11 pt, marker 24, left 40
    static TListStyle numberedLook(); // decimal "%0:s.", Arial 11 pt, marker 16, left 40
};

// Style conversion command codes.
enum StyleConversion {
    ConvBold = 1,
    ConvItalic = 2,
    ConvUnderline = 3,
    ConvFontName = 4,
    ConvFontSize = 6,
    ConvColour = 7,
    ConvSetHyperlink = 9,
    ConvRemoveHyperlink = 10,
};

// What a conversion applies: the state of the toolbar when the command ran.
struct TConversionArgs
{
    bool checked = false;
    QString fontName;
    int fontSize = 10;
    std::uint32_t colour = 0;
    std::uint32_t linkColour = 0x00FF0000; // blue
};

class TRichStyleTable
{
public:
    TRichStyleTable() { reset(); }
    // Text style 0 "Normal text", 1 "Jump 1", 2 "Unicode"; paragraph styles left, centred,
    // right and a protected table style; no list styles.
    void reset();

    QList<TTextStyle> textStyles;
    QList<TParaStyle> paraStyles;
    QList<TListStyle> listStyles;

    // Index of a style equal to style, appending it (not standard) when there is none.
    int findOrAddText(const TTextStyle &style);
    int findOrAddPara(const TParaStyle &style);
    int findOrAddList(const TListStyle &style);
    int findList(const TListStyle &style) const;

    // The copy of style styleNo changed by a conversion code; the caller files it.
    TTextStyle converted(int styleNo, int code, const TConversionArgs &args) const;
    int convert(int styleNo, int code, const TConversionArgs &args)
    {
        return findOrAddText(converted(styleNo, code, args));
    }

    const TTextStyle &text(int styleNo) const;
    QTextCharFormat charFormat(int styleNo) const;
    // The text style of a format that came from elsewhere (pasted or imported HTML).
    static TTextStyle styleOfFormat(const QTextCharFormat &format, const TTextStyle &base);
};

QColor ColourToQColor(std::uint32_t colour);
std::uint32_t QColorToColour(const QColor &colour);
// The font for the "Unicode" style among the installed fonts.
QString UnicodeStyleFont();
// The fonts the font lists offer: the installed families and the common Windows names that
// the font configuration substitutes with a matching installed font.
QStringList ScreenFontFamilies();
