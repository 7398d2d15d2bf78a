#pragma once

// Small pieces shared by the element and page dialogs: the colour button with its palette
// menu, the "More Colors..." dialog of the run, a file chooser that remembers its folder in
// Config.Dat, a font combo and a picture preview.

#include "gwCommonFunc.h"

#include <QFontComboBox>
#include <QLabel>
#include <QToolButton>

#include <functional>

class QMenu;

// The run's colour dialog (the data module's, which keeps the 16 custom colours); until one
// is set a plain colour dialog serves. True and the colour on OK.
using TMoreColorPicker = std::function<bool(TColor initial, TColor &chosen, QWidget *parent)>;
void SetMoreColorPicker(TMoreColorPicker picker);
bool PickMoreColor(TColor initial, TColor &chosen, QWidget *parent);

QColor QColorOf(TColor colour, const QColor &none = QColor());
TColor ColourOf(const QColor &colour);

// A button that shows a colour (a crossed box for none) and drops down a menu: an optional
// "no colour" item with its own caption, a palette of 16 colours and "More Colors...".
// Extra items (such as "Fill Effects..") can be added to menu() by the owner.
class TColorButton : public QToolButton
{
    Q_OBJECT
public:
    // noneCaption empty: no "no colour" item. noneShows: the colour the face shows while
    // the colour is none (invalid: a crossed box).
    TColorButton(const QString &noneCaption, const QString &moreCaption, QWidget *parent = nullptr,
                 const QColor &noneShows = QColor());

    TColor colour() const { return m_colour; }
    void setColour(TColor colour);
    QMenu *menu() const { return m_menu; }
    // Overrides the face (a gradient or picture fill); a null picture returns to the colour.
    void setFace(const QPixmap &face);
    // The colour the face shows while the colour is none (invalid: a crossed box).
    void setNoneShows(const QColor &shows);
    // The colour the face shows; "More Colors" starts at it (white for a crossed box).
    QColor shownColour() const;
    QAction *noneAction() const { return m_none; }

    static const TColor kPalette[16];

signals:
    // The user picked a colour (or none) from the menu.
    void colourChosen(TColor colour);

private:
    void redraw();
    void choose(TColor colour);

    TColor m_colour = kNoColor;
    QColor m_noneShows;
    QMenu *m_menu;
    QAction *m_none = nullptr;
    QPixmap m_face;
};

// The folders a chooser remembers (the Path keys of Config.Dat).
enum class TRememberedFolder { None, Image, Sound, Flash };
// An open-file dialog starting at current (its folder) or, when current is empty, in the
// remembered folder; the chosen file's folder is remembered. Empty when cancelled. Tests
// replace the dialog with SetFileChooser.
QString ChooseFile(QWidget *parent, const QString &caption, const QString &filter,
                   const QString &current, TRememberedFolder folder);
using TFileChooser = std::function<QString(const QString &caption, const QString &filter,
                                           const QString &startFolder)>;
void SetFileChooser(TFileChooser chooser);
QString RememberedFolder(TRememberedFolder folder);

inline const QString kPictureFilter
    = QStringLiteral("All Pictures (*.gif *.jpg *.jpeg *.png *.bmp *.ico);;All Files (*)");
inline const QString kSoundFilter = QStringLiteral(
    "All Sounds (*.wav *.mid *.midi *.rmi *.ra *.ram *.au *.snd *.aif *.aiff *.mp3);;"
    "Wave (*.wav);;MIDI (*.mid *.midi *.rmi);;Real Audio (*.ra *.ram);;Sun Audio (*.au *.snd);;"
    "AIFF (*.aif *.aiff);;MP3 (*.mp3);;All Files (*)");
inline const QString kFlashFilter = QStringLiteral("Flash Movies (*.swf);;All Files (*)");

// A font family list.
class TFontCombo : public QFontComboBox
{
    Q_OBJECT
public:
    explicit TFontCombo(QWidget *parent = nullptr);
    QString fontName() const { return currentText(); }
    void setFontName(const QString &name);
};

// A picture shown scaled to fit, with "no picture" for a file that cannot be read.
class TImagePreview : public QLabel
{
    Q_OBJECT
public:
    explicit TImagePreview(QWidget *parent = nullptr);
    // True when the file could be shown.
    bool showFile(const QString &path);
    void clearPicture();
};

// The frame size of a Flash movie; false when the file is not one.
bool FlashFrameSize(const QString &path, int &width, int &height);
// The folder the rule picture chooser starts in: the data folder's Resource/bar.
QString RuleImageFolder();
// The open-dialog filter of a plug-in's `embedtype` (1 sound, 2 Windows Media, 3 Real Media,
// 4 QuickTime; anything else all files).
QString PlugInFilter(int embedType);
