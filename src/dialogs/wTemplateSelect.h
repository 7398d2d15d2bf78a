#pragma once

#include "cwTemplateLibrary.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QTreeWidget;

// "Select a Template": the categories on the left, the thumbnails of the chosen category on the
// right; OK or a double click gives the chosen project file. The user's own templates offer
// "&Remove" in their context menu.
class TfrmTemplateSelect : public QDialog
{
    Q_OBJECT
public:
    TfrmTemplateSelect(const TTemplateLibrary &library, QWidget *parent = nullptr);

    QString chosenProject() const;
    void selectCategory(const QString &category);

    QTreeWidget *tvCategories = nullptr;
    QListWidget *lvTemplates = nullptr;

private:
    void showCategory(const QString &category);
    void removeSelected();

    const TTemplateLibrary &m_library;
    QList<TTemplateEntry> m_entries;
};

// "Save as Template": the user's existing templates, the name, the thumbnail of the page. OK
// gives the folder to write (asking first when it exists).
class TfrmTemplateSave : public QDialog
{
    Q_OBJECT
public:
    TfrmTemplateSave(const TTemplateLibrary &library, const QString &proposedName,
                     const QImage &thumbnail, QWidget *parent = nullptr);

    QString targetFolder() const { return m_target; }

    QListWidget *lstExisting = nullptr;
    QLineEdit *edtName = nullptr;

    void accept() override;

private:
    const TTemplateLibrary &m_library;
    QString m_target;
};
