#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>

class QLabel;
class QListWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TLibraryList;

// The picture files of a library folder and all its subfolders, sorted by full path; only
// pictures that can be read and are not too large (others are left out with a note in the
// log).
QStringList LibraryPictures(const QString &folder);
// Banner and rule folders get wide thumbnails; background folders insert as page background.
QSize LibraryThumbnailSize(const QString &folder);
bool IsBackgroundFolder(const QString &folder);

// "Image Library": a tool window beside the editing window with the tree of the library's
// folders and the thumbnails of the chosen folder. A double click inserts the picture, a drag
// carries it to the page (the file and the private format: 1, the as-background flag, 0).
class TfrmBrowseImage : public QWidget
{
    Q_OBJECT
public:
    // root: the library folder (Resource/); dragFormat: the private drag format's name.
    TfrmBrowseImage(const QString &root, const QString &dragFormat, QWidget *parent = nullptr);

    // Inserts a picture into the current page; set by the editing window.
    std::function<bool(const QString &path, bool asBackground)> insert;

    // The folder tree as shown, each line its path below the root joined by "/".
    QStringList FolderPaths() const;
    void SelectFolder(const QString &relativePath);
    QString CurrentFolder() const { return m_folder; }
    QStringList Pictures() const { return m_files; }
    QSize ThumbnailSize() const;
    int CurrentPicture() const;
    void SetCurrentPicture(int index);
    // The double click: inserts the current picture; false when nothing was inserted.
    bool InsertCurrent();
    // The drag's data for the current picture (null when none).
    class QMimeData *DragData() const;
    void SetRolledUp(bool rolledUp);
    bool RolledUp() const { return m_rolledUp; }
    // Shows the window as it was left, above the others; the first time beside the window
    // beside (when given), inside the screen's available area.
    void showLibrary(const QWidget *beside = nullptr);
    // Where a window frame of that size goes beside the frame main: to its right, else to its
    // left, else against the available area's right edge; its top level with main's; always
    // inside available (smaller when it does not fit).
    static QRect PlaceBeside(const QRect &main, QSize size, const QRect &available);

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;

private:
    void fillTree(QTreeWidgetItem *parent, const QString &folder);
    void tvFoldersChange(QTreeWidgetItem *item);

    QString m_root;
    QString m_dragFormat;
    QString m_folder;
    QString m_relative; // m_folder below the library's root
    QStringList m_files;
    bool m_rolledUp = false;
    bool m_placed = false;
    int m_heightBefore = 0;
    QTreeWidget *tvFolders;
    TLibraryList *lvImages;
    QWidget *m_body;
};
