// Site templates: the template list's rules (categories, hidden templates, order, which can be
// removed), the save dialog's name rules, and on the real editor a page saved as a template and
// a new site started from it; first-version pages imported into the open site.
#include "../common/RecordingMessages.h"
#include "SurfaceProbe.h"

#include "WebSurface.h"
#include "cwTemplateLibrary.h"
#include "dwWebSite.h"
#include "gwFolders.h"
#include "gwMessages.h"
#include "gwRenderServices.h"
#include "wEditMain.h"
#include "wSiteContents.h"
#include "wSiteContentsTree.h"
#include "wTemplateSelect.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

QString Preview()
{
    QImage picture(60, 40, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    return TTemplateLibrary::PreviewText(picture);
}

// folder/name/name.wss, with or without a thumbnail.
void MakeTemplate(const QString &folder, const QString &name, bool withPreview)
{
    QDir().mkpath(folder + '/' + name);
    TXMLWebSite site;
    site.NewSite();
    site.AddPage(site.NewPage());
    if (withPreview)
        site.SetTemplatePreview(Preview());
    site.SaveToFile(folder + '/' + name + '/' + name + ".wss", false);
}

QStringList Captions(const QList<TTemplateEntry> &entries)
{
    QStringList captions;
    for (const TTemplateEntry &e : entries)
        captions << e.caption;
    return captions;
}

} // namespace

class TestTemplatesGui : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    TEditorSettings m_settings;
    std::unique_ptr<TfrmEditMain> m_window;
    QString m_program, m_user;

private slots:
    void initTestCase()
    {
        const QString work = PrepareTestHome(m_dir);
        InstallRenderServices();
        m_program = m_dir.filePath("program");
        m_user = m_dir.filePath("user");
        MakeTemplate(m_program + "/sports", "Zebra", true);
        MakeTemplate(m_program + "/sports", "apple", true);
        MakeTemplate(m_program + "/sports", "Hidden", false);
        MakeTemplate(m_program + "/Business", "Shop", true);
        MakeTemplate(m_program + "/MyTemplates", "Shipped", true);
        MakeTemplate(m_user, "Mine", true);

        TXMLWebSite site;
        site.NewSite();
        for (const char *name : {"index", "about"}) {
            std::unique_ptr<TXMLWebPage> page = site.NewPage();
            page->SetName(QString::fromLatin1(name));
            site.AddPage(std::move(page));
        }
        site.SaveToFile(m_dir.filePath("site.wss"));
        m_window = StartEditor(m_settings, work, m_dir.filePath("site.wss"), QSize(1000, 800));
        QVERIFY(m_window);
    }

    void cleanupTestCase()
    {
        m_window.reset();
        DeleteWorkFolder();
    }

    void listRules()
    {
        const TTemplateLibrary library(m_program, m_user);
        QCOMPARE(library.Categories(), (QStringList {"Business", "sports", "MyTemplates"}));
        const QList<TTemplateEntry> sports = library.Templates("sports");
        QCOMPARE(Captions(sports), (QStringList {"apple.wss", "Zebra.wss"}));
        QCOMPARE(sports.first().thumbnail.size(), QSize(130, 133));
        QVERIFY(!sports.first().removable);
        const QList<TTemplateEntry> mine = library.Templates(kMyTemplates);
        QCOMPARE(Captions(mine), (QStringList {"Shipped.wss", "Mine.wss"}));
        QVERIFY(!mine[0].removable && mine[1].removable);
        // A shipped template is never removed, even when asked for.
        TTemplateEntry shipped = mine[0];
        shipped.removable = true;
        QVERIFY(!library.Remove(shipped));
        QVERIFY(QFileInfo::exists(shipped.projectPath));
        QCOMPARE(library.ProposedName(), QStringLiteral("MyTemplate"));
        QDir().mkpath(m_user + "/MyTemplate");
        QDir().mkpath(m_program + "/MyTemplates/MyTemplate1");
        QCOMPARE(library.ProposedName(), QStringLiteral("MyTemplate2"));
    }

    void saveDialogNames()
    {
        const TTemplateLibrary library(m_program, m_user);
        QStringList log;
        auto previous = SetMessageService(
            std::make_unique<TRecordingMessages>(&log, TMessageService::Cancel));
        TfrmTemplateSave dialog(library, "a/b", QImage(10, 10, QImage::Format_RGB32));
        dialog.accept(); // cleaned to one folder name, said so
        QCOMPARE(dialog.edtName->text(), QStringLiteral("a_b"));
        QCOMPARE(dialog.targetFolder(), m_user + "/a_b");
        TfrmTemplateSave again(library, "Mine", QImage(10, 10, QImage::Format_RGB32));
        again.accept(); // exists: asked, and Cancel keeps the dialog open
        QVERIFY(again.targetFolder().isEmpty());
        SetMessageService(std::move(previous));
        QCOMPARE(log.size(), 2);
        QVERIFY(log[1].contains("\"Mine\" template already exists"));
    }

    void saveThenStartFromTemplate()
    {
        // Save as Template, the dialog answered with a name of its own.
        QTimer closer;
        connect(&closer, &QTimer::timeout, this, [] {
            if (auto *dialog
                = qobject_cast<TfrmTemplateSave *>(QApplication::activeModalWidget())) {
                dialog->edtName->setText("Club Site");
                dialog->accept();
            }
        });
        closer.start(50);
        m_window->saveAsTemplate();
        closer.stop();
        const QString project = MyTemplatesFolder() + "Club Site/Club Site.wss";
        QVERIFY(QFileInfo::exists(project));
        QVERIFY(!m_window->document().isModified());
        QCOMPARE(m_window->document().currentFile(), m_dir.filePath("site.wss"));
        const TTemplateLibrary library(TemplatesFolder(), MyTemplatesFolder());
        const QList<TTemplateEntry> mine = library.Templates(kMyTemplates);
        QVERIFY(Captions(mine).contains("Club Site.wss"));

        // New Site from Template: an untitled site with the template's pages.
        QSignalSpy loaded(m_window.get(), &TfrmEditMain::pageViewLoaded);
        m_window->files().newFromTemplate([&] { return project; });
        QVERIFY(m_window->document().currentFile().isEmpty());
        TXMLWebSite *site = m_window->document().site();
        QCOMPARE(site->SiteName(), QStringLiteral("New Site"));
        QCOMPARE(site->PageCount(), 2);
        QVERIFY(site->GetAttr("templatepreview").isEmpty());
        QVERIFY(WaitSurfaceIdle(m_window->surface()));

        for (const TTemplateEntry &entry : mine)
            if (entry.caption == "Club Site.wss")
                QVERIFY(library.Remove(entry));
        QVERIFY(!QFileInfo::exists(MyTemplatesFolder() + "Club Site"));
    }

    // Several first-version files at once: each a page, a taken name numbered, the last one
    // shown on the surface with its element.
    void importSeveralFirstVersionPages()
    {
        const QByteArray v1
            = "<document><body><QuillmarkComponent id=\"x\" type=\"12\" left=\"10\" "
              "top=\"10\" width=\"100\" height=\"60\">&lt;b&gt;old&lt;/b&gt;"
              "</QuillmarkComponent></body></document>";
        QStringList files;
        for (const char *name : {"news.qrx", "about.qrx"}) {
            files << m_dir.filePath(QString::fromLatin1(name));
            QFile f(files.last());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(v1);
        }
        TXMLWebSite *site = m_window->document().site();
        const int before = site->PageCount();
        QVERIFY(site->PageByName("about"));
        m_window->contents().importPages(files);
        QCOMPARE(site->PageCount(), before + 2);
        QVERIFY(site->PageByName("news"));
        QCOMPARE(m_window->document().page()->Name(), QStringLiteral("about2"));
        QCOMPARE(m_window->contents().pagesTree()->root()->childCount(), before + 2);
        QVERIFY(m_window->document().isModified());
        QVERIFY(WaitSurfaceIdle(m_window->surface()));
        const QString id = m_window->document().page()->Components(0)->Id();
        QCOMPARE(EvaluateOnSurface(m_window->surface(),
                                   QStringLiteral("!!document.getElementById('%1')").arg(id))
                     .toBool(),
                 true);
    }
};

QTEST_MAIN(TestTemplatesGui)
#include "tst_templates_gui.moc"
