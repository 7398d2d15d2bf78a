// The site check in the editor, on the real surface: a double click on a finding shows the
// finding's page and selects its element; a publish of a site with errors asks first, and
// "Cancel" there publishes nothing. Help opens the shipped user guide in the browser.
#include "../common/RecordingDesktop.h"
#include "SurfaceProbe.h"

#include "WebSurface.h"
#include "dwWebSite.h"
#include "gwConfig.h"
#include "gwDesktop.h"
#include "gwFolders.h"
#include "gwRenderServices.h"
#include "wEditMain.h"
#include "wSiteCheck.h"
#include "wWebWindow.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

class TestSiteCheckGui : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    TEditorSettings m_settings;
    std::unique_ptr<TfrmEditMain> m_window;
    QString m_brokenId;

private slots:
    void initTestCase()
    {
        const QString work = PrepareTestHome(m_dir);
        InstallRenderServices();
        // Two pages; the second holds a shape whose link leads to a deleted page.
        TXMLWebSite site;
        site.NewSite();
        for (const char *name : {"index", "news"}) {
            std::unique_ptr<TXMLWebPage> page = site.NewPage();
            page->SetName(QString::fromLatin1(name));
            page->SetAttr("title", QString::fromLatin1(name));
            site.AddPage(std::move(page));
        }
        TXMLWebPage *news = site.Pages(1);
        std::unique_ptr<TXMLWebComponent> shape = news->NewComponent(ctShape);
        shape->SetLeft(300);
        shape->SetTop(200);
        shape->SetWidth(120);
        shape->SetHeight(60);
        shape->SetAttr("linkurl", "page://gone");
        m_brokenId = shape->Id();
        news->AddComponent(std::move(shape));
        std::unique_ptr<TXMLWebComponent> back = site.Pages(0)->NewComponent(ctShape);
        back->SetAttr("linkurl", "page://" + news->Id());
        back->SetWidth(50);
        back->SetHeight(20);
        site.Pages(0)->AddComponent(std::move(back));
        const QString project = m_dir.filePath("site.wss");
        site.SaveToFile(project);

        m_window = StartEditor(m_settings, work, project, QSize(1200, 900));
        QVERIFY(m_window);
        QCOMPARE(m_window->document().page()->Name(), QStringLiteral("index"));
    }

    void cleanupTestCase()
    {
        QVERIFY(WaitSurfaceIdle(m_window->surface()));
        m_window.reset();
        DeleteWorkFolder();
    }

    void doubleClickShowsTheElement()
    {
        m_window->action(QStringLiteral("actFileCheck"))->trigger();
        auto *window = m_window->findChild<TfrmSiteCheck *>();
        QVERIFY(window && window->isVisible());
        QTreeWidget *list = window->lvFindings;
        QTreeWidgetItem *broken = nullptr;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(2) == m_brokenId)
                broken = list->topLevelItem(i);
        QVERIFY(broken);
        emit list->itemDoubleClicked(broken, 0);
        QVERIFY(WaitSurfaceIdle(m_window->surface()));
        QCOMPARE(m_window->document().page()->Name(), QStringLiteral("news"));
        QVERIFY(m_window->controller().selection().isSelected(m_brokenId));
        window->close();
    }

    void helpOpensTheGuide()
    {
        QStringList opened;
        auto previous = SetDesktopServices(std::make_unique<TRecordingDesktop>(QString(), opened));
        m_window->action(QStringLiteral("actContent"))->trigger();
        SetDesktopServices(std::move(previous));
        // The guide opens in the help window, not in the desktop's browser.
        QVERIFY(opened.isEmpty());
        TfrmWebWindow *help = m_window->helpWindow();
        QVERIFY(help && help->isVisible());
        QVERIFY(QFileInfo::exists(help->folder() + QStringLiteral("/index.html")));
        help->close();
    }

    void publishAsksFirst()
    {
        bool asked = false, publishShown = false;
        // Whatever modal window comes up is looked at and closed: the check's question with
        // "Cancel", the publish dialog (which must not come) by rejecting it too.
        QTimer closer;
        connect(&closer, &QTimer::timeout, this, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            if (auto *question = qobject_cast<TfrmSiteCheck *>(modal)) {
                asked = true;
                QVERIFY(question->lvFindings->topLevelItemCount() > 0);
                question->reject();
            } else if (auto *dialog = qobject_cast<QDialog *>(modal)) {
                publishShown = true;
                dialog->reject();
            }
        });
        closer.start(50);
        m_window->publishSite();
        closer.stop();
        QVERIFY(asked);
        QVERIFY(!publishShown);
        // Still on: the question's box was left checked.
        QVERIFY(ConfigIni().ReadBool("Publish", "CheckBeforePublish", true));
    }
};

QTEST_MAIN(TestSiteCheckGui)
#include "tst_sitecheck_gui.moc"
