// The colour button's ApplyColour and the small format commands against the recording fake:
// which elements take a colour and how, the page background, the steps recorded (none while
// the screen colour picker samples, one at its end), "&Thumbnail" and what "Link to..." acts on.
#include "../common/TestHome.h"
#include "SurfaceFake.h"

#include "FormatCommands.h"
#include "dwWebSite.h"
#include "gwRenderServices.h"
#include "wSiteSettings.h"

#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct TBench : TFakeSurfaceBench
{
    explicit TBench(const QStringList &layout)
        : TFakeSurfaceBench(layout, true)
    {
    }
    void select(const QStringList &ids)
    {
        controller.clearSelection();
        for (const QString &id : ids)
            controller.selectOverlay(id);
    }
    TXMLWebComponent &element(const QString &id) { return *page->ComponentById(id); }
    TFormatCommands format {doc, controller, pageView};
};

const QStringList kLayout {"text 2 0 0 100 50",   "rect 4 0 60 100 50", "oval 11 0 120 80 40",
                           "nav 5 0 180 200 30",  "img 3 0 220 60 40",  "hr 9 0 300 300 17",
                           "text2 2 200 0 100 50"};

} // namespace

class TestFormat : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;

private slots:
    void initTestCase()
    {
        PrepareTestHome(m_home);
        InstallRenderServices();
    }
    void cleanupTestCase() { DeleteWorkFolder(); }

    void applyColour_data()
    {
        QTest::addColumn<QStringList>("selection");
        QTest::addColumn<quint32>("colour");
        QTest::addColumn<QString>("changed"); // id=attr:value;...
        QTest::addColumn<QStringList>("untouched");
        QTest::addColumn<int>("steps");
        QTest::newRow("rectangle with a gradient turns plain")
            << QStringList {"rect"} << quint32(RGBColor(255, 0, 0))
            << "rect=bgcolor:#ff0000;rect=fillstyle:0" << QStringList {} << 1;
        QTest::newRow("default colour clears a text background")
            << QStringList {"text"} << quint32(kNoColor) << "text=bgcolor:" << QStringList {} << 1;
        QTest::newRow("ellipse takes fromcolor")
            << QStringList {"oval"} << quint32(RGBColor(0, 0x80, 0))
            << "oval=fromcolor:#008000;oval=fillstyle:0;oval=bgcolor:" << QStringList {} << 1;
        QTest::newRow("navigation bar left alone")
            << QStringList {"nav", "text2"} << quint32(RGBColor(0, 0, 255))
            << "text2=bgcolor:#0000ff" << QStringList {"nav"} << 1;
    }
    void applyColour()
    {
        QFETCH(QStringList, selection);
        QFETCH(quint32, colour);
        QFETCH(QString, changed);
        QFETCH(QStringList, untouched);
        QFETCH(int, steps);
        TBench b(kLayout);
        b.element("rect").SetInt("fillstyle", 6);
        b.element("rect").SetAttr("fromcolor", "#ffffff");
        b.element("text").SetAttr("bgcolor", "#123456");
        b.pageView.buildAll(false);
        b.select(selection);
        QVERIFY(b.format.ApplyColour(colour));
        for (const QString &item : changed.split(QLatin1Char(';'))) {
            const QString id = item.section(QLatin1Char('='), 0, 0);
            const QString attr = item.section(QLatin1Char('='), 1).section(QLatin1Char(':'), 0, 0);
            const QString value = item.section(QLatin1Char(':'), 1);
            QCOMPARE(b.element(id).GetAttr(attr), value);
            if (attr == QLatin1String("bgcolor"))
                QCOMPARE(b.sink.dom.item(id)->bgColor, value); // the box shows it
        }
        for (const QString &id : untouched)
            QCOMPARE(b.element(id).GetAttr("bgcolor"), QString());
        QCOMPARE(b.host.captions.count(QStringLiteral("Change Bg Color")), steps);
        // The same colour again changes nothing and records nothing.
        QVERIFY(!b.format.ApplyColour(colour));
        QCOMPARE(b.host.captions.count(QStringLiteral("Change Bg Color")), steps);
    }

    void pageBackground()
    {
        TBench b(kLayout);
        QVERIFY(b.format.ApplyColour(RGBColor(0xee, 0xee, 0xee)));
        QCOMPARE(b.page->GetAttr("backgroundcolor"), QStringLiteral("#eeeeee"));
        QCOMPARE(b.sink.dom.bodyAttrs.value(1), QStringLiteral("#eeeeee"));
        QVERIFY(!b.format.ApplyColour(RGBColor(0xee, 0xee, 0xee)));
        QCOMPARE(b.host.captions, QStringList {QStringLiteral("Change Bg Color")});
        QVERIFY(!b.format.UpdateColourButton()); // already the page's colour
        b.select({"text"});
        QVERIFY(b.format.UpdateColourButton());
        QCOMPARE(b.format.currentColour(), kNoColor);
    }

    void screenPickerRecordsOnceAtTheEnd()
    {
        TBench b(kLayout);
        b.select({"text", "oval"});
        b.format.StartPicking();
        QVERIFY(b.format.ApplyColour(RGBColor(1, 2, 3)));
        QVERIFY(b.format.ApplyColour(RGBColor(4, 5, 6)));
        QVERIFY(b.host.captions.isEmpty());
        QCOMPARE(b.element("oval").GetAttr("fromcolor"), QString()); // skipped while picking
        b.format.StopPicking();
        QCOMPARE(b.host.captions, QStringList {QStringLiteral("Change Bg Color")});
        QCOMPARE(b.element("text").GetAttr("bgcolor"), QStringLiteral("#040506"));
    }

    // Cancel in the picker puts back what it applied, with no step.
    void screenPickerCancelPutsBack()
    {
        TBench b(kLayout);
        b.element("rect").SetInt("fillstyle", 5);
        b.element("text").SetAttr("bgcolor", "#102030");
        b.select({"text", "rect"});
        b.format.SetCurrentColour(RGBColor(7, 7, 7));
        b.format.StartPicking();
        QVERIFY(b.format.ApplyColour(RGBColor(1, 2, 3)));
        QCOMPARE(b.element("rect").GetInt("fillstyle"), 0);
        b.format.StopPicking(false);
        QVERIFY(b.host.captions.isEmpty());
        QCOMPARE(b.element("text").GetAttr("bgcolor"), QStringLiteral("#102030"));
        QCOMPARE(b.element("rect").GetAttr("bgcolor"), QString());
        QCOMPARE(b.element("rect").GetInt("fillstyle"), 5);
        QCOMPARE(b.view.item("text")->bgColor, QStringLiteral("#102030"));
        QCOMPARE(b.format.currentColour(), RGBColor(7, 7, 7));
        // Without a selection it is the page's background.
        b.select({});
        b.format.StartPicking();
        QVERIFY(b.format.ApplyColour(RGBColor(1, 2, 3)));
        b.format.StopPicking(false);
        QCOMPARE(b.page->GetAttr("backgroundcolor"), QString());
        QVERIFY(b.host.captions.isEmpty());
    }

    void linkAndThumbnailTargets()
    {
        TBench b(kLayout);
        b.select({"nav"});
        QVERIFY(!b.format.linkTarget());
        b.select({"img", "text"});
        QVERIFY(!b.format.linkTarget());
        QVERIFY(!b.format.thumbnailTarget());
        b.select({"hr"});
        QCOMPARE(b.format.linkTarget(), &b.element("hr"));
        b.select({"img"});
        QCOMPARE(b.format.thumbnailTarget(), &b.element("img"));
        QVERIFY(b.format.toggleThumbnail());
        QCOMPARE(b.element("img").GetInt("thumbnail"), 1);
        b.element("img").SetInt("thumbnail", 2);
        QVERIFY(b.format.toggleThumbnail());
        QCOMPARE(b.element("img").GetInt("thumbnail"), 1); // anything but 1 becomes 1
        QVERIFY(b.format.toggleThumbnail());
        QCOMPARE(b.element("img").GetInt("thumbnail"), 0);
        QVERIFY(b.host.captions.isEmpty());
    }

    // "&Thumbnail" records no step but leaves the site modified, so that closing asks.
    void thumbnailMarksModified()
    {
        TFakeSurfaceBench b(kLayout);
        TFormatCommands format {b.doc, b.controller, b.pageView};
        b.controller.selectOverlay(QStringLiteral("img"));
        QVERIFY(!b.doc.isModified());
        QVERIFY(format.toggleThumbnail());
        QVERIFY(b.doc.isModified());
        QVERIFY(b.host.captions.isEmpty());
    }

    // "Site Settings...": a change the site took marks it modified and records no step on any
    // page (history is per page); OK without a change and Cancel change nothing.
    void siteSettingsMarkModifiedWithoutAStep_data()
    {
        QTest::addColumn<bool>("chooseClassic");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QString>("output");
        QTest::newRow("Classic HTML chosen") << true << true << true << "classic";
        QTest::newRow("OK unchanged") << false << true << false << "standards";
        QTest::newRow("cancelled") << true << false << false << "standards";
    }
    void siteSettingsMarkModifiedWithoutAStep()
    {
        QFETCH(bool, chooseClassic);
        QFETCH(bool, ok);
        QFETCH(bool, changed);
        TBench b(kLayout);
        b.doc.page()->History().MarkSaved();
        QVERIFY(!b.doc.isModified());
        const int steps = b.page->History().Count();
        const bool couldUndo = b.doc.canUndo();
        SetSiteSettingsAnswer([&](TfrmSiteSettings &dialog) {
            dialog.rbClassic->setChecked(chooseClassic);
            return ok;
        });
        const bool took = b.format.siteSettings(nullptr);
        SetSiteSettingsAnswer({});
        QCOMPARE(took, changed);
        QCOMPARE(b.doc.isModified(), changed);
        QTEST(b.doc.site()->GetAttr("output"), "output");
        QCOMPARE(b.page->History().Count(), steps);
        QCOMPARE(b.doc.canUndo(), couldUndo);
        QVERIFY(b.host.captions.isEmpty());
    }
};

QTEST_MAIN(TestFormat)
#include "tst_format.moc"
