#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

class TPageStyles;
struct THtmlNode;

// Rewrites markup in the tree into its standards form with the same look: obsolete elements
// (font, center, strike, tt, big, nobr, marquee ...) and presentation attributes (align, bgcolor,
// border, cellpadding, width on cells, hr size and colour, img border, hspace ...) become classes
// of the page's style block; `name` on anchors and pictures becomes an id; pictures without a
// text get an empty one. Ids are made unique in the page: `ids` holds those already taken.
class TModernizer
{
public:
    TModernizer(TPageStyles &styles, QSet<QString> &ids)
        : m_styles(styles)
        , m_ids(ids)
    {
    }

    void Modernize(THtmlNode &root);

    // With hoisting on, style elements outside a head are taken out of the tree and kept, in
    // order, for the page's head.
    void SetHoistStyles(bool on) { m_hoistStyles = on; }
    QStringList HoistedStyles() const { return m_hoisted; }

    // An id that no element of the page has yet, based on wanted; it is taken.
    QString TakeId(const QString &wanted);
    // The node keeps the id it has (the writer gave it): the modernizer leaves it alone.
    void Claim(const THtmlNode *node) { m_claimed.insert(node); }

private:
    void Element(THtmlNode &node);
    void Marquee(THtmlNode &node);
    // The table's own declarations; its cells get theirs as a class.
    QString Table(THtmlNode &node);
    void AddClassStyle(THtmlNode &node, const QString &declarations);
    void ConvertNameToId(THtmlNode &node);

    TPageStyles &m_styles;
    QSet<QString> &m_ids;
    QSet<const THtmlNode *> m_claimed;
    QStringList m_hoisted;
    bool m_hoistStyles = false;
    int m_marquees = 0;
};

// The CSS font-size of an old font size ("1" to "7", "+1", "-2" ...); empty when not one.
QString FontSizeKeyword(const QString &size);
