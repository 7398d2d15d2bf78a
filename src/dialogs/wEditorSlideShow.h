#pragma once

#include "gwCommonFunc.h"

#include <QDialog>
#include <QSize>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QListWidget;
class QSpinBox;
class TColorDropButton;
class TXMLWebComponent;

// What "Flash Slideshow" keeps: the pictures with their links and titles, the player's
// settings, and the size a new element takes from its first picture.
struct TSlideShowRules
{
    QStringList files, links, titles;
    int duration = 5;
    int titlePosition = 0; // 0 top, 1 bottom
    bool showButton = true;
    TColor titleColor = kNoColor;
    TColor titleBgColor = kNoColor;
    QSize newSize; // set when the first pictures are added to an empty list

    void Load(const TXMLWebComponent &element);
    void Save(TXMLWebComponent &element) const;
    // Appends the pictures with empty links and titles; the first picture added to an empty
    // list gives the new size (300 x 200 when it cannot be read).
    void Add(const QStringList &paths);
    // Removes the picture at index; returns the index to select next (-1 when none is left).
    int Remove(int index);
    void RemoveAll();
};

inline constexpr TColor kSlideTitleNoColour = 0xFFFFFF; // white
inline constexpr TColor kSlideBgNoColour = 0x0066FF; // #ff6600

// "Flash Slideshow".
class TfrmEditorSlideShow : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmEditorSlideShow(QWidget *parent = nullptr);
    void LoadSlideShow(const TXMLWebComponent &element);
    void SaveSlideShow(TXMLWebComponent &element);
    TSlideShowRules &rules() { return m_rules; }
    QListWidget *pictureList() const { return m_list; }
    void addPictures(const QStringList &paths);
    void removePicture();
    void removeAll();
    void linkPicture();
    void confirm();

private:
    void fillList(int select);
    void readSettings();

    TSlideShowRules m_rules;
    QListWidget *m_list = nullptr;
    QSpinBox *m_duration = nullptr;
    QComboBox *m_position = nullptr;
    QCheckBox *m_showButton = nullptr;
    TColorDropButton *m_titleColour = nullptr;
    TColorDropButton *m_bgColour = nullptr;
};
