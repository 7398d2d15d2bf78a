#pragma once

#include "wEditorJavaScriptRules.h"

#include <QDialog>

#include <array>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QStackedWidget;
class QTreeWidget;
class TColorDropButton;
class TScriptPreview;

// "Predefined Javascript ": picks a script of the library (choose mode) or sets up a script
// element (edit mode), with the script running in a preview beside its settings.
class TfrmEditorJavaScript : public QDialog
{
    Q_OBJECT
public:
    // previewFolder: the folder of the preview page and its pictures.
    explicit TfrmEditorJavaScript(const QString &previewFolder, QWidget *parent = nullptr);

    // Choose mode: the library file's scripts under "Java Script"; the first is chosen.
    void LoadLibrary(const QString &libraryFile);
    // Edit mode on element; the list is hidden.
    void EditScript(TXMLWebComponent &element);

    TScriptChooserRules &rules() { return m_rules; }
    TScriptPreview *preview() const { return m_preview; }
    // OK: writes the settings and closes, or stays open (see TScriptChooserRules::Confirm).
    void confirm();

private:
    void buildPages();
    void fillControls();
    void rebuild(bool defaults);
    void readText();
    void browse(bool linkImage);
    void addPictures();
    void removePicture();
    void linkPicture();

    TScriptChooserRules m_rules;
    bool m_updating = false;

    QLabel *m_heading = nullptr;
    QTreeWidget *m_list = nullptr;
    QStackedWidget *m_pages = nullptr;
    TScriptPreview *m_preview = nullptr;
    // Text
    QLineEdit *m_text = nullptr;
    QComboBox *m_font = nullptr;
    QComboBox *m_size = nullptr;
    TColorDropButton *m_fontColour = nullptr;
    // Image and LinkImage
    QLineEdit *m_imagePath = nullptr;
    QLineEdit *m_linkImagePath = nullptr;
    QRadioButton *m_blurLight = nullptr;
    QRadioButton *m_lightBlur = nullptr;
    // Scroll Bar
    std::array<TColorDropButton *, 7> m_slots {};
    // ScrollImage
    QListWidget *m_pictures = nullptr;
    QButtonGroup *m_direction = nullptr;
};
