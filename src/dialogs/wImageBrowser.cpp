/*
 * A floating image library window, with a folder tree of the library root beside thumbnails of the
 * chosen folder's pictures. Choosing a folder lists its readable pictures, subfolders included,
 * and builds white-padded thumbnails whose cell size depends on the folder's relative path. A
 * double click passes the current file to the insert callback; a drag carries its URL plus a flag
 * block in the caller's format. Both mark pictures from folders whose path contains "background".
 * Closing only hides the window, and it can be rolled up to its heading line.
 */
#include "wImageBrowser.h"

#include <QCloseEvent>
#include <QDir>
#include <QDirIterator>
#include <QDrag>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QLoggingCategory>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

Q_LOGGING_CATEGORY(lcLibrary, "quill.library")

namespace {

// LibraryPictures leaves out pictures over 8192 px on either side or over 32 MiB on disk.
constexpr int kMaxSide = 8192;
constexpr qint64 kMaxBytes = 32 * 1024 * 1024;

// Only pictures larger than the cell in either direction are scaled down, keeping their aspect;
// smaller ones keep their size. The result is centred on white: a 400x200 picture in a 100x100
// cell reads as 100x50 and sits at y 25. An unreadable file gives a blank white cell.
QImage Thumbnail(const QString &path, QSize size)
{
    QImageReader reader(path);
    const QSize full = reader.size();
    if (full.isValid() && (full.width() > size.width() || full.height() > size.height()))
        reader.setScaledSize(full.scaled(size, Qt::KeepAspectRatio));
    QImage picture = reader.read();
    QImage cell(size, QImage::Format_RGB32);
    cell.fill(Qt::white);
    QPainter p(&cell);
    if (!picture.isNull())
        p.drawImage((size.width() - picture.width()) / 2, (size.height() - picture.height()) / 2,
                    picture);
    return cell;
}

} // namespace

// The thumbnail list; a drag of the current thumbnail carries its picture.
class TLibraryList : public QListWidget
{
public:
    std::function<QMimeData *()> dragData;

protected:
    // A drag needs both a current item and data. The item's thumbnail is the drag image, and
    // copying is the only action offered.
    void startDrag(Qt::DropActions) override
    {
        QListWidgetItem *item = currentItem();
        QMimeData *data = dragData ? dragData() : nullptr;
        if (!item || !data)
            return;
        auto *drag = new QDrag(this);
        drag->setMimeData(data);
        drag->setPixmap(item->icon().pixmap(iconSize()));
        drag->exec(Qt::CopyAction, Qt::CopyAction);
    }
};

// Collects every file under folder, subfolders included, sorted by full path. It keeps those Qt
// can read whose header gives a size within the limits. Too large or sizeless pictures are logged,
// and files that are not pictures are dropped silently.
QStringList LibraryPictures(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    std::sort(files.begin(), files.end());
    QStringList pictures;
    for (const QString &file : std::as_const(files)) {
        const QFileInfo info(file);
        QImageReader reader(file);
        if (!reader.canRead())
            continue; // not a picture: left out quietly
        const QSize size = reader.size();
        if (info.size() > kMaxBytes || !size.isValid() || size.width() > kMaxSide
            || size.height() > kMaxSide) {
            qCWarning(lcLibrary) << "Image library: left out" << file
                                 << "(unreadable or too large)";
            continue;
        }
        pictures.append(file);
    }
    return pictures;
}

// Any path containing "banner" or "bar" in any case, such as "Toolbars", gets wide 320x72 cells;
// all others get 100x100.
QSize LibraryThumbnailSize(const QString &folder)
{
    const QString lower = folder.toLower();
    return lower.contains(QLatin1String("banner")) || lower.contains(QLatin1String("bar"))
        ? QSize(320, 72)
        : QSize(100, 100);
}

bool IsBackgroundFolder(const QString &folder)
{
    return folder.toLower().contains(QLatin1String("background"));
}

// A Qt::Tool window floats over its parent and is not a separate top-level task window.
TfrmBrowseImage::TfrmBrowseImage(const QString &root, const QString &dragFormat, QWidget *parent)
    : QWidget(parent, Qt::Tool)
    , m_root(QDir::cleanPath(root))
    , m_dragFormat(dragFormat)
{
    setObjectName(QStringLiteral("frmBrowseImage"));
    setWindowTitle(QStringLiteral("Image Library"));
    tvFolders = new QTreeWidget;
    tvFolders->setObjectName(QStringLiteral("tvFolders"));
    tvFolders->setHeaderHidden(true);
    lvImages = new TLibraryList;
    lvImages->setObjectName(QStringLiteral("lvImages"));
    lvImages->setViewMode(QListView::IconMode);
    lvImages->setResizeMode(QListView::Adjust);
    lvImages->setMovement(QListView::Static);
    lvImages->setSpacing(10);
    lvImages->setDragEnabled(true);
    lvImages->setStyleSheet(
        QStringLiteral("QListWidget { background: white; } "
                       "QListWidget::item:selected { border: 2px solid palette(highlight); }"));
    // The list builds its drag data through this window, so a drag and a double click use the same
    // current file.
    lvImages->dragData = [this] { return DragData(); };
    auto *roll = new QToolButton;
    roll->setText(QStringLiteral("Roll up"));
    roll->setCheckable(true);
    auto *heading = new QHBoxLayout;
    heading->addWidget(
        new QLabel(QStringLiteral("Double click an image to insert it or drag and drop it on "
                                  "web page: ")),
        1);
    heading->addWidget(roll);
    auto *split = new QSplitter;
    split->addWidget(tvFolders);
    split->addWidget(lvImages);
    split->setStretchFactor(1, 1);
    m_body = split;
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(heading);
    layout->addWidget(split, 1);
    resize(760, 420);

    // Subfolders only, sorted by name at every level; nothing selected yet.
    fillTree(nullptr, m_root);
    tvFolders->expandAll();
    connect(tvFolders, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *item) { tvFoldersChange(item); });
    connect(lvImages, &QListWidget::itemDoubleClicked, this, [this] { InsertCurrent(); });
    connect(roll, &QToolButton::toggled, this, &TfrmBrowseImage::SetRolledUp);
}

void TfrmBrowseImage::fillTree(QTreeWidgetItem *parent, const QString &folder)
{
    QStringList names
        = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
    names.sort(Qt::CaseInsensitive);
    for (const QString &name : std::as_const(names)) {
        auto *item
            = parent ? new QTreeWidgetItem(parent, {name}) : new QTreeWidgetItem(tvFolders, {name});
        fillTree(item, folder + QLatin1Char('/') + name);
    }
}

// Walks the tree depth first and gives each folder's path relative to the root, parents before
// children, e.g. "Buttons" then "Buttons/Round".
QStringList TfrmBrowseImage::FolderPaths() const
{
    QStringList paths;
    std::function<void(QTreeWidgetItem *, const QString &)> walk
        = [&](QTreeWidgetItem *item, const QString &prefix) {
              const QString path
                  = prefix.isEmpty() ? item->text(0) : prefix + QLatin1Char('/') + item->text(0);
              paths.append(path);
              for (int i = 0; i < item->childCount(); ++i)
                  walk(item->child(i), path);
          };
    for (int i = 0; i < tvFolders->topLevelItemCount(); ++i)
        walk(tvFolders->topLevelItem(i), QString());
    return paths;
}

// Follows the path one name at a time from the top level, matching item text exactly. At the first
// missing name it returns without changing the selection; an empty path selects nothing.
void TfrmBrowseImage::SelectFolder(const QString &relativePath)
{
    QTreeWidgetItem *item = nullptr;
    for (const QString &name : relativePath.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        QTreeWidgetItem *next = nullptr;
        const int count = item ? item->childCount() : tvFolders->topLevelItemCount();
        for (int i = 0; i < count && !next; ++i) {
            QTreeWidgetItem *c = item ? item->child(i) : tvFolders->topLevelItem(i);
            if (c->text(0) == name)
                next = c;
        }
        if (!next)
            return;
        item = next;
    }
    if (item)
        tvFolders->setCurrentItem(item);
}

void TfrmBrowseImage::tvFoldersChange(QTreeWidgetItem *item)
{
    if (!item)
        return;
    QStringList parts;
    // The path is rebuilt from the item up to its top-level ancestor, so it is relative to the
    // root.
    for (QTreeWidgetItem *i = item; i; i = i->parent())
        parts.prepend(i->text(0));
    // The kind of folder is judged by its place in the library, not by where the library is.
    m_relative = parts.join(QLatin1Char('/'));
    m_folder = m_root + QLatin1Char('/') + m_relative;
    lvImages->clear();
    const QSize size = ThumbnailSize();
    lvImages->setIconSize(size);
    // Every picture in the folder and its subfolders is read and thumbnailed on each folder
    // change, with m_files and the list rows kept at the same indices.
    m_files = LibraryPictures(m_folder);
    for (const QString &file : std::as_const(m_files)) {
        auto *line = new QListWidgetItem(QIcon(QPixmap::fromImage(Thumbnail(file, size))), {});
        line->setToolTip(QFileInfo(file).fileName());
        line->setSizeHint(size + QSize(8, 8));
        lvImages->addItem(line);
    }
    // The first picture becomes current, so a double click or drag works at once.
    if (lvImages->count() > 0)
        lvImages->setCurrentRow(0);
    lvImages->setFocus();
}

QSize TfrmBrowseImage::ThumbnailSize() const
{
    return LibraryThumbnailSize(m_relative);
}

int TfrmBrowseImage::CurrentPicture() const
{
    return lvImages->currentRow();
}

void TfrmBrowseImage::SetCurrentPicture(int index)
{
    lvImages->setCurrentRow(index);
}

// Returns false when there is no current picture or no callback; otherwise it returns the
// callback's result, passing whether the folder counts as a background folder.
bool TfrmBrowseImage::InsertCurrent()
{
    const int i = CurrentPicture();
    if (i < 0 || i >= m_files.size() || !insert)
        return false;
    return insert(m_files.at(i), IsBackgroundFolder(m_relative));
}

QMimeData *TfrmBrowseImage::DragData() const
{
    const int i = CurrentPicture();
    if (i < 0 || i >= m_files.size())
        return nullptr;
    auto *data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(m_files.at(i))});
    // Three bytes: the first is always 1, the second is 1 for a background folder, and the third
    // stays 0.
    QByteArray flags(3, '\0');
    flags[0] = 1;
    flags[1] = IsBackgroundFolder(m_relative) ? 1 : 0;
    data->setData(m_dragFormat, flags);
    return data;
}

// Rolling up saves the height and shrinks the window to its heading; unrolling restores that
// height, at least 200 px. A repeated state does nothing.
void TfrmBrowseImage::SetRolledUp(bool rolledUp)
{
    if (rolledUp == m_rolledUp)
        return;
    m_rolledUp = rolledUp;
    if (rolledUp) {
        m_heightBefore = height();
        m_body->hide();
        resize(width(), minimumSizeHint().height());
    } else {
        m_body->show();
        resize(width(), std::max(m_heightBefore, 200));
    }
}

// Prefers the right of main, then its left, then flush with the available area's right edge; the
// top follows main's top, clamped into the area. With main 0..1599 on a 1920 px screen and width
// 760, 1600+760 overflows and -760 is off-screen, so left becomes 1920-760 = 1160.
QRect TfrmBrowseImage::PlaceBeside(const QRect &main, QSize size, const QRect &available)
{
    const int width = std::min(size.width(), available.width());
    const int height = std::min(size.height(), available.height());
    int left = main.right() + 1;
    if (left + width > available.right() + 1)
        left = main.left() - width;
    if (left < available.left())
        left = available.right() + 1 - width;
    const int top = std::clamp(main.top(), available.top(), available.bottom() + 1 - height);
    return QRect(left, top, width, height);
}

void TfrmBrowseImage::showLibrary(const QWidget *beside)
{
    // Placement happens only on the first show next to a widget; later shows keep the place the
    // user left it in.
    if (!m_placed && beside) {
        m_placed = true;
        const QScreen *screen = beside->screen();
        // The frame is not known before the window is shown: its caption is allowed for.
        const int caption = style()->pixelMetric(QStyle::PM_TitleBarHeight);
        const QRect frame
            = PlaceBeside(beside->frameGeometry(), size() + QSize(0, caption),
                          screen ? screen->availableGeometry() : beside->frameGeometry());
        // The caption is taken off again, because resize sets the client area while move sets the
        // frame.
        resize(frame.width(), frame.height() - caption);
        move(frame.topLeft());
    }
    // The window stays on top only while it is shown; closeEvent clears the flag.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    show();
    raise();
    activateWindow();
}

void TfrmBrowseImage::closeEvent(QCloseEvent *event)
{
    // Closing hides: the next "From library..." shows the window as it was.
    event->ignore();
    hide();
    setWindowFlag(Qt::WindowStaysOnTopHint, false);
}

void TfrmBrowseImage::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool TfrmBrowseImage::event(QEvent *event)
{
    // A double click on the caption rolls the window up, where the window system reports it.
    if (event->type() == QEvent::NonClientAreaMouseButtonDblClick) {
        // The event is consumed, so the window system's own double-click action on the caption
        // does not also run.
        SetRolledUp(!m_rolledUp);
        return true;
    }
    return QWidget::event(event);
}
