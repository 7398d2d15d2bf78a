// The stored format of the rich text component. After the magic header and a version number
// come the style tables, the background, the list table (style and first number of each
// numbering sequence) and the blocks with their runs. Each block starts with a record kind so
// that later versions can add other block kinds (table cells) without breaking older texts.
#include "cwRichText.h"

#include <QDataStream>
#include <QIODevice>
#include <QTextBlock>
#include <QTextList>

namespace {

const QByteArray kMagic("QMRT\x1a\x0d\x0a\x00", 8);
constexpr quint16 kVersion = 1;

enum BlockRecord : quint8 { RecordParagraph = 0 };
enum RunRecord : quint8 { RunText = 0, RunPicture = 1 };

enum StyleFlag : quint16 {
    FlagBold = 1,
    FlagItalic = 2,
    FlagUnderline = 4,
    FlagStrike = 8,
    FlagHyperlink = 16,
    FlagUnicode = 32,
    FlagProtected = 64,
    FlagStandard = 128,
};

void writeStyle(QDataStream &out, const TTextStyle &s)
{
    quint16 flags = (s.bold ? FlagBold : 0) | (s.italic ? FlagItalic : 0)
                    | (s.underline ? FlagUnderline : 0) | (s.strikeOut ? FlagStrike : 0)
                    | (s.hyperlink ? FlagHyperlink : 0) | (s.unicode ? FlagUnicode : 0)
                    | (s.protectedFont ? FlagProtected : 0) | (s.standard ? FlagStandard : 0);
    out << s.name << s.fontName << qint32(s.size) << quint32(s.colour) << flags
        << qint8(s.vshift) << qint32(s.charset) << qint32(s.returnTo);
}

TTextStyle readStyle(QDataStream &in)
{
    TTextStyle s;
    qint32 size, charset, returnTo;
    quint32 colour;
    quint16 flags;
    qint8 vshift;
    in >> s.name >> s.fontName >> size >> colour >> flags >> vshift >> charset >> returnTo;
    s.size = size;
    s.colour = colour;
    s.bold = flags & FlagBold;
    s.italic = flags & FlagItalic;
    s.underline = flags & FlagUnderline;
    s.strikeOut = flags & FlagStrike;
    s.hyperlink = flags & FlagHyperlink;
    s.unicode = flags & FlagUnicode;
    s.protectedFont = flags & FlagProtected;
    s.standard = flags & FlagStandard;
    s.vshift = vshift;
    s.charset = charset;
    s.returnTo = returnTo;
    return s;
}

void writeList(QDataStream &out, const TListStyle &l)
{
    out << qint32(l.kind) << l.fontName << qint32(l.fontSize) << qint32(l.bulletChar) << l.format
        << qint32(l.firstIndent) << qint32(l.markerIndent) << qint32(l.leftIndent) << l.picture
        << qint32(l.pictureWidth) << qint32(l.pictureHeight);
}

TListStyle readList(QDataStream &in)
{
    TListStyle l;
    qint32 kind, size, ch, first, marker, left, pw, ph;
    in >> kind >> l.fontName >> size >> ch >> l.format >> first >> marker >> left >> l.picture
        >> pw >> ph;
    l.kind = kind;
    l.fontSize = size;
    l.bulletChar = ch;
    l.firstIndent = first;
    l.markerIndent = marker;
    l.leftIndent = left;
    l.pictureWidth = pw;
    l.pictureHeight = ph;
    return l;
}

// Counts in the stream are checked against what is left of it, so that a broken text cannot
// make the reader allocate without bound.
bool plausible(QDataStream &in, qint32 count)
{
    return count >= 0 && in.status() == QDataStream::Ok
           && count <= in.device()->bytesAvailable();
}

} // namespace

bool TRichText::isStoredFormat(const QByteArray &data)
{
    return data.startsWith(kMagic);
}

QByteArray TRichText::save() const
{
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    out.writeRawData(kMagic.constData(), int(kMagic.size()));
    out << kVersion;
    out << qint32(m_styles.textStyles.size());
    for (const TTextStyle &s : m_styles.textStyles)
        writeStyle(out, s);
    out << qint32(m_styles.paraStyles.size());
    for (const TParaStyle &p : m_styles.paraStyles)
        out << p.name << qint32(p.alignment) << p.protectedTable << p.standard;
    out << qint32(m_styles.listStyles.size());
    for (const TListStyle &l : m_styles.listStyles)
        writeList(out, l);
    out << quint32(m_background);

    // Lists in the order of their first item.
    QList<QTextList *> lists;
    for (QTextBlock b = m_doc->begin(); b.isValid(); b = b.next())
        if (QTextList *l = b.textList(); l && !lists.contains(l))
            lists << l;
    out << qint32(lists.size());
    for (QTextList *l : lists)
        out << qint32(listStyleNoOf(l)) << qint32(listStartOf(l));

    out << qint32(m_doc->blockCount());
    for (QTextBlock b = m_doc->begin(); b.isValid(); b = b.next()) {
        out << quint8(RecordParagraph);
        out << qint32(b.blockFormat().intProperty(PropParaStyleNo))
            << qint32(lists.indexOf(b.textList()))
            << qint32(std::max(0, styleNoOf(b.charFormat())));
        QList<QTextFragment> frags;
        for (auto it = b.begin(); !it.atEnd(); ++it)
            frags << it.fragment();
        out << qint32(frags.size());
        for (const QTextFragment &f : frags) {
            const QTextCharFormat cf = f.charFormat();
            const qint32 styleNo = std::max(0, styleNoOf(cf));
            const QString link = cf.property(PropLinkData).toString();
            if (cf.isImageFormat()) {
                const QTextImageFormat img = cf.toImageFormat();
                // A run of several equal pictures is one fragment: one record per picture.
                for (int i = 0; i < f.length(); ++i)
                    out << quint8(RunPicture) << styleNo << link << img.name()
                        << qint32(qRound(img.width())) << qint32(qRound(img.height()));
            } else {
                out << quint8(RunText) << styleNo << link << f.text();
            }
        }
    }
    return data;
}

bool TRichText::load(const QByteArray &data)
{
    clear();
    if (!isStoredFormat(data))
        return false;
    QDataStream in(data);
    in.setVersion(QDataStream::Qt_6_4);
    in.skipRawData(int(kMagic.size()));
    quint16 version = 0;
    in >> version;
    if (version != kVersion)
        return false;

    TRichStyleTable styles;
    styles.textStyles.clear();
    styles.paraStyles.clear();
    qint32 n = 0;
    in >> n;
    if (!plausible(in, n) || n == 0)
        return false;
    for (qint32 i = 0; i < n && in.status() == QDataStream::Ok; ++i)
        styles.textStyles << readStyle(in);
    in >> n;
    if (!plausible(in, n) || n == 0)
        return false;
    for (qint32 i = 0; i < n && in.status() == QDataStream::Ok; ++i) {
        TParaStyle p;
        qint32 align;
        in >> p.name >> align >> p.protectedTable >> p.standard;
        p.alignment = align;
        styles.paraStyles << p;
    }
    in >> n;
    if (!plausible(in, n))
        return false;
    for (qint32 i = 0; i < n && in.status() == QDataStream::Ok; ++i)
        styles.listStyles << readList(in);
    quint32 background = 0;
    in >> background;
    QList<std::pair<qint32, qint32>> listDefs;
    in >> n;
    if (!plausible(in, n))
        return false;
    for (qint32 i = 0; i < n && in.status() == QDataStream::Ok; ++i) {
        qint32 style, start;
        in >> style >> start;
        listDefs.append({style, start});
    }
    qint32 blockCount = 0;
    in >> blockCount;
    if (!plausible(in, blockCount) || blockCount == 0)
        return false;
    m_styles = styles;
    m_background = background;

    const bool undo = m_doc->isUndoRedoEnabled();
    m_doc->setUndoRedoEnabled(false);
    QTextCursor c(m_doc.get());
    QList<QTextList *> lists(listDefs.size(), nullptr);
    bool ok = true;
    for (qint32 bi = 0; bi < blockCount && ok; ++bi) {
        quint8 record = 0;
        qint32 paraNo, listNo, blockStyle, runs;
        in >> record >> paraNo >> listNo >> blockStyle >> runs;
        if (record != RecordParagraph || !plausible(in, runs)) {
            ok = false;
            break;
        }
        const QTextCharFormat blockChar = m_styles.charFormat(blockStyle);
        if (bi == 0) {
            c.setBlockFormat(blockFormat(paraNo));
            c.setBlockCharFormat(blockChar);
        } else {
            c.insertBlock(blockFormat(paraNo), blockChar);
        }
        if (listNo >= 0 && listNo < lists.size()) {
            if (!lists[listNo])
                lists[listNo] = c.createList(listFormat(listDefs[listNo].first,
                                                        listDefs[listNo].second));
            else
                lists[listNo]->add(c.block());
        }
        for (qint32 ri = 0; ri < runs && ok; ++ri) {
            quint8 kind = 0;
            qint32 styleNo;
            QString link;
            in >> kind >> styleNo >> link;
            QTextCharFormat f = m_styles.charFormat(styleNo);
            if (!link.isEmpty())
                f.setProperty(PropLinkData, link);
            if (kind == RunText) {
                QString text;
                in >> text;
                c.insertText(text, f);
            } else if (kind == RunPicture) {
                QString path;
                qint32 w, h;
                in >> path >> w >> h;
                QTextImageFormat img;
                img.merge(f);
                img.setName(path);
                if (w > 0)
                    img.setWidth(w);
                if (h > 0)
                    img.setHeight(h);
                c.insertImage(img);
            } else {
                ok = false;
            }
            ok = ok && in.status() == QDataStream::Ok;
        }
    }
    m_doc->setUndoRedoEnabled(undo);
    if (!ok || in.status() != QDataStream::Ok) {
        clear();
        return false;
    }
    m_doc->setDefaultFont(m_styles.charFormat(0).font());
    m_doc->setModified(false);
    return true;
}

QString TRichText::saveBase64() const
{
    return Base64Lines(save());
}

bool TRichText::loadBase64(const QString &text)
{
    return load(FromBase64Lines(text));
}
