// Every command of the editing window shows an icon, from the desktop's theme or from our own
// drawings, and the drawings stay sharp on a high-density screen.
#include "../common/TestHome.h"
#include "ActionIcons.h"
#include "EditorSettings.h"
#include "gwFolders.h"
#include "wEditMain.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

namespace {

// True when the picture has something drawn in it (not all transparent).
bool HasInk(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                return true;
    return false;
}

} // namespace

class TestIcons : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    TEditorSettings m_settings;

private slots:
    void initTestCase() { PrepareTestHome(m_dir); }
    void cleanupTestCase() { DeleteWorkFolder(); }

    void everyCommandHasAnIcon()
    {
        TfrmEditMain window(m_settings, WorkFolder());
        QStringList without;
        const QList<QAction *> actions = window.findChildren<QAction *>();
        int commands = 0;
        for (QAction *action : actions) {
            if (!action->objectName().startsWith(QLatin1String("act")))
                continue;
            ++commands;
            const QImage image = action->icon().pixmap(QSize(24, 24)).toImage();
            if (action->icon().isNull() || !HasInk(image))
                without << action->objectName();
        }
        QVERIFY(commands > 80);
        QVERIFY2(without.isEmpty(), qPrintable(without.join(QLatin1Char(' '))));

        // Toolbar buttons show their icon; the ones with a caption keep it beside the icon.
        const QList<QToolButton *> buttons
            = window.findChild<QToolBar *>(QStringLiteral("tbMain"))->findChildren<QToolButton *>();
        QVERIFY(!buttons.isEmpty());
        for (QToolButton *button : buttons) {
            if (!button->defaultAction())
                continue;
            QVERIFY2(button->toolButtonStyle() != Qt::ToolButtonTextOnly,
                     qPrintable(button->defaultAction()->objectName()));
            QVERIFY(!button->toolTip().isEmpty());
        }
    }

    // Without a theme every drawing is ours: each must load and be drawn at twice the size.
    void drawingsAreSharpAtScaleTwo()
    {
        const QDir folder(DataFolder() + QStringLiteral("Icons"));
        const QStringList files = folder.entryList({QStringLiteral("*.svg")}, QDir::Files);
        QVERIFY(files.size() > 80);
        for (const QString &file : files) {
            const QIcon icon(folder.filePath(file));
            const QPixmap pixmap = icon.pixmap(QSize(24, 24), 2.0);
            QVERIFY2(pixmap.size() == QSize(48, 48), qPrintable(file));
            QVERIFY2(HasInk(pixmap.toImage()), qPrintable(file));
        }
    }
};

QTEST_MAIN(TestIcons)
#include "tst_icons.moc"
