#pragma once

#include <QByteArray>
#include <QPoint>
#include <QString>
#include <QStringList>

// Pointer and key events of the surface as the editor handles them: points in the surface's
// client coordinates, keys as the key codes the editor's rules are written in (37 to 40 for
// the arrows, 13 Enter, 46 Delete, 65 to 90 letters, 116 F5).
class TSurfaceInput
{
public:
    enum Button { Left = 1, Right = 2, Middle = 4 };
    virtual ~TSurfaceInput() = default;
    virtual void mouseDown(QPoint client, int button, bool shift) = 0;
    // shift: the Shift key is held (it inverts whether a corner keeps the proportions).
    virtual void mouseMove(QPoint client, bool buttonDown, bool shift = false) = 0;
    virtual void mouseUp(QPoint client) = 0;
    virtual void doubleClick() = 0;
    virtual void contextMenu(QPoint client, QPoint global) = 0;
    virtual void keyDown(int keyCode, bool ctrl, bool shift) = 0;
    // Holding a key repeats press and release; autoRepeat marks the repeated releases.
    virtual void keyUp(int keyCode, bool autoRepeat) = 0;
};

// Qt key to the editor's key code; 0 for keys the editor has no code for.
int SurfaceKeyCode(int qtKey);

// The image library's private drag format: three bytes, 1, the as-background flag, 0.
inline const QString kLibraryImageMime = QStringLiteral("application/x-quillmark-library-image");

// What is dragged over the surface: the local files of the drag, and the library's data
// when the drag carries its format.
struct TSurfaceDrag
{
    QStringList files;
    bool hasLibraryData = false;
    QByteArray libraryData;
};

// Drops on the surface. dragEnter decides whether the drag is taken (as a copy); drop gets the
// point in the surface's client coordinates.
class TSurfaceDropTarget
{
public:
    virtual ~TSurfaceDropTarget() = default;
    virtual bool dragEnter(const TSurfaceDrag &drag) = 0;
    virtual void drop(const TSurfaceDrag &drag, QPoint client) = 0;
};
