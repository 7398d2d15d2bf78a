#pragma once

#include "cwNavStyles.h"

#include <QDialog>

class QTreeWidget;
class QTreeWidgetItem;
class TNavSheet;

// "Select Navigation Bar Style": the style library as a tree of categories and styles, the
// chosen style's preview sheet with its looks; a click picks a look, a double click picks it
// and closes with OK. The caller reads the chosen look while the dialog lives.
class TfrmSelectNav : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmSelectNav(QWidget *parent = nullptr);
    // Loads the library and selects the first style (nothing when there is none).
    void LoadLibrary(const QString &path);
    // Selects the style named styleName (any letter case), then its look lookId.
    void Preselect(const QString &styleName, const QString &lookId);
    void SelectStyle(const QString &name);
    void SelectLook(int index);
    const TNavStyle *CurrentStyle() const { return m_style; }
    int CurrentLook() const { return m_look; }
    // The chosen look; null when no style is chosen.
    const TNavLook *ChosenLook() const;
    const TNavStyleLibrary &Library() const { return m_library; }

private:
    void tvStylesChange(QTreeWidgetItem *item);
    void sheetClicked(QPoint point, bool twice);

    TNavStyleLibrary m_library;
    const TNavStyle *m_style = nullptr;
    int m_look = -1;
    QTreeWidget *tvStyles;
    TNavSheet *m_sheet;
};
