#pragma once

// What the element editors share: their file choosers, the colour dialog and the sound of a
// rollover preview (replaceable so that tests answer them), and the colour drop-down button.

#include "gwCommonFunc.h"

#include <QStringList>
#include <QToolButton>

#include <functional>

struct TEditorServices
{
    // The chosen files (at most one unless multiple); empty when cancelled. filter is in the
    // "Description|*.a;*.b|..." form.
    std::function<QStringList(QWidget *parent, const QString &filter, const QString &start,
                              bool multiple)>
        chooseFiles;
    // The shared colour dialog started with initial; false when cancelled.
    std::function<bool(QWidget *parent, TColor initial, TColor &chosen)> pickColor;
    // Plays a sound file; failures are ignored.
    std::function<void(const QString &file)> playSound;
};

// The services in use; Qt's dialogs until the program or a test sets others.
TEditorServices &EditorServices();

// Asks for files through EditorServices() starting in folder; the chosen files' folder
// becomes the new folder.
QStringList ChooseEditorFiles(QWidget *parent, const QString &filter, QString &folder,
                              bool multiple);

// A button showing a colour with a drop-down: optionally "Default Color" (no colour), a
// palette and "More Colors ..". noColour is what the button shows for no colour (kNoColor:
// an empty frame).
class TColorDropButton : public QToolButton
{
    Q_OBJECT
public:
    TColorDropButton(bool offerDefault, TColor noColour, QWidget *parent = nullptr);
    TColor colour() const { return m_colour; }
    void setColour(TColor colour);

signals:
    void colourChosen(TColor colour);

private:
    void choose(TColor colour);
    void redraw();

    TColor m_colour = kNoColor;
    TColor m_noColour;
};

// The picture chooser's filter of the editors.
QString EditorPictureFilter();
