/*
 * Maps codes of the symbol dialog's character sets to Unicode and lists which sets a font offers.
 * A set is Unicode mode, the symbol set or one of a few Windows code pages: code pages decode a
 * single byte through QStringDecoder, the Symbol font goes through a fixed table, and other symbol
 * fonts map into private-use codes. FontCharsets and CharsetToUnicode share the code page table,
 * so every value the first offers is one the second decodes.
 */
#include "cwSymbolMap.h"

#include <QFontDatabase>
#include <QStringDecoder>

namespace {

// The Symbol font's encoding from 0x20 to 0xFF (0 where it has no character).
const char16_t kSymbol[224] = {
    0x0020, 0x0021, 0x2200, 0x0023, 0x2203, 0x0025, 0x0026, 0x220B, 0x0028, 0x0029, 0x2217,
    0x002B, 0x002C, 0x2212, 0x002E, 0x002F, 0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035,
    0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F, 0x2245,
    0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6, 0x0393, 0x0397, 0x0399, 0x03D1, 0x039A,
    0x039B, 0x039C, 0x039D, 0x039F, 0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5, 0x03C2,
    0x03A9, 0x039E, 0x03A8, 0x0396, 0x005B, 0x2234, 0x005D, 0x22A5, 0x005F, 0x203E, 0x03B1,
    0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3, 0x03B7, 0x03B9, 0x03D5, 0x03BA, 0x03BB,
    0x03BC, 0x03BD, 0x03BF, 0x03C0, 0x03B8, 0x03C1, 0x03C3, 0x03C4, 0x03C5, 0x03D6, 0x03C9,
    0x03BE, 0x03C8, 0x03B6, 0x007B, 0x007C, 0x007D, 0x223C, 0,
    // 0x80 .. 0x9F
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0,
    // 0xA0 ..
    0x20AC, 0x03D2, 0x2032, 0x2264, 0x2044, 0x221E, 0x0192, 0x2663, 0x2666, 0x2665, 0x2660,
    0x2194, 0x2190, 0x2191, 0x2192, 0x2193, 0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D,
    0x2202, 0x2022, 0x00F7, 0x2260, 0x2261, 0x2248, 0x2026, 0x23D0, 0x23AF, 0x21B5, 0x2135,
    0x2111, 0x211C, 0x2118, 0x2297, 0x2295, 0x2205, 0x2229, 0x222A, 0x2283, 0x2287, 0x2284,
    0x2282, 0x2286, 0x2208, 0x2209, 0x2220, 0x2207, 0x00AE, 0x00A9, 0x2122, 0x220F, 0x221A,
    0x22C5, 0x00AC, 0x2227, 0x2228, 0x21D4, 0x21D0, 0x21D1, 0x21D2, 0x21D3, 0x25CA, 0x2329,
    0x00AE, 0x00A9, 0x2122, 0x2211, 0x239B, 0x239C, 0x239D, 0x23A1, 0x23A2, 0x23A3, 0x23A7,
    0x23A8, 0x23A9, 0x23AA, 0, 0x232A, 0x222B, 0x2320, 0x23AE, 0x2321, 0x239E, 0x239F, 0x23A0,
    0x23A4, 0x23A5, 0x23A6, 0x23AB, 0x23AC, 0x23AD, 0};

// A code page the dialog offers: its display name, the Windows charset number stored in styles,
// the encoding name QStringDecoder takes, and the script a font must cover for the set to be
// listed.
struct CodePage
{
    const char *name;
    int value;
    const char *encoding;
    QFontDatabase::WritingSystem script;
};

// Western, value 0, is listed for every font; Central European and Turkish are listed whenever the
// font covers Latin.
const CodePage kCodePages[] = {
    {"Western", 0, "windows-1252", QFontDatabase::Latin},
    {"Central European", 238, "windows-1250", QFontDatabase::Latin},
    {"Cyrillic", 204, "windows-1251", QFontDatabase::Cyrillic},
    {"Greek", 161, "windows-1253", QFontDatabase::Greek},
    {"Turkish", 162, "windows-1254", QFontDatabase::Latin},
};

bool isSymbolFont(const QString &fontName)
{
    // A symbol font by name (Symbol exactly, or a Wingdings or Webdings prefix, in any case) or
    // when the font database lists the Symbol writing system for it.
    return fontName.compare(QLatin1String("Symbol"), Qt::CaseInsensitive) == 0
           || fontName.startsWith(QLatin1String("Wingdings"), Qt::CaseInsensitive)
           || fontName.startsWith(QLatin1String("Webdings"), Qt::CaseInsensitive)
           || QFontDatabase::writingSystems(fontName).contains(QFontDatabase::Symbol);
}

} // namespace

QList<TCharsetEntry> FontCharsets(const QString &fontName)
{
    QList<TCharsetEntry> out;
    // When offered, the symbol set comes first in the list.
    if (isSymbolFont(fontName))
        out << TCharsetEntry{QStringLiteral("Symbol"), kSymbolCharset};
    const QList<QFontDatabase::WritingSystem> scripts = QFontDatabase::writingSystems(fontName);
    for (const CodePage &cp : kCodePages)
        if (cp.value == 0 || scripts.contains(cp.script))
            out << TCharsetEntry{QLatin1String(cp.name), cp.value};
    return out;
}

char32_t CharsetToUnicode(int code, int charset, const QString &fontName)
{
    if (charset == kUnicodeCharset) {
        // Unicode mode rejects codes below 32, codes above 0xFFFF, surrogates and U+FDD0 to
        // U+FDEF; below 0x10000 the mask test matches only 0xFFFE and 0xFFFF.
        if (code < 32 || code > 0xFFFF || (code >= 0xD800 && code <= 0xDFFF)
            || (code >= 0xFDD0 && code <= 0xFDEF) || (code & 0xFFFE) == 0xFFFE)
            return 0;
        return char32_t(code);
    }
    // Every 8-bit set takes codes 32 to 255.
    if (code < 32 || code > 255)
        return 0;
    if (charset == kSymbolCharset) {
        // The Symbol font by its own table; other symbol fonts by their private-use codes.
        if (fontName.compare(QLatin1String("Symbol"), Qt::CaseInsensitive) == 0)
            return kSymbol[code - 32];
        // For example, code 0x41 gives U+F041.
        return char32_t(0xF000 + code);
    }
    for (const CodePage &cp : kCodePages) {
        if (cp.value != charset)
            continue;
        QStringDecoder decoder(cp.encoding);
        // One byte is decoded; a decoder error, a replacement character or a result that is not
        // one UTF-16 unit gives 0.
        const QString s = decoder(QByteArray(1, char(code)));
        if (!decoder.hasError() && s.size() == 1 && s[0] != QChar::ReplacementCharacter)
            return s[0].unicode();
        return 0;
    }
    // The code itself is returned for a charset not in the table.
    return char32_t(code); // an unknown set reads as Latin-1
}
