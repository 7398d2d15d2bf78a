#pragma once

#include "EditorSettings.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

struct TGridSettingsResult
{
    bool displayGrid = false; // the "Display Grid" choice, applied by the window
    bool gridChanged = false; // size or colour changed: the grid needs a new tile
};

// The "Settings" dialog of the grid and guide border. On OK it stores the snap, guide and
// grid values into the settings; the window applies the "Display Grid" choice.
class TfrmGridSettings : public QDialog
{
    Q_OBJECT
public:
    TfrmGridSettings(TEditorSettings &settings, QWidget *parent = nullptr);
    TGridSettingsResult result() const { return m_result; }

    void accept() override;

private:
    void updateEnabling();

    TEditorSettings &m_settings;
    TGridSettingsResult m_result;
    QCheckBox *m_displayGrid;
    QSpinBox *m_size;
    QComboBox *m_colour;
    QCheckBox *m_snap;
    QCheckBox *m_displayGuide;
    QLineEdit *m_guideWidth;
    QLineEdit *m_guideHeight;
};
