// The element, page, fill and link dialog windows, driven offscreen.
#include "../common/RecordingMessages.h"
#include "cwMruManager.h"
#include "cwRichText.h"
#include "dwWebSite.h"
#include "gwFolders.h"
#include "gwPagePassword.h"
#include "wComponentProperty.h"
#include "wEditorBody.h"
#include "wEditorText.h"
#include "wEditorTextView.h"
#include "wFillEffect.h"
#include "wHyperlink.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTreeWidget>
#include <QtTest>

// Each dialog is reached through a function that shows it and returns whether it was accepted; the
// Set…Answer hooks replace the user with a callback that receives the open dialog and returns true
// for OK or false for Cancel.
class TestPropertyDialogs : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Filled by TRecordingMessages with each message a dialog shows, so tests count messages and
    // read their text instead of facing a message box.
    QStringList m_messages;
    // One site and its index page serve every test; elements added by earlier tests stay on the
    // page.
    TXMLWebSite m_site;
    TXMLWebPage *m_page = nullptr;

    TXMLWebComponent *add(int kind)
    {
        // NewComponentId gives an id for the kind on this page before the element is added;
        // AddComponent returns the element's index, and Components turns that back into a pointer
        // held by the page.
        auto c = m_page->NewComponent(kind);
        c->SetId(m_page->NewComponentId(kind));
        return m_page->Components(m_page->AddComponent(std::move(c)));
    }
    template<typename T> static T *child(QWidget &w, const char *name)
    {
        // Widgets are found by object name; qFatal stops the whole run when one is missing, so a
        // renamed widget fails at once instead of through a null pointer.
        T *found = w.findChild<T *>(QString::fromLatin1(name));
        if (!found)
            qFatal("no %s", name);
        return found;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        qputenv("QUILLMARK_HOME", m_dir.filePath("home").toUtf8());
        ResetFolders();
        // The message service is installed before any dialog can show a message.
        SetMessageService(std::make_unique<TRecordingMessages>(&m_messages));
        m_site.NewSite();
        auto page = m_site.NewPage();
        page->SetName(QStringLiteral("index"));
        m_page = m_site.Pages(m_site.AddPage(std::move(page)));
        // The sheet gets one rule, "over", with only its hover state set; the link tests rely on
        // it being the sheet's first and only rule.
        auto rule = m_site.StyleSheet().NewRule();
        rule->SetName(QStringLiteral("over"));
        TCssFontInfo hover;
        hover.style = QStringLiteral("L");
        rule->WriteState(TXMLWebCssObject::StateHover, hover);
        m_site.StyleSheet().AddRule(std::move(rule));
    }

    void cleanup()
    {
        // Runs after every test: the hooks are emptied so a callback that captured a finished
        // test's locals is not called again, and the recent list is detached because
        // hyperlinkCancelKeepsTypedAddress registers one that lives on its stack.
        SetHyperlinkAnswer({});
        SetComponentPropertyAnswer({});
        SetFillEffectAnswer({});
        SetPagePropertyAnswer({});
        SetRecentAddresses(nullptr);
    }

    void hyperlinkCancelKeepsTypedAddress()
    {
        TMRUManager recent(20);
        SetRecentAddresses(&recent);
        SetHyperlinkAnswer([](TfrmBrowseLink &d) {
            auto *schema = child<QComboBox>(d, "cbSchema");
            schema->setCurrentIndex(2);
            // Setting the index from code does not emit activated, which the dialog reacts to, so
            // the signal is emitted by hand as a user's choice would emit it.
            emit schema->activated(2);
            auto *address = child<QComboBox>(d, "cbb1");
            // QCOMPARE returns from the enclosing function on failure, and the answer callback
            // returns bool; the immediately called lambda gives it a void function to return from.
            [&] { QCOMPARE(address->currentText(), QStringLiteral("http://")); }();
            QTest::keyClicks(address->lineEdit(), QStringLiteral("typed.org"));
            return false;
        });
        THyperlinkValues values;
        // The answer returns false, so EditHyperlink reports Cancel, yet the typed address still
        // lands first in the recent list.
        QVERIFY(!EditHyperlink(nullptr, &m_site, values, true));
        QCOMPARE(recent.Entry(0), QStringLiteral("http://typed.org"));
    }

    void hyperlinkTextValuesRoundTrip()
    {
        SetHyperlinkAnswer([](TfrmBrowseLink &) { return true; });
        // Fields in order: link, target, title, style.
        THyperlinkValues values {QStringLiteral("http://a.org/#s"), QStringLiteral("_blank"),
                                 QStringLiteral("A title"), QStringLiteral("OVER")};
        QVERIFY(EditHyperlink(nullptr, &m_site, values, true));
        QCOMPARE(values.link, QStringLiteral("http://a.org/#s"));
        QCOMPARE(values.target, QStringLiteral("_blank"));
        QCOMPARE(values.title, QStringLiteral("A title"));
        // The style is matched to the sheet's rule without regard to case and comes back in the
        // rule's own spelling.
        QCOMPARE(values.style, QStringLiteral("over"));

        // "Link to..." hides the style part: the element's style is cleared.
        TXMLWebComponent *image = add(ctImage);
        image->SetAttr("linkurl", "mailto:me@a.org");
        image->SetAttr("linkstyle", "over");
        // The answer set above still accepts, and the link address is kept.
        QVERIFY(EditElementLink(nullptr, &m_site, *image));
        QCOMPARE(image->GetAttr("linkurl"), QStringLiteral("mailto:me@a.org"));
        QCOMPARE(image->GetAttr("linkstyle"), QString());
    }

    void textEditorLinksCarryTargetTitleStyle()
    {
        // A detached text element, on no page, is enough to load into the text editor.
        auto e = TXMLWebComponent::CreateDetached();
        e->SetKind(ctText);
        e->SetWidth(300);
        e->SetHeight(100);
        TfrmEditorText w;
        // The editor's hyperlink dialog reaches the site through the function given here.
        w.SetHyperlinkDialog(std::make_unique<THyperlinkDialog>(
            [this]() -> const TXMLWebSite * { return &m_site; }));
        w.LoadText(*e);
        w.Editor()->insertPlainText(QStringLiteral("go there"));
        QTextCursor c = w.Editor()->textCursor();
        // Positions 3 to 8 select "there" out of "go there".
        c.setPosition(3);
        c.setPosition(8, QTextCursor::KeepAnchor);
        w.Editor()->setTextCursor(c);
        SetHyperlinkAnswer([](TfrmBrowseLink &d) {
            // A new text link starts on the sheet's first rule.
            [&] { QCOMPARE(d.GetStyleName(), QStringLiteral("over")); }();
            d.SetLink(QStringLiteral("http://example.org/"));
            d.SetLinkTarget(QStringLiteral("_blank"));
            d.SetLinkTitle(QStringLiteral("Example"));
            return true;
        });
        w.ActionHyperLink->trigger();
        // Position 5 lies inside "there", so linkDataAt reads the link just made.
        c.setPosition(5);
        w.Editor()->setTextCursor(c);
        const TLinkInfo info = DecodeLinkInfo(TRichText::linkDataAt(w.Editor()->textCursor()));
        QCOMPARE(info.url, QStringLiteral("http://example.org/"));
        QCOMPARE(info.linktarget, QStringLiteral("_blank"));
        QCOMPARE(info.title, QStringLiteral("Example"));
        QCOMPARE(info.linkstyle, QStringLiteral("over"));
        // Opened again on the link, the dialog shows what the text holds.
        bool seen = false;
        // The result is kept in a flag and checked after trigger, outside the callback.
        SetHyperlinkAnswer([&seen](TfrmBrowseLink &d) {
            seen = d.GetLinkTarget() == QLatin1String("_blank")
                && d.GetLinkTitle() == QLatin1String("Example")
                && d.GetLink() == QLatin1String("http://example.org/");
            return false;
        });
        // With the cursor inside the link, the dialog opens on the link's own target, title and
        // address.
        w.ActionHyperLink->trigger();
        QVERIFY(seen);
    }

    void hyperlinkOverlineSample()
    {
        // Built directly, without the answer hook; the sample starts in its resting state and
        // shows the overline only while it shows the hover state of "over".
        TfrmBrowseLink dialog(&m_site, nullptr);
        dialog.SetStyleName(QStringLiteral("over"));
        auto *sample = dialog.findChild<TCssPreview *>(QStringLiteral("PreviewFrame"));
        QVERIFY(sample);
        QVERIFY(!sample->OverlineShown());
        sample->ShowHover();
        QVERIFY(sample->OverlineShown());
        sample->ShowResting();
        QVERIFY(!sample->OverlineShown());
    }

    void propertiesImageKeepsOuterSize()
    {
        TXMLWebComponent *e = add(ctImage);
        e->SetInt("width", 100);
        e->SetInt("height", 80);
        e->SetInt("borderstyle", 1);
        e->SetInt("borderwidth", 3);
        SetComponentPropertyAnswer([](TfrmComProperty &d) {
            [&] {
                // The element is 100 wide with a border of 3, and the box shows the inner width:
                // 100 − 2 × 3 = 94.
                QCOMPARE(child<QLineEdit>(d, "edtWidth")->text(), QStringLiteral("94"));
                QCOMPARE(d.tabs()->currentWidget(), d.tabs()->widget(2)); // "Image"
            }();
            return false;
        });
        // Cancel leaves the element's width as it was.
        QVERIFY(!ShowComponentProperties(nullptr, *e, m_page, false));
        QCOMPARE(e->Width(), 100);
        SetComponentPropertyAnswer([](TfrmComProperty &d) {
            // With the last argument true, the dialog opens on tab index 1 instead of the Image
            // tab.
            [&] { QCOMPARE(d.tabs()->currentIndex(), 1); }(); // "Colors and Borders"
            return true;
        });
        QVERIFY(ShowComponentProperties(nullptr, *e, m_page, true));
        // OK writes the inner size back with the border added, so the outer size stays 100 by 80.
        QCOMPARE(e->Width(), 100);
        QCOMPARE(e->Height(), 80);
    }

    void propertiesAddParam()
    {
        TXMLWebComponent *e = add(ctEmbed);
        e->SetAttr("customparams", "a=1");
        SetComponentPropertyAnswer([](TfrmComProperty &d) {
            // runAddParam stands in for the add-parameter window: it fills the name and value and
            // accepts, and each button labelled "Add" on the third tab is then clicked.
            d.runAddParam = [](TfrmAddParam &p) {
                p.EditName->setText(QStringLiteral("vars"));
                p.EditValue->setText(QStringLiteral("x=1,y=\"2\""));
                return true;
            };
            // The parameters tab is the third one for a plug-in.
            for (QPushButton *b : d.tabs()->widget(2)->findChildren<QPushButton *>())
                if (b->text() == QLatin1String("Add"))
                    b->click();
            return true;
        });
        QVERIFY(ShowComponentProperties(nullptr, *e, m_page, false));
        // The new pair follows the existing one after a CRLF, with the value's '=', commas and
        // quotes stored as typed.
        QCOMPARE(e->GetAttr("customparams"), QStringLiteral("a=1\r\nvars=x=1,y=\"2\""));
    }

    void propertiesExportNameMessage()
    {
        TXMLWebComponent *e = add(ctImage);
        m_messages.clear();
        TfrmComProperty dialog;
        dialog.LoadFromElement(*e, m_page);
        auto *name = child<QLineEdit>(dialog, "edtImageExport");
        // Only the "Upload" check box that shares a parent with the export-name box is ticked.
        for (QCheckBox *b : dialog.findChildren<QCheckBox *>())
            if (b->text().startsWith(QLatin1String("Upload")) && b->parentWidget()
                && b->parentWidget() == name->parentWidget())
                b->setChecked(true);
        name->setText(QStringLiteral("sub/dir.gif"));
        // The name holds a '/', so accept shows one message, cleans the name in the box and keeps
        // the dialog open; the second accept takes the cleaned name.
        dialog.accept();
        QCOMPARE(m_messages.size(), 1);
        QCOMPARE(dialog.result(), int(QDialog::Rejected)); // still open with the clean name
        QCOMPARE(name->text(), QStringLiteral("sub_dir.gif"));
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(e->GetAttr("filename"), QStringLiteral("sub_dir.gif"));
    }

    void fillDialogLastGroup()
    {
        SetFillEffectAnswer([](TfrmFillShape &d) {
            [&] {
                // Style 18 opens group 4 with sample 1 chosen and sample 2 hidden.
                QVERIFY(d.groupButton(4)->isChecked());
                QVERIFY(d.sample(2)->isHidden());
                QVERIFY(d.sample(1)->chosen());
                QCOMPARE(d.sample(1)->style(), 18);
            }();
            // Choosing sample 0 of that group gives style 17, written back into the choice with a
            // white start colour.
            d.sample(0)->clicked();
            return true;
        });
        TFillChoice choice;
        choice.style = 18;
        QVERIFY(EditFillDetached(nullptr, choice));
        QCOMPARE(choice.style, 17);
        QCOMPARE(choice.from, RGBColor(255, 255, 255));
    }

    // A picture that exists but cannot be read is named in a message and the dialog stays open
    // for another choice, whether it was just browsed or stored in the element.
    void fillDialogUnreadablePicture_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::newRow("browsed") << false;
        QTest::newRow("stored, then OK") << true;
    }
    void fillDialogUnreadablePicture()
    {
        QFETCH(bool, stored);
        const QString broken = m_dir.filePath("broken.png");
        const QString good = m_dir.filePath("good.png");
        {
            QFile f(broken);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The file exists but holds text, so it cannot be read as a picture.
            f.write("not a picture");
        }
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(Qt::green);
        QVERIFY(picture.save(good));
        TXMLWebComponent *shape = add(ctShape);
        // In the stored row the element already holds the broken picture as a picture fill when
        // the dialog opens.
        if (stored) {
            shape->SetInt("fillstyle", -1);
            shape->SetAttr("fillimage", broken);
        }
        m_messages.clear();
        SetFillEffectAnswer([&](TfrmFillShape &d) {
            [&] {
                if (stored) {
                    // OK checks the stored picture, shows one message and leaves the dialog open.
                    d.okButton()->click();
                } else {
                    d.pages()->setCurrentIndex(1);
                    // The chooser hook replaces the file dialog; clicking every button on the
                    // picture page reaches the browse button, and the broken file is not taken as
                    // the picture.
                    d.choosePicture = [&](const QString &) { return broken; };
                    for (QPushButton *b : d.pages()->widget(1)->findChildren<QPushButton *>())
                        b->click();
                    QCOMPARE(d.rules().Picture(), QString());
                }
                QCOMPARE(m_messages.size(), 1);
                QVERIFY2(m_messages.first().contains(broken), qPrintable(m_messages.first()));
                QCOMPARE(d.result(), int(QDialog::Rejected)); // still open
            }();
            // Both rows then choose the good file the same way and accept; no further message
            // appears.
            d.choosePicture = [&](const QString &) { return good; };
            for (QPushButton *b : d.pages()->widget(1)->findChildren<QPushButton *>())
                b->click();
            return true;
        });
        QVERIFY(EditFillAttached(nullptr, *shape));
        QCOMPARE(m_messages.size(), 1);
        QCOMPARE(shape->GetAttr("fillimage"), good);
        QCOMPARE(shape->GetInt("fillstyle"), -1);
        // Accepting a picture stores its path, the picture fill style and the picture's data in
        // the element.
        QVERIFY(!shape->GetAttr("fillimagedata").isEmpty());
    }

    void pageDialogPassword()
    {
        SetPagePropertyAnswer([](TfrmEditorBody &d) {
            // The page dialog opens on tab index 1.
            [&] { QCOMPARE(d.tabs()->currentIndex(), 1); }(); // "Background"
            auto *password = child<QLineEdit>(d, "edtPassword");
            // The stored hash is not shown: the box starts empty, and typing into it replaces the
            // stored password with a new hash.
            [&] { QCOMPARE(password->text(), QString()); }();
            password->setText(QStringLiteral("pw"));
            return true;
        });
        m_page->SetAttr("protectpassword", HashPagePassword(QStringLiteral("old")));
        QVERIFY(ShowPageProperties(nullptr, *m_page));
        const QString stored = m_page->GetAttr("protectpassword");
        QVERIFY(IsHashedPassword(stored));
        QVERIFY(stored != HashPagePassword(QStringLiteral("old")));
    }

    // Switching the event shows that slot's effect and duration and leaves every other typed
    // value as it is.
    void pageDialogEventSwitchKeepsEdits()
    {
        SetPagePropertyAnswer([](TfrmEditorBody &d) {
            child<QLineEdit>(d, "edtTitle")->setText(QStringLiteral("Typed title"));
            child<QCheckBox>(d, "chkProtect")->setChecked(true);
            child<QLineEdit>(d, "edtPassword")->setText(QStringLiteral("secret"));
            auto *event = child<QComboBox>(d, "cbEvent");
            auto *effect = child<QComboBox>(d, "cbEffect");
            auto *duration = child<QSpinBox>(d, "seDuration");
            // Effect 2 and duration 4 are typed for event 0 before switching to event 1.
            effect->setCurrentIndex(2);
            duration->setValue(4);
            event->setCurrentIndex(1);
            emit event->activated(1);
            [&] {
                // The new page has nothing stored for event 1, so its effect shows index 0; the
                // other typed fields are untouched by the switch.
                QCOMPARE(effect->currentIndex(), 0);
                QCOMPARE(child<QLineEdit>(d, "edtTitle")->text(), QStringLiteral("Typed title"));
                QVERIFY(child<QCheckBox>(d, "chkProtect")->isChecked());
                QCOMPARE(child<QLineEdit>(d, "edtPassword")->text(), QStringLiteral("secret"));
            }();
            effect->setCurrentIndex(3);
            duration->setValue(7);
            // Switching back to event 0 shows the 2 and 4 typed for it, while 3 and 7 stay with
            // event 1.
            event->setCurrentIndex(0);
            emit event->activated(0);
            [&] {
                QCOMPARE(effect->currentIndex(), 2);
                QCOMPARE(duration->value(), 4);
            }();
            return true;
        });
        // A new page, so no event slot holds a stored effect.
        auto fresh = m_site.NewPage();
        fresh->SetName(QStringLiteral("events"));
        TXMLWebPage *page = m_site.Pages(m_site.AddPage(std::move(fresh)));
        QVERIFY(ShowPageProperties(nullptr, *page));
        QCOMPARE(page->GetAttr("title"), QStringLiteral("Typed title"));
        QCOMPARE(page->GetInt("enableprotect"), 1);
        QVERIFY(IsHashedPassword(page->GetAttr("protectpassword")));
        // Each event's effect and duration are stored under attributes numbered by the event.
        QCOMPARE(page->GetInt("effectstyle0"), 2);
        QCOMPARE(page->GetInt("effectduration0"), 4);
        QCOMPARE(page->GetInt("effectstyle1"), 3);
        QCOMPARE(page->GetInt("effectduration1"), 7);
    }
};

// QTEST_MAIN builds a full application object, which the widgets need.
QTEST_MAIN(TestPropertyDialogs)
#include "tst_propertydialogs.moc"
