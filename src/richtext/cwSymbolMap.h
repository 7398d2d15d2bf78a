#pragma once

#include <QList>
#include <QString>

// Character sets of the symbol dialog and their mapping to Unicode. Values are the Windows
// character set numbers the stored styles keep (1 default = Unicode mode, 2 symbol ...).
struct TCharsetEntry
{
    QString name;
    int value;
};

inline constexpr int kUnicodeCharset = 1;
inline constexpr int kSymbolCharset = 2;

// The 8-bit character sets a font offers (Western always; symbol for symbol fonts; others by
// the scripts the font covers).
QList<TCharsetEntry> FontCharsets(const QString &fontName);
// The Unicode character of code in charset; 0 when the set has none there. In Unicode mode
// lone surrogates, non-characters and codes above 65535 give 0.
char32_t CharsetToUnicode(int code, int charset, const QString &fontName);
