// Draws every content editor into PNG files of a folder, for review: editor_screenshots <folder>.
// The script chooser needs Qt WebEngine, so this runs under a display (scripts/editor-screenshots
// starts Xvfb).
#include "dwWebComponent.h"
#include "dwWebPage.h"
#include "dwWebSite.h"
#include "gwFolders.h"
#include "gwLinks.h"
#include "wEditorFrame.h"
#include "wEditorHtmlCode.h"
#include "wEditorJavaScript.h"
#include "wEditorPublishFile.h"
#include "wEditorRollover.h"
#include "wEditorSlideShow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QWebEngineView>

#include <cstdio>

namespace {

void Settle(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

bool Save(QWidget &w, const QString &folder, const QString &name, int settle = 200)
{
    w.show();
    Settle(settle);
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    const bool ok = w.grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    w.hide();
    return ok;
}

QString Arrow(const char *name)
{
    return ComponentFolder() + QStringLiteral("arrow_%1.gif").arg(QString::fromLatin1(name));
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: editor_screenshots <folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    QTemporaryDir work;
    bool ok = true;

    TXMLWebSite site;
    site.NewSite();
    for (const char *name : {"index", "about", "gallery"}) {
        auto page = site.NewPage();
        page->SetName(QString::fromLatin1(name));
        site.AddPage(std::move(page));
    }

    {
        TfrmEditorJavaScript chooser(work.filePath(QStringLiteral("preview")));
        const QString library = argc > 2 ? QString::fromLocal8Bit(argv[2])
                                         : ComponentFolder() + QStringLiteral("JavaScripts/js.dat");
        chooser.LoadLibrary(library);
        auto *list = chooser.findChild<QTreeWidget *>();
        const int count
            = list && list->topLevelItemCount() ? list->topLevelItem(0)->childCount() : 0;
        // One picture per parameter kind: the first script of each kind.
        QList<int> shown;
        for (int n = 0; n < count; ++n) {
            list->setCurrentItem(list->topLevelItem(0)->child(n));
            const int kind = chooser.rules().Kind();
            if (shown.contains(kind))
                continue;
            shown << kind;
            ok &= Save(chooser, folder, QStringLiteral("script-chooser-kind%1").arg(kind), 1500);
        }
        if (count == 0)
            ok &= Save(chooser, folder, QStringLiteral("script-chooser-empty"), 500);
    }
    {
        TfrmEditorHtmlCode html;
        html.SetCode(QStringLiteral(
            "<!-- A greeting -->\n<div class=\"hello\" style=\"color:navy\">\n  Hello &amp; "
            "welcome!<br>\n  <blink2 data=x>unknown tag</blink2>\n</div>\n<script>\n  "
            "document.write(\"hi\");\n</script>\n"));
        ok &= Save(html, folder, QStringLiteral("html-editor"));
    }
    {
        auto e = TXMLWebComponent::CreateDetached();
        e->SetAttr("src", Arrow("up"));
        e->SetAttr("previewfile", Arrow("up"));
        e->SetAttr("preloadimg", Arrow("down"));
        e->SetAttr("preloadpreviewfile", Arrow("down"));
        e->SetAttr("alt", "Scroll up");
        TfrmEditorRollover rollover;
        rollover.LoadRollover(*e);
        ok &= Save(rollover, folder, QStringLiteral("rollover"));
    }
    {
        auto e = TXMLWebComponent::CreateDetached();
        e->SetAttr("files", CommaText({Arrow("up"), Arrow("down"), Arrow("left")}));
        e->SetInt("showbutton", 1);
        e->SetInt("duration", 5);
        e->SetAttr("titlecolor", "#ffffff");
        TfrmEditorSlideShow show;
        show.LoadSlideShow(*e);
        ok &= Save(show, folder, QStringLiteral("slideshow"));
    }
    {
        TfrmEditorFile files;
        files.SetFileList(CommaText({"/home/user/Documents/price list.pdf", "/home/user/a.zip"}));
        files.SetDestination(4);
        ok &= Save(files, folder, QStringLiteral("publishing-file"));
    }
    {
        TfrmEditorFrame frame;
        frame.SetFramePage(*site.Pages(0));
        frame.setCustomImages(true);
        ok &= Save(frame, folder, QStringLiteral("iframe"));
    }
    return ok ? 0 : 1;
}
