#pragma once

#include <QList>
#include <QString>

#include <cstdint>

class TXMLWebComponent;

// Services the model and the writers call but cannot provide themselves, because they need
// QtGui (pictures, fonts) or the rich text component. The render and richtext libraries
// implement them; a program installs them at start-up (InstallRenderServices(),
// InstallRichTextServices()). Until one is installed, the caller gets nullptr and falls back
// to what it can do without (a missing picture, an element left as it was).

// An element whose picture could not be made, and why.
struct TDrawingProblem
{
    TXMLWebComponent *element;
    QString reason;
};

// Pictures: reading sizes and drawing the elements that become GIF pictures.
class TPictureServices
{
public:
    virtual ~TPictureServices() = default;
    // Size from the picture's header; false when the file is not a readable picture.
    virtual bool ImageSize(const QString &path, int &width, int &height) = 0;
    // Shape, rounded rectangle and ellipse elements into one GIF at path.
    virtual void RenderShapeGif(TXMLWebComponent &element, const QString &path) = 0;
    // Navigation bar buttons into folder; returns the common start of their file names.
    virtual QString RenderNavBarGifs(TXMLWebComponent &element, const QString &folder) = 0;
    // Art text into one GIF at path.
    virtual void RenderArtTextGif(TXMLWebComponent &element, const QString &path) = 0;
    // The editing view's grid tile: size x size, white (transparent), a one-pixel line of
    // colour (0x00bbggrr) along the top and left edges, written as a GIF at path.
    virtual void MakeGridTile(int size, std::uint32_t colour, const QString &path) = 0;
    // A small marked box written where an element's picture could not be made, so that the
    // page shows the element's place rather than a broken picture. Does nothing by default.
    virtual void MakePlaceholderGif(const QString &path) { (void)path; }
    // Drawings asked for between BeginDrawings and EndDrawings may be made on other threads
    // while the caller goes on; the element is read before the call returns, the files exist
    // after EndDrawings, which returns the elements whose pictures could not be made (those
    // made on the calling thread throw as ever).
    virtual void BeginDrawings() { }
    QList<TDrawingProblem> EndDrawings()
    {
        const int ticket = TakeDrawings();
        return ticket != 0 ? WaitForDrawings(ticket) : QList<TDrawingProblem>();
    }
    // Closes the open batch without waiting for it and returns a ticket for it (0 when none is
    // open): its drawings go on while the caller opens the next batch. WaitForDrawings(ticket),
    // once for every ticket, then waits for that batch alone and returns its problems.
    virtual int TakeDrawings() { return 0; }
    virtual QList<TDrawingProblem> WaitForDrawings(int ticket)
    {
        (void)ticket;
        return {};
    }
    // A short name for what the element's drawing shows (the same for the same drawing, run
    // after run); empty when the services cannot tell.
    virtual QString DrawingName(const TXMLWebComponent &element)
    {
        (void)element;
        return {};
    }
};

// Rich text: the text component behind text, marquee and table elements.
class TRichTextServices
{
public:
    virtual ~TRichTextServices() = default;
    // First-version import: data is the decoded rich text of the old format (may be empty);
    // stores the three cached texts into element. defaultTextColour is 0x00bbggrr.
    virtual bool ImportV1Text(TXMLWebComponent &element, const QByteArray &data,
                              std::uint32_t defaultTextColour)
        = 0;
    // Text shown as a picture: the element's text formatted to its width into a GIF at path;
    // an empty path means the work folder's TextPictureName (a `filename` is given first when
    // the element has none).
    virtual bool RenderTextPicture(TXMLWebComponent &element, const QString &path) = 0;
};

// The file name of an element's text picture in the work folder: its `filename` + ".gif",
// reduced to one clean component (the path is made by ConfinedPath).
QString TextPictureName(const TXMLWebComponent &element);

TPictureServices *PictureServices();
void SetPictureServices(TPictureServices *services); // not owned; nullptr uninstalls
TRichTextServices *RichTextServices();
void SetRichTextServices(TRichTextServices *services);
