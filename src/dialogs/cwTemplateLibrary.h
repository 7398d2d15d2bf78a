#pragma once

// The site templates as the template dialogs see them: categories (the subfolders of the
// program's template folder, and "MyTemplates", which also lists the user's own), the
// templates of a category with their thumbnails, and the user's own templates, which alone can
// be removed or overwritten. No window code: the dialogs show what this finds.

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

inline const QString kMyTemplates = QStringLiteral("MyTemplates");

struct TTemplateEntry
{
    QString caption; // the project file's name with its extension
    QString projectPath; // folder/name/name.wss
    QImage thumbnail; // 130 x 133, the preview centred on white
    bool removable = false; // one of the user's own
};

class TTemplateLibrary
{
public:
    TTemplateLibrary(const QString &programRoot, const QString &userRoot);

    // The program's category folders sorted without regard to case, "MyTemplates" last
    // (always offered: it is where the user's own templates are).
    QStringList Categories() const;
    // The usable templates of a category: a project file named after its folder whose root is
    // `site` and that carries `templatepreview`. Sorted by caption, except "MyTemplates": the
    // program's entries first, then the user's, each in folder order.
    QList<TTemplateEntry> Templates(const QString &category) const;
    // Deletes one of the user's templates with its folder. False (and nothing deleted) for a
    // path that is not a template folder directly inside the user's folder.
    bool Remove(const TTemplateEntry &entry) const;

    // The user's templates (folder names), for "Save as Template".
    QStringList UserTemplates() const;
    // "MyTemplate", then MyTemplate1, MyTemplate2 ... until no template folder or file of the
    // program's or the user's MyTemplates has that name.
    QString ProposedName() const;
    // The user's folder for a template name; empty when the name is not one clean folder name.
    QString UserFolderFor(const QString &name) const;

    // The preview text of a project (Base64 picture) as the 130 x 133 tile.
    static QImage ThumbnailTile(const QString &previewText);
    // A picture of the page as preview text: JPEG, resampled to 134 x 131, Base64 in lines of 76.
    static QString PreviewText(const QImage &page);

private:
    QString m_programRoot;
    QString m_userRoot;
};
