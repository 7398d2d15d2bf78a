#pragma once

// What the "Predefined Javascript " window decides, without a widget: the script library, the
// record worked on, the parameter of each kind, the preview page and the write-back on OK.

#include "gwCommonFunc.h"

#include <QString>
#include <QStringList>

#include <array>
#include <memory>

#include <pugixml.hpp>

class TXMLWebComponent;

// Parameter kinds (`jspaser`).
enum TScriptParamKind {
    spNone = 0,
    spText = 1,
    spImage = 2,
    spScrollBar = 3,
    spLinkImage = 4,
    spScrollImage = 5,
};

// Direction values of scrolling pictures.
enum TScrollDirection { sdUp = 0, sdDown = 1, sdLeft = 2, sdRight = 3 };

inline const QString kDefaultChoice = QStringLiteral("Default");
inline const QString kDefaultImage = QStringLiteral("Default Image");

class TScriptChooserRules
{
public:
    // previewFolder: where the preview page and its pictures are written (made when missing).
    explicit TScriptChooserRules(const QString &previewFolder);
    ~TScriptChooserRules();

    // ---- Library (choose mode) ----
    // Loads the library file; false (and an empty list) when it is missing or unreadable.
    bool LoadLibrary(const QString &path);
    QStringList EntryNames() const;
    // Binds the record worked on to entry index and builds the preview with defaults.
    void ChooseEntry(int index);
    int ChosenEntry() const { return m_chosen; }

    // ---- Edit mode ----
    // Works on element: fills the parameter from its attributes and builds the preview.
    void EditScript(TXMLWebComponent &element);
    bool EditMode() const { return m_editMode; }

    // The record worked on (nullptr in choose mode before an entry was chosen).
    TXMLWebComponent *Record() const { return m_record; }
    int Kind() const;

    // ---- Parameter, as the window's controls show it ----
    QString text;
    QString fontName = kDefaultChoice; // "Default", a font, or empty for none listed
    QString fontSize = kDefaultChoice; // "Default", "1" .. "7", or empty
    TColor fontColor = kNoColor; // kNoColor: "Default"
    QString imagePath; // kind 2
    QString linkImagePath; // kind 4
    bool lightToBlur = false; // kind 4 "Light -> Blur"
    std::array<QString, 7> colorSlots; // kind 3
    QString link, linkTarget, linkTitle; // kind 4
    QStringList files, links, titles; // kind 5
    int direction = sdLeft; // kind 5

    // Scrolling pictures: appends each with an empty link and title.
    void AddPictures(const QStringList &paths);
    // Removes the picture at index; returns the index to select next (-1 when none is left).
    int RemovePicture(int index);

    // ---- Preview ----
    // The script text of the preview (kind pages filled in); writes the pictures it needs into
    // the preview folder.
    QString PreviewScript(bool defaults);
    // Writes "jspreview.htm" with that text and returns its path; empty when it could not be
    // written.
    QString BuildPreview(bool defaults);
    QString PreviewFolder() const { return m_folder; }
    QString PreviewFile() const;

    // ---- OK ----
    // Writes the parameter into the record worked on. False when the window must stay open
    // (no entry chosen in choose mode, or scrolling pictures without a picture).
    bool Confirm();

private:
    void BindRecord(TXMLWebComponent *record);
    QString CopyIntoPreview(const QString &path) const;
    QString DecodeDefaultPicture(const QString &data) const;

    QString m_folder;
    pugi::xml_document m_library;
    QList<pugi::xml_node> m_entries;
    std::unique_ptr<TXMLWebComponent> m_own; // choose mode: bound to the chosen entry
    TXMLWebComponent *m_record = nullptr;
    bool m_editMode = false;
    int m_chosen = -1;
};

// The pixel size a script element gets when inserted from the chooser's record: 0 x 0 for a
// linked picture (its preview decides), from the first scrolling picture for kind 5, else
// 104 x 31.
QSize InsertedScriptSize(const TXMLWebComponent &record);
// A new script element from the chooser's record after OK: every attribute of the record but
// the element's own identity (id, type, zorder, filename), and the inserted size.
void FillScriptElement(const TXMLWebComponent &record, TXMLWebComponent &element);
