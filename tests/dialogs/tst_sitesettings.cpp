// "Site Settings": the output choice it shows for a site, and OK writing back only what
// changed (Cancel, or OK on what the site already had, leave the site untouched).
#include "dwWebSite.h"
#include "wSiteSettings.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QtTest>

#include <pugixml.hpp>

#include <sstream>

namespace {

// Saves the whole document unindented so that two calls give equal strings only when the site is
// unchanged; the test compares them to show that Cancel, or OK on an unchanged choice, writes
// nothing at all.
QString SiteXml(const TXMLWebSite &site)
{
    std::ostringstream out;
    site.Document().save(out, "", pugi::format_raw);
    return QString::fromStdString(out.str());
}

} // namespace

class TestSiteSettings : public QObject
{
    Q_OBJECT

private slots:
    // Clears the scripted answer after every row, so that no later test drives the dialog with an
    // answer left over from the previous row.
    void cleanup() { SetSiteSettingsAnswer({}); }

    void okAppliesOnlyAChange_data()
    {
        QTest::addColumn<QString>("before"); // the site's output attribute; "-" none
        QTest::addColumn<QString>("answer"); // the choice clicked, then OK; "cancel"
        QTest::addColumn<bool>("classicShown");
        QTest::addColumn<bool>("applied");
        QTest::addColumn<QString>("after"); // "-" none
        // "-" means the site has no output attribute: such a site shows Standards checked, and OK
        // on Standards leaves the attribute missing rather than writing it.
        QTest::newRow("older site, classic chosen") << "-"
                                                    << "classic" << false << true << "classic";
        QTest::newRow("older site, OK unchanged") << "-"
                                                  << "standards" << false << false << "-";
        QTest::newRow("standards to classic") << "standards"
                                              << "classic" << false << true << "classic";
        QTest::newRow("classic to standards") << "classic"
                                              << "standards" << true << true << "standards";
        QTest::newRow("classic, OK unchanged") << "classic"
                                               << "classic" << true << false << "classic";
        // This answer ends with "standards", so the Standards button is clicked, but it starts
        // with "cancel", so the dialog still returns Cancel and the site keeps "classic".
        QTest::newRow("classic to standards, cancelled")
            << "classic"
            << "cancel-standards" << true << false << "classic";
        QTest::newRow("standards, cancelled") << "standards"
                                              << "cancel" << false << false << "standards";
    }
    void okAppliesOnlyAChange()
    {
        QFETCH(QString, before);
        QFETCH(QString, answer);
        QFETCH(bool, classicShown);
        QFETCH(bool, applied);
        QFETCH(QString, after);
        TXMLWebSite site;
        site.NewSite();
        if (before != "-")
            site.SetAttr("output", before);
        const QString xml = SiteXml(site);
        // The hook runs inside ShowSiteSettings, so it records what it saw in these captured
        // flags, and the test checks them only after the call returns.
        bool shown = false, classicAtStart = false, standardsAtStart = false, both = false;
        SetSiteSettingsAnswer([&](TfrmSiteSettings &dialog) {
            shown = true;
            classicAtStart = dialog.rbClassic->isChecked();
            standardsAtStart = dialog.rbStandards->isChecked();
            // endsWith lets a "cancel-" answer click a choice before cancelling, while a bare
            // "cancel" clicks nothing.
            if (answer.endsWith("classic"))
                dialog.rbClassic->click();
            if (answer.endsWith("standards"))
                dialog.rbStandards->click();
            both = dialog.rbClassic->isChecked() && dialog.rbStandards->isChecked();
            // The hook's return value stands for the button pressed: true is OK and false is
            // Cancel.
            return !answer.startsWith("cancel");
        });
        QCOMPARE(ShowSiteSettings(nullptr, site), applied);
        QVERIFY(shown);
        QCOMPARE(classicAtStart, classicShown);
        // Exactly one choice is checked at the start, and it matches the site's attribute.
        QCOMPARE(standardsAtStart, !classicShown);
        // Clicking one radio button must uncheck the other, so both are never checked together.
        QVERIFY(!both);
        // The "-" row expects no value, compared as an empty QString.
        QCOMPARE(site.GetAttr("output"), after == "-" ? QString() : after);
        if (!applied)
            QCOMPARE(SiteXml(site), xml);
    }

    // The choice with its one-line explanations in a group box of its own: later settings
    // join as further group boxes.
    void showsTheChoice()
    {
        TfrmSiteSettings dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Site Settings"));
        QCOMPARE(dialog.rbStandards->text().remove('&'),
                 QStringLiteral("Standards HTML (HTML5, UTF-8)"));
        QCOMPARE(dialog.rbClassic->text().remove('&'),
                 QStringLiteral("Classic HTML (HTML 4.01, as earlier versions wrote it)"));
        // Each choice is paired with the label named after the choice's object name plus "Note".
        for (QRadioButton *choice : {dialog.rbStandards, dialog.rbClassic}) {
            auto *note = dialog.findChild<QLabel *>(choice->objectName() + "Note");
            QVERIFY(note);
            QVERIFY(!note->text().isEmpty());
            QVERIFY(!note->text().contains('\n'));
            QVERIFY(!note->wordWrap());
            // A screen reader gets the same one-line explanation through the button's accessible
            // description.
            QCOMPARE(choice->accessibleDescription(), note->text());
            QCOMPARE(note->parentWidget(), choice->parentWidget());
        }
        auto *group = qobject_cast<QGroupBox *>(dialog.rbClassic->parentWidget());
        QVERIFY(group);
        QCOMPARE(group->objectName(), QStringLiteral("gbOutput"));
        // A round trip in both directions: ShowValues checks the matching button, and Values reads
        // the choice back from it.
        dialog.ShowValues({true});
        QVERIFY(dialog.rbClassic->isChecked());
        QCOMPARE(dialog.Values().classicOutput, true);
        dialog.ShowValues({false});
        QVERIFY(dialog.rbStandards->isChecked());
        QCOMPARE(dialog.Values().classicOutput, false);
    }
};

QTEST_MAIN(TestSiteSettings)
#include "tst_sitesettings.moc"
