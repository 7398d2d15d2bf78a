// List markers that Qt 6.4 does not draw itself: numbers of a list that starts at a number
// other than 1 (Qt always counts from 1) and picture bullets. Such lists carry the Qt style
// "undefined", so Qt leaves the marker out and these are drawn over the laid-out document,
// both in the editor and in text as a picture.
#include "cwRichText.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextList>

namespace {

QString RomanNumber(int n, bool upper)
{
    static const struct
    {
        int value;
        const char *text;
    } parts[] = {{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"},
                 {50, "l"},   {40, "xl"},  {10, "x"},  {9, "ix"},   {5, "v"},   {4, "iv"},
                 {1, "i"}};
    QString out;
    for (const auto &p : parts)
        for (; n >= p.value; n -= p.value)
            out += QLatin1String(p.text);
    return upper ? out.toUpper() : out;
}

QString AlphaNumber(int n, bool upper)
{
    QString out;
    const char16_t base = upper ? u'A' : u'a';
    for (int c = n; c > 0; c /= 26) {
        --c;
        out.prepend(QChar(char16_t(base + c % 26)));
    }
    return out;
}

} // namespace

QString ListMarkerText(int kind, int number)
{
    // Like browsers, letters and Roman numbers fall back to decimals out of their range.
    switch (kind) {
    case ListUpperAlpha:
    case ListLowerAlpha:
        if (number > 0 && number < 18279)
            return AlphaNumber(number, kind == ListUpperAlpha);
        break;
    case ListUpperRoman:
    case ListLowerRoman:
        if (number > 0 && number < 5000)
            return RomanNumber(number, kind == ListUpperRoman);
        break;
    default:
        break;
    }
    return QString::number(number);
}

void TRichText::drawListMarkers(QPainter &p, const QTextDocument &doc, QPointF offset) const
{
    QAbstractTextDocumentLayout *layout = doc.documentLayout();
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QTextList *list = b.textList();
        if (!list || list->format().style() != QTextListFormat::ListStyleUndefined)
            continue;
        if (!b.layout() || b.layout()->lineCount() == 0)
            continue;
        const QTextLine line = b.layout()->lineAt(0);
        const QRectF box = layout->blockBoundingRect(b).translated(offset);
        const QPointF lineStart(box.left() + line.x(), box.top() + line.y());
        const TListStyle look = listStyle(listStyleNoOf(list));

        if (list->format().hasProperty(PropPicturePath)) {
            const QString path = list->format().stringProperty(PropPicturePath);
            QImage pic = doc.resource(QTextDocument::ImageResource, QUrl(path)).value<QImage>();
            if (pic.isNull())
                pic = QImage(path);
            if (pic.isNull())
                continue;
            p.drawImage(QPointF(lineStart.x() - pic.width() - 6,
                                lineStart.y() + (line.height() - pic.height()) / 2.0),
                        pic);
            continue;
        }
        if (!look.numbered())
            continue;
        // As Qt places its own numbers: right-aligned, one blank before the text, in the
        // paragraph's font.
        const QString suffix = list->format().numberSuffix();
        const QString text = ListMarkerText(look.kind, listStartOf(list) + list->itemNumber(b))
                             + suffix;
        const QFont font = b.charFormat().font();
        const QFontMetricsF metrics(font);
        const qreal width = metrics.horizontalAdvance(text);
        p.save();
        p.setFont(font);
        p.setPen(b.charFormat().foreground().color());
        p.drawText(QPointF(lineStart.x() - metrics.horizontalAdvance(QLatin1Char(' ')) - width,
                           lineStart.y() + line.ascent()),
                   text);
        p.restore();
    }
}
