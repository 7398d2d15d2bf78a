/*
 * Keeps a copy of the surface's boxes keyed by element id, plus the body and overlay layers,
 * changed by apply as it decodes one operation array whose first value names the operation. Each
 * add stamps the item with a rising order number. ids() sorts by that number, and hitTest uses it
 * to break ties of z. Queries read the hash directly, with no call to the page.
 */
#include "ViewMirror.h"

#include <algorithm>
#include <vector>

const TMirrorItem *TViewMirror::item(const QString &id) const
{
    auto it = m_items.constFind(id);
    // Returns null for an id the mirror does not hold.
    return it == m_items.constEnd() ? nullptr : &*it;
}

TMirrorItem *TViewMirror::item(const QString &id)
{
    auto it = m_items.find(id);
    return it == m_items.end() ? nullptr : &*it;
}

QStringList TViewMirror::ids() const
{
    // The hash has no order, so pointers are sorted by their order stamp. After add a, add b, add
    // a again, a has order 3 and ids() gives b, a.
    std::vector<const TMirrorItem *> items;
    items.reserve(m_items.size());
    for (const TMirrorItem &i : m_items)
        items.push_back(&i);
    std::sort(items.begin(), items.end(),
              [](const TMirrorItem *a, const TMirrorItem *b) { return a->order < b->order; });
    QStringList out;
    out.reserve(int(items.size()));
    for (const TMirrorItem *i : items)
        out << i->id;
    return out;
}

QString TViewMirror::hitTest(QPoint p) const
{
    const TMirrorItem *best = nullptr;
    for (const TMirrorItem &i : m_items) {
        // QRect::contains counts the edges: a box at x 10 with width 5 holds x 10 to 14.
        if (!i.rect.contains(p))
            continue;
        // Higher z wins first, so z 2 with order 3 beats z 1 with order 5. Equal z goes to the
        // larger order.
        if (!best || i.z > best->z || (i.z == best->z && i.order > best->order))
            best = &i;
    }
    // A point on no box gives a null string.
    return best ? best->id : QString();
}

void TViewMirror::clear()
{
    // m_nextOrder, styleSheets and the stored sizes and rectangles are kept; only the listed
    // fields are reset.
    m_items.clear();
    bodyCursor = QStringLiteral("default");
    guideShown = false;
    gridShown = false;
    bandShown = false;
    insertShown = false;
    bodyAttrs.clear();
}

void TViewMirror::apply(const QJsonArray &op)
{
    const QString name = op.at(0).toString();
    const QString id = op.at(1).toString();
    // Reads four values starting at i as x, y, width and height.
    auto rectAt = [&op](int i) {
        return QRect(op.at(i).toInt(), op.at(i + 1).toInt(), op.at(i + 2).toInt(),
                     op.at(i + 3).toInt());
    };
    if (name == QLatin1String("clear")) {
        clear();
    } else if (name == QLatin1String("body")) {
        bodyAttrs.clear();
        for (int i = 1; i < op.size(); ++i)
            bodyAttrs << op.at(i).toString();
    } else if (name == QLatin1String("sheets")) {
        const int count = int(op.size()) - 1;
        // The list grows to the number of arguments but never shrinks. Three sheets followed by an
        // op with one value gives the new value followed by two empty strings.
        while (styleSheets.size() < count)
            styleSheets << QString();
        for (int i = 0; i < styleSheets.size(); ++i)
            styleSheets[i] = i < count ? op.at(i + 1).toString() : QString();
    } else if (name == QLatin1String("add")) {
        // A re-added id gets a new, higher order, so it ranks above boxes of equal z added
        // earlier.
        m_items.remove(id); // a second box for the same id replaces the first
        TMirrorItem it;
        it.id = id;
        it.html = op.at(2).toString();
        it.rect = rectAt(3);
        it.z = op.at(7).toInt();
        it.bgColor = op.at(8).toString();
        it.borderWidth = op.at(9).toInt();
        it.borderStyle = op.at(10).toString();
        it.borderColor = op.at(11).toString();
        it.locked = op.at(12).toString();
        it.order = m_nextOrder++;
        m_items.insert(id, it);
    } else if (name == QLatin1String("bodycursor")) {
        // The cursor name arrives in the slot that other operations use for the id.
        bodyCursor = id;
    } else if (name == QLatin1String("guide")) {
        guideShown = op.at(1).toBool();
        guideSize = QSize(op.at(2).toInt(), op.at(3).toInt());
    } else if (name == QLatin1String("grid")) {
        gridShown = op.at(1).toBool();
        gridTile = op.at(2).toString();
        gridSize = QSize(op.at(3).toInt(), op.at(4).toInt());
    } else if (name == QLatin1String("band")) {
        bandShown = op.at(1).toBool();
        band = rectAt(2);
    } else if (name == QLatin1String("insert")) {
        insertShown = op.at(1).toBool();
        insertRect = rectAt(2);
    } else if (TMirrorItem *it = item(id)) {
        if (name == QLatin1String("geom")) {
            it->rect = rectAt(2);
        } else if (name == QLatin1String("z")) {
            it->z = op.at(2).toInt();
        } else if (name == QLatin1String("html")) {
            it->html = op.at(2).toString();
        } else if (name == QLatin1String("look")) {
            it->bgColor = op.at(2).toString();
            it->borderWidth = op.at(3).toInt();
            it->borderStyle = op.at(4).toString();
            it->borderColor = op.at(5).toString();
        } else if (name == QLatin1String("mark")) {
            // Sets only the overlay mark; box look and lock stay as they were.
            it->selState = op.at(2).toString();
            it->markWidth = op.at(3).toInt();
            it->markStyle = op.at(4).toString();
        } else if (name == QLatin1String("cursor")) {
            it->boxCursor = op.at(2).toString();
            it->overlayCursor = op.at(3).toString();
        } else if (name == QLatin1String("lock")) {
            it->locked = op.at(2).toString();
        } else if (name == QLatin1String("remove")) {
            m_items.remove(id);
        }
    }
}
