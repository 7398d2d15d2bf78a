/*
 * Builds the operation arrays the editor sends to the surface page. Each array starts with the
 * operation's name, followed by its arguments in the order the view script reads them by position,
 * and rectangles always follow as left, top, width, height.
 */
#include "SurfaceOps.h"

namespace SurfaceOp {

namespace {
// Takes the array by value and appends the four rectangle numbers, so Geometry for (10, 20, 30 x
// 40) gives ["geom", id, 10, 20, 30, 40].
QJsonArray rectItems(QJsonArray a, const QRect &r)
{
    a << r.left() << r.top() << r.width() << r.height();
    return a;
}
} // namespace

QJsonArray Clear()
{
    return {QStringLiteral("clear")};
}

QJsonArray Body(const QString &text, const QString &bgColor, const QString &link,
                const QString &vLink, const QString &aLink, const QString &background)
{
    return {QStringLiteral("body"), text, bgColor, link, vLink, aLink, background};
}

// The script reads this layout by position: name, id and html, then left, top, width and height at
// 3 to 6 and z at 7. Background, border width, border style and border colour follow, and last
// locked as "true" or an empty string, which the script treats as unlocked.
QJsonArray Add(const QString &id, const QString &html, const QRect &r, int z, const TBoxLook &look,
               bool locked)
{
    QJsonArray a = rectItems({QStringLiteral("add"), id, html}, r);
    a << z << look.bgColor << look.borderWidth << look.borderStyle << look.borderColor
      << (locked ? QStringLiteral("true") : QString());
    return a;
}

QJsonArray Geometry(const QString &id, const QRect &r)
{
    return rectItems({QStringLiteral("geom"), id}, r);
}

QJsonArray ZIndex(const QString &id, int z)
{
    return {QStringLiteral("z"), id, z};
}

QJsonArray Html(const QString &id, const QString &html)
{
    return {QStringLiteral("html"), id, html};
}

QJsonArray Look(const QString &id, const TBoxLook &look)
{
    return {QStringLiteral("look"), id, look.bgColor, look.borderWidth, look.borderStyle,
            look.borderColor};
}

QJsonArray Mark(const QString &id, const QString &selState, int width, const QString &style)
{
    return {QStringLiteral("mark"), id, selState, width, style};
}

QJsonArray Cursor(const QString &id, const QString &boxCursor, const QString &overlayCursor)
{
    return {QStringLiteral("cursor"), id, boxCursor, overlayCursor};
}

QJsonArray Locked(const QString &id, const QString &locked)
{
    return {QStringLiteral("lock"), id, locked};
}

QJsonArray Remove(const QString &id)
{
    return {QStringLiteral("remove"), id};
}

QJsonArray BodyCursor(const QString &cursor)
{
    return {QStringLiteral("bodycursor"), cursor};
}

QJsonArray Guide(bool shown, int width, int height)
{
    return {QStringLiteral("guide"), shown, width, height};
}

QJsonArray Grid(bool shown, const QString &tileUrl, int width, int height, int pitch,
                const QString &colour)
{
    return {QStringLiteral("grid"), shown, tileUrl, width, height, pitch, colour};
}

QJsonArray Band(bool shown, const QRect &r)
{
    return rectItems({QStringLiteral("band"), shown}, r);
}

QJsonArray Insert(bool shown, const QRect &r)
{
    return rectItems({QStringLiteral("insert"), shown}, r);
}

QJsonArray ScrollTo(const QString &id)
{
    return {QStringLiteral("scrollto"), id};
}

// Each text becomes its own item after the name; an empty list sends just ["sheets"], which
// empties every style element the page already holds.
QJsonArray StyleSheets(const QStringList &texts)
{
    QJsonArray a {QStringLiteral("sheets")};
    for (const QString &t : texts)
        a << t;
    return a;
}

} // namespace SurfaceOp
