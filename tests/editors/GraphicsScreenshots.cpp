// Draws the navigation bar, art text and image library windows into PNG files of a folder,
// with contact sheets of every shipped style, preset and library picture, for review:
// graphics_screenshots <folder> (scripts/graphics-screenshots).
#include "../common/TestHome.h"
#include "cwNavStyles.h"
#include "dwWebSite.h"
#include "gwFolders.h"
#include "wArtTextFormat.h"
#include "wArtTextSelect.h"
#include "wEditorArtText.h"
#include "wEditorNavBar.h"
#include "wImageBrowser.h"
#include "wNavbarTemplate.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

#include <cstdio>

namespace {

void Settle(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

bool Write(const QImage &image, const QString &folder, const QString &name)
{
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    const bool ok = image.save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    return ok;
}

bool Save(QWidget &w, const QString &folder, const QString &name)
{
    w.show();
    Settle(300);
    const bool ok = Write(w.grab().toImage(), folder, name);
    w.hide();
    return ok;
}

// Pictures in rows, each with its caption below.
QImage Sheet(const QList<QPair<QString, QImage>> &items, int columns, QSize cell)
{
    const int rows = (int(items.size()) + columns - 1) / columns;
    QImage sheet(columns * (cell.width() + 10) + 10, rows * (cell.height() + 30) + 10,
                 QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    for (int i = 0; i < items.size(); ++i) {
        const QRect box(10 + (i % columns) * (cell.width() + 10),
                        10 + (i / columns) * (cell.height() + 30), cell.width(), cell.height());
        QImage picture = items[i].second;
        if (picture.width() > cell.width() || picture.height() > cell.height())
            picture = picture.scaled(cell, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        p.drawImage(box.left() + (cell.width() - picture.width()) / 2,
                    box.top() + (cell.height() - picture.height()) / 2, picture);
        p.setPen(Qt::darkGray);
        p.drawText(QRect(box.left(), box.bottom() + 2, box.width(), 24), Qt::AlignCenter,
                   items[i].first);
    }
    return sheet;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: graphics_screenshots <folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    QTemporaryDir home;
    PrepareTestHome(home);
    bool ok = true;

    TXMLWebSite site;
    for (const char *name : {"Home", "About", "Products", "Contact"}) {
        auto page = site.NewPage();
        page->SetName(QString::fromLatin1(name));
        site.AddPage(std::move(page));
    }
    TfrmSelectNav chooser;
    chooser.LoadLibrary(ComponentFolder() + QStringLiteral("navbar/all.nav"));
    chooser.SelectStyle(QStringLiteral("Glossy Blue"));
    chooser.SelectLook(1);
    ok &= Save(chooser, folder, QStringLiteral("nav-style-chooser"));
    TfrmEditorNavBar editor(&site);
    if (chooser.ChosenLook())
        editor.ApplyLook(*chooser.CurrentStyle(), *chooser.ChosenLook());
    ok &= Save(editor, folder, QStringLiteral("nav-editor"));

    TfrmArtTextSelector gallery;
    gallery.LoadLibrary(ComponentFolder() + QStringLiteral("arttext/WordArt.Lib"));
    ok &= Save(gallery, folder, QStringLiteral("art-gallery"));
    TfrmEditorArtText art;
    if (gallery.Count() > 0)
        art.Assign(LoadArtTextPresets(ComponentFolder() + QStringLiteral("arttext/WordArt.Lib"))
                       .presets.first());
    ok &= Save(art, folder, QStringLiteral("art-editor"));
    TfrmArtTextFormat format(art.Current(), ResourceFolder() + QStringLiteral("Texture"));
    ok &= Save(format, folder, QStringLiteral("art-format"));

    TfrmBrowseImage library(ResourceFolder(), QStringLiteral("application/x-review"));
    library.SelectFolder(QStringLiteral("buttons"));
    ok &= Save(library, folder, QStringLiteral("image-library"));
    library.SelectFolder(QStringLiteral("banners"));
    ok &= Save(library, folder, QStringLiteral("image-library-banners"));

    // Contact sheets.
    QList<QPair<QString, QImage>> styles;
    for (const TNavCategory &c : chooser.Library().Categories())
        for (const TNavStyle &s : c.styles)
            styles.append({c.name + QStringLiteral(" / ") + s.name, TNavStyleLibrary::Preview(s)});
    ok &= Write(Sheet(styles, 3, QSize(380, 60)), folder, QStringLiteral("sheet-nav-styles"));
    QList<QPair<QString, QImage>> presets;
    for (int i = 0; i < gallery.Thumbnails().size(); ++i)
        presets.append({QString::number(i), gallery.Thumbnails().at(i)});
    ok &= Write(Sheet(presets, 6, QSize(120, 90)), folder, QStringLiteral("sheet-art-presets"));
    QList<QPair<QString, QImage>> pictures;
    for (const QString &file : LibraryPictures(ResourceFolder()))
        pictures.append({QFileInfo(file).dir().dirName() + QLatin1Char('/')
                             + QFileInfo(file).completeBaseName(),
                         QImage(file)});
    ok &= Write(Sheet(pictures, 8, QSize(160, 80)), folder, QStringLiteral("sheet-library"));
    return ok ? 0 : 1;
}
