/*
 * Turns a page's text into bytes for one character set. Encode walks the UTF-16 text, copies ASCII
 * runs directly, rewrites every line ending as CR LF and joins surrogate pairs. It hands every
 * other code point to a TCharsetWriter, which writes it as Latin-1, as UTF-8, through iconv, or as
 * a numeric character reference. The writer's kind is fixed when it is built, and its iconv handle
 * and cache last only for one Encode call.
 */
#include "cwPageEncoding.h"

#include <QHash>

#include <iconv.h>

namespace {

// Appends the code point in the target set, or as a character reference.
class TCharsetWriter
{
public:
    // Names are matched after trimming and lowercasing, and an empty name means Latin-1. Any other
    // name goes to iconv, and a name iconv cannot open falls back to Ascii, so every non-ASCII
    // character becomes a reference.
    explicit TCharsetWriter(const QString &charset)
    {
        const QString name = charset.trimmed().toLower();
        if (name.isEmpty() || name == QLatin1String("iso-8859-1") || name == QLatin1String("latin1"))
            m_kind = Latin1;
        else if (name == QLatin1String("utf8") || name == QLatin1String("utf-8"))
            m_kind = Utf8;
        else if (name == QLatin1String("us-ascii") || name == QLatin1String("ascii"))
            m_kind = Ascii;
        else {
            // The source is UTF-32LE because Convert feeds each code point as four little-endian
            // bytes. The trimmed name keeps its original case here.
            m_iconv = iconv_open(charset.trimmed().toLatin1().constData(), "UTF-32LE");
            m_kind = m_iconv == iconv_t(-1) ? Ascii : Other;
        }
    }
    // Only Other holds an open handle; a failed open was turned into Ascii, so iconv_t(-1) is
    // never closed.
    ~TCharsetWriter()
    {
        if (m_kind == Other)
            iconv_close(m_iconv);
    }
    // A copy would share the iconv handle and close it twice.
    TCharsetWriter(const TCharsetWriter &) = delete;
    TCharsetWriter &operator=(const TCharsetWriter &) = delete;

    // Code points below 0x80 are written raw for every kind. With Latin1, U+00E9 gives the byte
    // 0xE9 and U+0085 gives "&#133;". With Ascii, U+00E9 gives "&#233;".
    void Append(QByteArray &out, char32_t code)
    {
        if (code < 0x80) {
            out.append(char(code));
            return;
        }
        switch (m_kind) {
        case Latin1:
            // C1 controls would be read as windows-1252 characters; keep them as references.
            if (code >= 0xa0 && code <= 0xff) {
                out.append(char(code));
                return;
            }
            break;
        case Utf8: {
            const char32_t one[1] = {code};
            out.append(QString::fromUcs4(one, 1).toUtf8());
            return;
        }
        case Other: {
            // Empty results are cached too, so a character the set cannot hold calls iconv once
            // and then always becomes a reference.
            auto cached = m_cache.constFind(code);
            if (cached == m_cache.constEnd())
                cached = m_cache.insert(code, Convert(code));
            if (!cached->isEmpty()) {
                out.append(*cached);
                return;
            }
            break;
        }
        case Ascii:
            break;
        }
        out.append("&#").append(QByteArray::number(quint32(code))).append(';');
    }

private:
    // Resets iconv's state and converts one code point, for example U+20AC fed as AC 20 00 00. A
    // conversion error returns an empty array, which Append turns into a reference.
    QByteArray Convert(char32_t code)
    {
        iconv(m_iconv, nullptr, nullptr, nullptr, nullptr);
        char input[4] = {char(code & 0xff), char((code >> 8) & 0xff), char((code >> 16) & 0xff),
                         char((code >> 24) & 0xff)};
        char output[16];
        char *in = input;
        char *outPtr = output;
        size_t inLeft = 4;
        size_t outLeft = sizeof output;
        if (iconv(m_iconv, &in, &inLeft, &outPtr, &outLeft) == size_t(-1))
            return QByteArray();
        // Finish any shift state of stateful sets.
        iconv(m_iconv, nullptr, nullptr, &outPtr, &outLeft);
        return QByteArray(output, int(outPtr - output));
    }

    enum Kind { Latin1, Utf8, Ascii, Other } m_kind = Ascii;
    iconv_t m_iconv = iconv_t(-1);
    QHash<char32_t, QByteArray> m_cache;
};

// The reserve allows about one extra byte per 16 characters for references, plus the final CR LF.
QByteArray Encode(const QString &text, TCharsetWriter &writer)
{
    QByteArray out;
    out.reserve(text.size() + text.size() / 16 + 2);
    const QChar *p = text.constData();
    const QChar *end = p + text.size();
    bool lineOpen = false;
    while (p < end) {
        // Most of a page is plain ASCII: copy such runs in one go.
        const QChar *run = p;
        // A run also stops at CR and LF, so line endings always reach the branch below.
        while (p < end && p->unicode() < 0x80 && p->unicode() != '\r' && p->unicode() != '\n')
            ++p;
        if (p != run) {
            const qsizetype at = out.size();
            out.resize(at + (p - run));
            char *to = out.data() + at;
            for (const QChar *c = run; c != p; ++c)
                *to++ = char(c->unicode());
            lineOpen = true;
            continue;
        }
        char32_t code = p->unicode();
        if (code == '\r' || code == '\n') {
            // CR, LF and CR LF each end one line.
            if (code == '\r' && p + 1 < end && p[1].unicode() == '\n')
                ++p;
            ++p;
            out.append("\r\n", 2);
            lineOpen = false;
            continue;
        }
        // A lone surrogate is passed on as its own 16-bit value.
        if (QChar::isHighSurrogate(code) && p + 1 < end && p[1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(char16_t(code), p[1].unicode());
            ++p;
        }
        ++p;
        writer.Append(out, code);
        lineOpen = true;
    }
    // The last line gets one CR LF only if it is not already ended: text ending in "\n" gets none
    // extra, and empty text gives empty output.
    if (lineOpen)
        out.append("\r\n", 2);
    return out;
}

} // namespace

QByteArray EncodePage(const QString &text, const QString &charset)
{
    TCharsetWriter writer(charset);
    return Encode(text, writer);
}

QByteArray EncodeUndeclaredPage(const QString &text)
{
    TCharsetWriter writer(QStringLiteral("us-ascii"));
    return Encode(text, writer);
}
