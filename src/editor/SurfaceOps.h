#pragma once

#include <QJsonArray>
#include <QRect>
#include <QString>
#include <QStringList>

// The operations the editor sends to the surface page. Each is a JSON array whose first item
// names it; the page's view script (SurfaceScript.cpp) and the mirror (ViewMirror.cpp) apply
// the same list. Elements are addressed by their ids through a table kept by the script, so an
// element id never collides with the view's own nodes and is never parsed as markup.
namespace SurfaceOp {

struct TBoxLook
{
    QString bgColor;
    int borderWidth = 0;
    QString borderStyle; // empty: no border
    QString borderColor;
};

QJsonArray Clear();
QJsonArray Body(const QString &text, const QString &bgColor, const QString &link,
                const QString &vLink, const QString &aLink, const QString &background);
QJsonArray Add(const QString &id, const QString &html, const QRect &r, int z, const TBoxLook &look,
               bool locked);
QJsonArray Geometry(const QString &id, const QRect &r);
QJsonArray ZIndex(const QString &id, int z);
QJsonArray Html(const QString &id, const QString &html);
QJsonArray Look(const QString &id, const TBoxLook &look);
QJsonArray Mark(const QString &id, const QString &selState, int width, const QString &style);
QJsonArray Cursor(const QString &id, const QString &boxCursor, const QString &overlayCursor);
QJsonArray Locked(const QString &id, const QString &locked);
QJsonArray Remove(const QString &id);
QJsonArray BodyCursor(const QString &cursor);
QJsonArray Guide(bool shown, int width, int height);
// Without a tile picture the page draws the lines itself (pitch and colour).
QJsonArray Grid(bool shown, const QString &tileUrl, int width, int height, int pitch,
                const QString &colour);
QJsonArray Band(bool shown, const QRect &r);
QJsonArray Insert(bool shown, const QRect &r);
QJsonArray ScrollTo(const QString &id);
// The site's link style rules, one CSS text per style element of the page; style elements
// beyond the list are emptied (the page keeps them for the next list).
QJsonArray StyleSheets(const QStringList &texts);

} // namespace SurfaceOp
