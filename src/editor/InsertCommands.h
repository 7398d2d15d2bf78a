#pragma once

#include "ElementEditors.h"
#include "SurfaceInput.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TEditDocument;
class TPageView;
class TSurfaceController;
class TXMLWebComponent;

// The file choosers the insert commands open. The window answers with Qt's file dialogs;
// tests answer with fixture files.
class TInsertChoosers
{
public:
    virtual ~TInsertChoosers() = default;
    // The chosen files (at most one unless multiple); empty when cancelled. filter is a Qt
    // name filter list ("Name (*.a *.b);;All Files (*)").
    virtual QStringList chooseFiles(const QString &filter, const QString &startFolder,
                                    bool multiple)
        = 0;
};

// The default attributes and size of an insert command that makes its element at once.
struct TInsertPreset
{
    QString action; // the command's action name ("actInsertRect")
    int kind = 0;
    int width = 0; // 0: computed (the horizontal line's width)
    int height = 0;
    QList<QPair<QString, QString>> attrs;
};
// The presets of Text, Rectangle, Round Rectangle, Ellipse, Horizontal Line, Marquee and
// Bookmark, in menu order.
const QList<TInsertPreset> &InsertPresets();
const TInsertPreset *FindInsertPreset(const QString &action);

// The insert commands whose kind needs an editor of its own: action name -> kind.
struct TEditorInsertCommand
{
    QString action;
    int kind;
};
const QList<TEditorInsertCommand> &EditorInsertCommands();

// File extensions (lower case, no dot) of pictures that can be dropped or chosen: png, jpg,
// jpeg, gif, bmp, ico, and webp and svg when the installed image readers take them.
const QStringList &PictureExtensions();
bool IsPictureFile(const QString &path);
// The picture chooser's filter.
QString PictureFilter();
// A filter list in the "Description|*.a;*.b|..." form turned into Qt's
// "Description (*.a *.b);;..." form; "*.*" becomes "*".
QString QtFileFilter(const QString &pairs);
// The media choosers' filters as written for them (audio, Windows Media, Real Media,
// QuickTime by `embedtype` 1 to 4), and the Flash movie chooser's.
QString MediaFilter(int embedType);
QString FlashFilter();

// The creating verbs of the editing window: every insert command, the insertion tool's
// release and drops on the surface. Each makes the element, then hands it to InsertElement,
// which adds it to the current page, shows it, selects it and records one step.
class TInsertCommands : public TSurfaceDropTarget
{
public:
    TInsertCommands(TEditDocument &document, TSurfaceController &controller, TPageView &pageView,
                    TInsertChoosers &choosers);

    void setChoosers(TInsertChoosers &choosers) { m_choosers = &choosers; }
    // Random numbers 0 .. n-1 (reseeded per placement by default); tests fix them.
    std::function<int(int)> random;
    // The screen's width in pixels (the horizontal line is three fifths of it).
    std::function<int()> screenWidth;

    // InsertElement: the element joins the current page, gets its view (previews included),
    // and is selected (alone unless batch); unless batch, one "Insert Component" step.
    // Returns the element as the page holds it; nullptr when there is no page. A batch caller
    // (several elements, one step) clears the selection first and at the end records its
    // step and calls the host's selectionChanged().
    TXMLWebComponent *InsertElement(std::unique_ptr<TXMLWebComponent> element, bool batch);
    // Places the element at random in the visible area (400 x 300), then InsertElement.
    TXMLWebComponent *PlaceAtRandom(std::unique_ptr<TXMLWebComponent> element, bool batch);
    // Where a new element of that size goes (document coordinates): centred in the visible
    // part of the page, then moved down and right by kCascade while an element of the page
    // already has its top left corner there (closer than kCascade both ways).
    static constexpr int kCascade = 20;
    QPoint NewPlace(QSize size) const;
    // The element at NewPlace, then InsertElement.
    TXMLWebComponent *PlaceNew(std::unique_ptr<TXMLWebComponent> element, bool batch);
    // A picture of the given size at (x, y) of the visible area.
    TXMLWebComponent *InsertImageFile(const QString &file, int width, int height, int x, int y);
    // The picture as the page background ("Change Background"); false without a page.
    bool SetBackgroundImage(const QString &file);
    // A picture of the image library: inserted at client (a double click in the library
    // inserts at 100, 100 of the visible area) or set as the page background. False when the
    // picture cannot be read (the message was shown).
    bool insertLibraryImage(const QString &file, bool asBackground, QPoint client = {100, 100});

    // The command of a preset (FindInsertPreset); nullptr for an unknown action.
    TXMLWebComponent *insertPreset(const QString &action);
    // A form field of formtype 1 .. 9 (7 asks for its picture first).
    TXMLWebComponent *insertFormField(int formType);
    // "Example - Email Form": six elements, one "Insert Sample form" step.
    bool insertEmailForm();
    // "From files...": every chosen picture, one step each; returns how many were inserted.
    int insertImagesFromFiles();
    // Audio (1), Windows Media (2), Real Media (3), QuickTime (4).
    TXMLWebComponent *insertMedia(int embedType);
    TXMLWebComponent *insertFlash();
    // A kind whose editor is registered: its insert function, then random placement.
    TXMLWebComponent *insertWithEditor(int kind, const TEditorContext &context);
    // The insertion tool's release: an element of kind (2 or 4) with the rectangle.
    TXMLWebComponent *insertFromTool(int kind, const QRect &rect);

    // TSurfaceDropTarget
    bool dragEnter(const TSurfaceDrag &drag) override;
    void drop(const TSurfaceDrag &drag, QPoint client) override;

    // The still picture of a Flash movie of that frame size, written under a new name in the
    // user's Preview folder; fills `previewfile` and `previewdata`. Throws EQuillError when
    // it cannot be written.
    static void MakeFlashPreview(TXMLWebComponent &element, const QString &movie, int width,
                                 int height);

private:
    int randomBelow(int n);
    QPoint scroll() const;
    std::unique_ptr<TXMLWebComponent> newElement(int kind) const;
    std::unique_ptr<TXMLWebComponent> newFormField(int formType) const;
    QStringList choose(const QString &filter, QString &startFolder, bool multiple);

    TEditDocument &m_doc;
    TSurfaceController &m_controller;
    TPageView &m_pageView;
    TInsertChoosers *m_choosers;
};
