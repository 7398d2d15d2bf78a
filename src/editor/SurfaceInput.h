#pragma once

#include <QPoint>
#include <QString>

// Pointer and key events of the surface as the editor handles them: points in the surface's
// client coordinates, keys as the key codes the editor's rules are written in (37 to 40 for
// the arrows, 13 Enter, 46 Delete, 65 to 90 letters, 116 F5).
class TSurfaceInput
{
public:
    enum Button { Left = 1, Right = 2, Middle = 4 };
    virtual ~TSurfaceInput() = default;
    virtual void mouseDown(QPoint client, int button, bool shift) = 0;
    virtual void mouseMove(QPoint client, bool buttonDown) = 0;
    virtual void mouseUp(QPoint client) = 0;
    virtual void doubleClick() = 0;
    virtual void contextMenu(QPoint client, QPoint global) = 0;
    virtual void keyDown(int keyCode, bool ctrl, bool shift) = 0;
    // Holding a key repeats press and release; autoRepeat marks the repeated releases.
    virtual void keyUp(int keyCode, bool autoRepeat) = 0;
};

// Qt key to the editor's key code; 0 for keys the editor has no code for.
int SurfaceKeyCode(int qtKey);
