#pragma once

#include "CssEditorRules.h"

#include <QDialog>
#include <QFrame>

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QSpinBox;
class QTabWidget;
class TColorButton;
class TCssPreview;
class TFontCombo;

// The settings of one link state: decoration, text and background colours, font and size.
// The "Link" tab hides its font and size, which keep the values read from the rule.
class TFrameCssEditor : public QFrame
{
    Q_OBJECT
public:
    explicit TFrameCssEditor(bool fontShown, QWidget *parent = nullptr);

    void Load(const TCssFontInfo &info);
    TCssFontInfo Read() const;

signals:
    void changed();

private:
    QCheckBox *m_none, *m_underline, *m_lineThrough, *m_overline, *m_blink;
    TColorButton *m_color, *m_bgcolor;
    TFontCombo *m_font;
    QSpinBox *m_size;
    // Kept from the rule while the font and size are hidden.
    QString m_fontName;
    int m_sizeValue = 0;
    bool m_fontShown;
};

// "Add Style" / "Edit Style": the four states of one rule on tabs with a live sample of the
// first three.
class TfrmCssEditorItem : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmCssEditorItem(bool editing, QWidget *parent = nullptr);

    void LoadRule(const TXMLWebCssObject &rule);
    void WriteRule(TXMLWebCssObject &rule) const;
    TFrameCssEditor *StateEditor(int state) const { return m_states[state]; }

private:
    void refreshSample();

    QTabWidget *m_tabs;
    TFrameCssEditor *m_states[4];
    TCssPreview *m_preview;
};

// "Text Link Style Sheet": the site's link styles, edited on a copy that the caller takes on
// OK (Sheet()).
class TfrmCssEditor : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmCssEditor(QWidget *parent = nullptr);

    void SetSheet(pugi::xml_node css);
    TXMLWebCssStyle &Sheet() { return m_rules.Sheet(); }
    TCssSheetEditor &Rules() { return m_rules; }
    QListWidget *List() const { return m_list; }

    // The buttons' work, also for tests (which answer the item dialog themselves).
    void AddStyle();
    void EditStyle();
    void RemoveStyle();
    void ImportStyles(const QString &file);

private:
    void fillList(int select);
    void selectionChanged();
    void nameEdited(QListWidgetItem *item);

    TCssSheetEditor m_rules;
    QListWidget *m_list;
    QGroupBox *m_previewBox;
    TCssPreview *m_preview;
    bool m_filling = false;
};
