#pragma once

#include "EditorSettings.h"

#include <QHash>
#include <QJsonArray>
#include <QString>

class TEditingView;
class TXMLWebCssStyle;
class TXMLWebComponent;
class TXMLWebPage;
struct TMirrorItem;
struct TSelectObject;

// Builds the editing view of a page from the model: the cleared body with its scroll
// extender and guide border, the page colours, one box and one overlay per element (with
// fresh previews when asked), the grid layer. Works on TEditingView only, so it runs the
// same against the web page and against a test's recording fake.
class TPageView
{
public:
    TPageView(TEditingView &view, const TEditorSettings &settings, QString workFolder,
              QString componentFolder);

    void setPage(TXMLWebPage *page) { m_page = page; }

    void clearPageView();
    void applyPageColours();
    // ApplySiteStyleSheets: the site's link style rules (at most 31 non-empty ones) into the
    // view, so that text links show their styles while editing.
    void applySiteStyleSheets(const TXMLWebCssStyle &css);
    // Appends the element's box and overlay; with full, first brings its previews up to date.
    // A preview that cannot be made leaves a box that says so; the other elements go on.
    // False when it does.
    bool buildElementView(TXMLWebComponent &element, bool full);
    // Every element of the page in page order (previews when full).
    void buildAll(bool full);
    // Brings the view in line with the page after its elements were read again (undo, redo)
    // with the fewest changes: a box that differs gets only what differs, boxes of elements
    // that are gone go, new ones are added. The view then equals a fresh buildAll(false) after
    // clearPageView() and applyPageColours(): the same boxes, looks and document order, every
    // mark and cursor at rest; it is built that way when too little of the old order is left.
    void syncAll();
    void refreshElementView(TSelectObject &entry, TXMLWebComponent &element);
    // The same for an element that is not (or no longer) selected.
    void refreshElementView(TXMLWebComponent &element);
    // Draws a shape again at its new size and shows it.
    void redrawShape(TXMLWebComponent &element);

    void setGridOverlay(bool on);
    void fitGridOverlay();
    void updateGuideBorder();
    // Forget the grid tile (size or colour changed): the next grid uses a new file.
    void dropGridTile() { m_gridTile.clear(); }

    // Preview refresh of one element (the kinds drawn as pictures or restored from stored
    // data) by the model's code, in the work folder; throws on failure.
    void refreshPreviews(TXMLWebComponent &element);

    QString markup(const TXMLWebComponent &element) const;

private:
    // A drawn element's pictures as last shown: while its drawing is the same and the files
    // are still there, showing the page again takes them as they are.
    struct TShownDrawing
    {
        QString name; // the picture services' name of the drawing
        QString value; // what the element's picture attribute then said
        QStringList files;
    };
    bool reuseDrawing(TXMLWebComponent &element) const;
    void rememberDrawing(const TXMLWebComponent &element);

    QJsonArray pageColours() const;
    // Art text without a colour of its own lays its edges on the page's colour: when that
    // changed since it was last shown, the art text shown is drawn again.
    void redrawOnPageColour();
    void syncElementView(TXMLWebComponent &element, const TMirrorItem &shown);
    QString newWorkName(const QString &prefix, const QString &suffix) const;

    TEditingView &m_view;
    const TEditorSettings &m_settings;
    QString m_work;
    QString m_icons;
    TXMLWebPage *m_page = nullptr;
    QString m_gridTile;
    QHash<QString, TShownDrawing> m_drawings; // by element id
    QString m_pageColourShown;
};
