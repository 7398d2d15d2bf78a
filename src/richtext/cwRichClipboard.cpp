// The text component's own clipboard form. Qt's HTML clipboard keeps neither the hyperlink
// data (a custom property) nor list start numbers and picture bullets; inside the program the
// selection travels in the stored format beside the HTML.
#include "cwRichTable.h"
#include "cwRichText.h"

#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextList>

#include <functional>
#include <map>

QString TRichText::clipboardMimeType()
{
    return QStringLiteral("application/x-quillmark-richtext");
}

QByteArray TRichText::saveSelection(const QTextCursor &cursor) const
{
    TRichText part;
    part.m_styles = m_styles;
    part.m_background = m_background;
    QTextCursor c(part.m_doc.get());
    c.insertFragment(cursor.selection());
    return part.save();
}

bool TRichText::insertStored(QTextCursor &cursor, const QByteArray &data)
{
    TRichText part;
    if (!part.load(data))
        return false;
    // The part's styles filed into this table (a hyperlink style's return style first).
    std::map<int, int> textMap;
    // Return chains are followed a few steps deep at most: clipboard data from elsewhere may
    // chain every style to the next.
    int depth = 0;
    std::function<int(int)> mapText = [&](int no) {
        if (no < 0 || no >= part.m_styles.textStyles.size())
            return 0;
        if (auto it = textMap.find(no); it != textMap.end())
            return it->second;
        textMap[no] = 0; // a return chain that loops ends here
        TTextStyle s = part.m_styles.textStyles[no];
        if (s.returnTo >= 0) {
            ++depth;
            s.returnTo = s.returnTo == no || depth > 64 ? -1 : mapText(s.returnTo);
            --depth;
        }
        const int mine
            = no < 3 && m_styles.textStyles.size() > no && m_styles.textStyles[no].sameAs(s)
            ? no
            : m_styles.findOrAddText(s);
        textMap[no] = mine;
        return mine;
    };
    QTextDocument *doc = part.m_doc.get();
    QTextCursor c(doc);
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        struct Run
        {
            int position;
            int length;
            QTextCharFormat format;
        };
        QList<Run> runs;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            QTextCharFormat format = f.charFormat();
            const int no = mapText(std::max(0, styleNoOf(format)));
            if (format.isImageFormat())
                format.setProperty(PropStyleNo, no);
            else
                format.merge(m_styles.charFormat(no));
            runs.append({f.position(), f.length(), format});
        }
        for (const Run &run : runs) {
            c.setPosition(run.position);
            c.setPosition(run.position + run.length, QTextCursor::KeepAnchor);
            c.setCharFormat(run.format);
        }
        c.setPosition(b.position());
        const int paraNo = b.blockFormat().intProperty(PropParaStyleNo);
        const int mine = m_styles.findOrAddPara(part.m_styles.paraStyles.value(paraNo));
        QTextBlockFormat bf = b.blockFormat();
        bf.setProperty(PropParaStyleNo, mine);
        c.setBlockFormat(bf);
        SetBlockCharFormat(c, m_styles.charFormat(mapText(std::max(0, styleNoOf(b.charFormat())))));
    }
    QList<QTextList *> lists;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        if (QTextList *l = b.textList(); l && !lists.contains(l))
            lists << l;
    for (QTextList *l : lists) {
        const int mine = m_styles.findOrAddList(part.listStyle(listStyleNoOf(l)));
        l->setFormat(listFormat(mine, listStartOf(l)));
    }
    cursor.insertFragment(QTextDocumentFragment(doc));
    loadPictures();
    return true;
}
