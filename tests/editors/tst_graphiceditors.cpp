// The navigation bar style library and editor, the art text gallery, editor and effects
// dialog, and the image library window, driven without a display; plus a walk over every
// style, preset and library picture the program ships.
#include "../common/RecordingMessages.h"
#include "../common/ReviewShot.h"
#include "../common/TestHome.h"
#include "cwNavStyles.h"
#include "dwWebComponent.h"
#include "dwWebPage.h"
#include "dwWebSite.h"
#include "gwFolders.h"
#include "wArtTextFormat.h"
#include "wArtTextSelect.h"
#include "wDialogKit.h"
#include "wEditorArtText.h"
#include "wEditorNavBar.h"
#include "wImageBrowser.h"
#include "wNavbarTemplate.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QFileInfo>
#include <QImageReader>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

namespace {

QString NavLibrary()
{
    return ComponentFolder() + QStringLiteral("navbar/all.nav");
}

QString ArtLibrary()
{
    return ComponentFolder() + QStringLiteral("arttext/WordArt.Lib");
}

// Creates the parent folders first. A failed open is recorded as a test failure, but QVERIFY in a
// void helper returns only from the helper.
void WriteText(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// The picture format follows the path's suffix. The picture is a solid dark cyan, 30 x 20 unless
// another size is given.
void WritePicture(const QString &path, QSize size = {30, 20})
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QVERIFY(image.save(path));
}

// A site of the given number of pages.
std::unique_ptr<TXMLWebSite> MakeSite(int pages)
{
    // Pages are added until PageCount reaches the number asked for. Each name uses the count
    // before the page is added, so from an empty site the names run page0, page1, ...
    auto site = std::make_unique<TXMLWebSite>();
    site->NewSite();
    while (site->PageCount() < pages) {
        auto page = site->NewPage();
        page->SetName(QStringLiteral("page") + QString::number(site->PageCount()));
        site->AddPage(std::move(page));
    }
    return site;
}

bool AllWhite(const QImage &image)
{
    // Only the RGB bits are compared, so alpha is ignored. An empty image counts as all white.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xffffff) != 0xffffff)
                return false;
    return true;
}

} // namespace

class TestGraphicEditors : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;
    // Collects the text of every message the program shows, through the recording service set in
    // initTestCase.
    QStringList m_messages;

private slots:
    void initTestCase()
    {
        // The test home is prepared before anything is loaded, and the recording message service
        // replaces the normal one for the whole test run.
        PrepareTestHome(m_home);
        SetMessageService(std::make_unique<TRecordingMessages>(&m_messages));
    }

    void styleLibraryParse_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<bool>("loads");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("style");
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<QRect>("mask");
        // The mask edges become a QRect of left 10, top 5, width 120-10=110 and height 33-5=28.
        // style='false' reads as not vertical.
        QTest::newRow("names and mask") << QByteArray(
            "<NavBar><Category name='Flat'><Style name='Blue' style='false'>"
            "<Item id='b1' maskleft='10' masktop='5' maskright='120' maskbottom='33'/>"
            "</Style></Category></NavBar>")
                                        << true << "Flat"
                                        << "Blue" << false << QRect(10, 5, 110, 28);
        // Without name attributes the category and the style both read "Error". A style without a
        // style attribute reads as vertical.
        QTest::newRow("missing names read Error")
            << QByteArray("<NavBar><Category><Any><Item id='x' maskleft='0' masktop='0' "
                          "maskright='4' maskbottom='4'/></Any></Category></NavBar>")
            << true << "Error"
            << "Error" << true << QRect(0, 0, 4, 4);
        QTest::newRow("foreign root")
            << QByteArray("<Other><Category name='A'/></Other>") << false << ""
            << "" << true << QRect();
        QTest::newRow("not XML") << QByteArray("<NavBar") << false << ""
                                 << "" << true << QRect();
    }
    void styleLibraryParse()
    {
        QFETCH(QByteArray, xml);
        QFETCH(bool, loads);
        TNavStyleLibrary library;
        // LoadText reports success. A failed load, whether from a foreign root or broken XML, must
        // leave no categories behind.
        QCOMPARE(library.LoadText(xml), loads);
        if (!loads) {
            QVERIFY(library.Categories().isEmpty());
            return;
        }
        QFETCH(QString, category);
        QFETCH(QString, style);
        QFETCH(bool, vertical);
        QFETCH(QRect, mask);
        QCOMPARE(library.Categories().size(), 1);
        const TNavCategory &c = library.Categories().first();
        QCOMPARE(c.name, category);
        QCOMPARE(c.styles.size(), 1);
        QCOMPARE(c.styles.first().name, style);
        QCOMPARE(c.styles.first().vertical, vertical);
        QCOMPARE(c.styles.first().looks.first().mask, mask);
    }

    // Every shipped style: its sheet decodes, every look lies inside it, every look's
    // pictures decode at one size; a look already unpacked is not written again.
    void shippedStylesLoad()
    {
        TNavStyleLibrary library;
        QVERIFY(library.Load(NavLibrary()));
        QVERIFY(library.Categories().size() >= 5);
        int styles = 0;
        QSet<QString> ids;
        for (const TNavCategory &c : library.Categories()) {
            QVERIFY(!c.styles.isEmpty());
            for (const TNavStyle &s : c.styles) {
                ++styles;
                const QImage sheet = TNavStyleLibrary::Preview(s);
                QVERIFY2(!sheet.isNull(), qPrintable(s.name));
                QVERIFY(!s.looks.isEmpty());
                for (const TNavLook &look : s.looks) {
                    // Look ids must be unique across the whole library, not only within a style,
                    // and every mask must lie inside its style's preview sheet.
                    QVERIFY2(sheet.rect().contains(look.mask), qPrintable(look.id));
                    QVERIFY2(!ids.contains(look.id), qPrintable(look.id));
                    ids.insert(look.id);
                    const QImage normal(TNavStyleLibrary::LookPicture(look, false));
                    const QImage over(TNavStyleLibrary::LookPicture(look, true));
                    QVERIFY2(!normal.isNull() && !over.isNull(), qPrintable(look.id));
                    QCOMPARE(over.size(), normal.size());
                    // The normal and mouse-over pictures of a look must have the same size and
                    // must differ.
                    QVERIFY2(normal != over, qPrintable(look.id));
                }
            }
        }
        QVERIFY(styles >= 24);
        // Checks that an unpacked picture is reused. The 20 ms wait means a rewrite would show as
        // a later modification time, and a second call must return the same path under
        // NavbarFolder with the time unchanged.
        const TNavLook &first = library.Categories().first().styles.first().looks.first();
        const QString path = TNavStyleLibrary::LookPicture(first, false);
        QVERIFY(path.startsWith(NavbarFolder()));
        const QDateTime written = QFileInfo(path).lastModified();
        QTest::qWait(20);
        WriteText(path + ".mark", "x");
        QCOMPARE(TNavStyleLibrary::LookPicture(first, false), path);
        QCOMPARE(QFileInfo(path).lastModified(), written);
    }

    void chooserPreselects()
    {
        // A freshly loaded chooser selects the first category's first style and its look 0.
        TfrmSelectNav chooser;
        chooser.LoadLibrary(NavLibrary());
        const TNavCategory &first = chooser.Library().Categories().first();
        QCOMPARE(chooser.CurrentStyle()->name, first.styles.first().name);
        QCOMPARE(chooser.CurrentLook(), 0);
        const TNavStyle &other = chooser.Library().Categories().at(2).styles.at(1);
        // The style name is passed in upper case, so Preselect has to match names without regard
        // to case. The look is found by the id of that style's last look.
        chooser.Preselect(other.name.toUpper(), other.looks.last().id);
        QCOMPARE(chooser.CurrentStyle()->name, other.name);
        QCOMPARE(chooser.ChosenLook()->id, other.looks.last().id);
    }

    void defaultButtons_data()
    {
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("buttons");
        QTest::newRow("one page") << 1 << 4;
        QTest::newRow("three pages") << 3 << 3;
    }
    void defaultButtons()
    {
        QFETCH(int, pages);
        QFETCH(int, buttons);
        const auto sitePtr = MakeSite(pages);
        TXMLWebSite &site = *sitePtr;
        TfrmEditorNavBar editor(&site);
        QCOMPARE(editor.bar().Count(), buttons);
        for (int i = 0; i < buttons; ++i) {
            if (pages < 2) {
                QCOMPARE(editor.bar().Item(i).caption, QStringLiteral("Quillmark"));
                QVERIFY(editor.bar().Item(i).link.isEmpty());
            } else {
                QCOMPARE(editor.bar().Item(i).link,
                         QStringLiteral("page://") + site.PageByIndex(i)->Id());
            }
        }
    }

    void buttonCommands()
    {
        const auto site = MakeSite(1);
        TfrmEditorNavBar editor(site.get());
        editor.SelectButton(0);
        editor.SetCaption(QStringLiteral("Home"));
        editor.SetLink(QStringLiteral("http://example.com/"), QStringLiteral("_blank"));
        // Deleting the last of four buttons leaves three and selects the new last, index 2.
        editor.SelectButton(3);
        editor.DeleteButton(); // the last: the new last is selected
        QCOMPARE(editor.bar().Count(), 3);
        QCOMPARE(editor.SelectedButton(), 2);
        editor.SelectButton(0);
        // Moving button 0 down by one keeps it selected, now at index 1, with its caption and
        // "_blank" target.
        editor.MoveButton(1);
        QCOMPARE(editor.SelectedButton(), 1);
        QCOMPARE(editor.bar().Item(1).caption, QStringLiteral("Home"));
        QCOMPARE(editor.bar().Item(1).target, QStringLiteral("_blank"));
        // AddButton inserts after the selection at index 2 and takes the caption field's text,
        // which is still "Home".
        editor.AddButton(); // after the selected one, with the caption field's text
        QCOMPARE(editor.bar().Count(), 4);
        QCOMPARE(editor.SelectedButton(), 2);
        QCOMPARE(editor.bar().Item(2).caption, QStringLiteral("Home"));
    }

    // Browse for a picture keeps the button shown and the paths typed in the other fields; a
    // picture that sizes the buttons disables the size boxes. "No Change" for the mouse-over
    // colour shows the caption's colour, and "More Color .." starts there.
    void barEditorPictureFields()
    {
        const auto site = MakeSite(1);
        TfrmEditorNavBar editor(site.get());
        auto *over = editor.findChild<TColorButton *>(QStringLiteral("btnOverColor"));
        QVERIFY(over);
        // With no active colour set, the mouse-over button shows the caption's font colour.
        QCOMPARE(editor.bar().ActiveColor(), kNoColor);
        QCOMPARE(over->shownColour(), QColorOf(editor.bar().FontColor()));
        TColor started = kNoColor;
        // The picker is swapped for a recorder that captures the colour the dialog would start
        // from and returns false. It is reset to empty straight after so other tests get the
        // normal picker.
        SetMoreColorPicker([&started](TColor initial, TColor &, QWidget *) {
            started = initial;
            return false;
        });
        // The menu action is found by its text and triggered.
        for (QAction *a : over->menu()->actions())
            if (a->text() == QStringLiteral("More Color .."))
                a->trigger();
        SetMoreColorPicker({});
        QCOMPARE(started, editor.bar().FontColor());

        auto *width = editor.findChild<QSpinBox *>(QStringLiteral("spWidth"));
        auto *height = editor.findChild<QSpinBox *>(QStringLiteral("spHeight"));
        auto *normal = editor.findChild<QLineEdit *>(QStringLiteral("edtNormal"));
        auto *overPath = editor.findChild<QLineEdit *>(QStringLiteral("edtOver"));
        QVERIFY(width && height && normal && overPath);
        QVERIFY(width->isEnabled() && height->isEnabled());
        editor.SelectButton(2);
        // A path typed into the over field beforehand must survive browsing for the normal
        // picture.
        overPath->setText(QStringLiteral("/typed/over.gif"));
        const QString picture = m_home.filePath("style/normal.png");
        WritePicture(picture, {60, 22});
        // The file dialog is replaced by a lambda that always returns the written picture, and the
        // replacement is removed straight after the click.
        SetFileChooser(
            [&picture](const QString &, const QString &, const QString &) { return picture; });
        editor.findChild<QPushButton *>(QStringLiteral("btnBrowseNormal"))->click();
        SetFileChooser({});
        QCOMPARE(editor.SelectedButton(), 2);
        QCOMPARE(overPath->text(), QStringLiteral("/typed/over.gif"));
        QCOMPARE(normal->text(), picture);
        // The 60 x 22 picture sets the button size, and the size boxes are then disabled because
        // the picture now decides it.
        QCOMPARE(width->value(), 60);
        QCOMPARE(height->value(), 22);
        QVERIFY(!width->isEnabled() && !height->isEnabled());
        editor.resize(1000, 620);
        SaveReviewShot(&editor, QStringLiteral("navbar-editor"));
    }

    // A new bar's captions stand out against every shipped style's picture by 4.5:1 at least.
    void newBarCaptionsReadable()
    {
        const auto site = MakeSite(1);
        TfrmSelectNav chooser;
        chooser.LoadLibrary(NavLibrary());
        int looks = 0;
        for (const auto &category : chooser.Library().Categories()) {
            for (const auto &style : category.styles) {
                // Each style is chosen in turn, and a new editor is built for every style so no
                // earlier look carries over.
                chooser.SelectStyle(style.name);
                const TNavLook *look = chooser.ChosenLook();
                QVERIFY(look);
                TfrmEditorNavBar editor(site.get());
                editor.ApplyLook(*chooser.CurrentStyle(), *look);
                editor.MakeCaptionReadable();
                const QColor under = editor.bar().CaptionBackground();
                QVERIFY(under.isValid());
                // The caption colour against the background the bar reports must reach at least
                // 4.5:1. The failure message names the style, the ratio and the background colour.
                const double ratio
                    = ContrastRatio(ColorRefToRgb(editor.bar().FontColor()), under.rgb());
                QVERIFY2(ratio >= 4.5,
                         qPrintable(QStringLiteral("%1: %2 on %3")
                                        .arg(style.name)
                                        .arg(ratio)
                                        .arg(under.name())));
                // Only the first style's editor is saved as a review picture.
                if (looks == 0) {
                    editor.resize(1000, 620);
                    SaveReviewShot(&editor, QStringLiteral("new-navbar-caption"));
                }
                ++looks;
            }
        }
        QVERIFY(looks > 5);
    }

    // The caption colour is kept when it stands out by 4.5:1, else black or white.
    void captionColourRule_data()
    {
        QTest::addColumn<QColor>("picture");
        QTest::addColumn<QColor>("caption");
        QTest::addColumn<QColor>("expected");
        // Worked ratios: navy on white is about 16:1 and is kept. Grey 128 on white is about
        // 3.9:1, so it changes to black. On green 0,128,0 the grey gives about 1.3:1 and black
        // about 4.1:1, so white, at about 5.1:1, is chosen.
        QTest::newRow("navy on white kept")
            << QColor(Qt::white) << QColor(0, 0, 128) << QColor(0, 0, 128);
        QTest::newRow("grey on white")
            << QColor(Qt::white) << QColor(128, 128, 128) << QColor(Qt::black);
        QTest::newRow("grey on green")
            << QColor(0, 128, 0) << QColor(128, 128, 128) << QColor(Qt::white);
    }
    void captionColourRule()
    {
        QFETCH(QColor, picture);
        QFETCH(QColor, caption);
        const QString path = m_home.filePath("caption.png");
        // A flat 40 x 20 picture in the row's colour serves as the bar's normal picture, so the
        // background under the caption is exactly that colour.
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(picture);
        QVERIFY(image.save(path));
        TNavBar bar;
        bar.SetNormalPicture(path);
        // The caption colour goes in as RGBColor parts and is compared after ColorRefToRgb, so
        // both sides are plain RGB.
        bar.SetFont(QStringLiteral("Arial"), 10,
                    RGBColor(caption.red(), caption.green(), caption.blue()), 0);
        bar.MakeCaptionReadable();
        QTEST(QColor(ColorRefToRgb(bar.FontColor())), "expected");
    }

    // OK after a style: the element carries the bar, and the pictures are the GIF pairs.
    void barEditorOkWritesElementAndPairs()
    {
        const auto sitePtr = MakeSite(3);
        TXMLWebSite &site = *sitePtr;
        TfrmSelectNav chooser;
        chooser.LoadLibrary(NavLibrary());
        // The first style of category 1 is used; ChosenLook is the look the chooser settles on for
        // it.
        chooser.SelectStyle(chooser.Library().Categories().at(1).styles.first().name);
        const TNavLook *look = chooser.ChosenLook();
        QVERIFY(look);
        TfrmEditorNavBar editor(&site);
        editor.ApplyLook(*chooser.CurrentStyle(), *look);
        QCOMPARE(editor.StyleName(), chooser.CurrentStyle()->name);
        QCOMPARE(editor.LookId(), look->id);
        editor.accept();
        QCOMPARE(editor.result(), int(QDialog::Accepted));
        auto e = site.Pages(0)->NewComponent(ctNav);
        editor.bar().SaveToElement(*e);
        const QImage normal(TNavStyleLibrary::LookPicture(*look, false));
        // navcount 3 is one button per page, and the button size is the normal picture's size.
        // navurl2 links the third button to the page at index 2.
        QCOMPARE(e->GetInt("navcount"), 3);
        QCOMPARE(e->GetInt("navwidth"), normal.width());
        QCOMPARE(e->GetInt("navheight"), normal.height());
        QCOMPARE(e->GetAttr("normalimage"), TNavStyleLibrary::LookPicture(*look, false));
        QCOMPARE(e->GetAttr("navurl2"), QStringLiteral("page://") + site.PageByIndex(2)->Id());
        TNavBar loaded;
        loaded.LoadFromElement(*e);
        QTemporaryDir out;
        // RenderGifs returns a base path. Button i's normal picture is base + i + "i.gif" and its
        // mouse-over picture base + i + "a.gif", so button 0 gives base0i.gif and base0a.gif.
        const QString base = loaded.RenderGifs(out.path());
        for (int i = 0; i < 3; ++i) {
            const QImage in(base + QString::number(i) + "i.gif");
            const QImage over(base + QString::number(i) + "a.gif");
            QCOMPARE(in.size(), normal.size());
            QCOMPARE(over.size(), normal.size());
            QVERIFY(in != over);
        }
    }

    void artFormatWritesEveryEffect_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("attribute");
        // Each row names the effects dialog control, the value it is set to and the element
        // attribute that must come back with that value. Colours are given as TColor numbers, such
        // as 0x00FF00.
        QTest::newRow("Alpha") << "spAlpha" << 70 << "Alpha";
        QTest::newRow("Blur") << "spBlur" << 2 << "Blur";
        QTest::newRow("Noise") << "spNoise" << 30 << "Noise";
        QTest::newRow("Spray") << "spSpray" << 2 << "Spray";
        QTest::newRow("Angle") << "spAngle" << 15 << "Angle";
        QTest::newRow("Outline") << "cbOutline" << 1 << "Outline";
        QTest::newRow("OutlineWidth") << "spOutlineWidth" << 3 << "OutlineWidth";
        QTest::newRow("OutlineColor") << "btnOutlineColor" << 0x00FF00 << "OutlineColor";
        QTest::newRow("HorzMirror") << "cbHorzMirror" << 1 << "HorzMirror";
        QTest::newRow("VertMirror") << "cbVertMirror" << 1 << "VertMirror";
        QTest::newRow("Shadow") << "cbShadow" << 1 << "Shadow";
        QTest::newRow("ShadowAlpha") << "spShadowAlpha" << 45 << "ShadowAlpha";
        QTest::newRow("ShadowBlur") << "spShadowBlur" << 5 << "ShadowBlur";
        QTest::newRow("ShadowColor") << "btnShadowColor" << 0x123456 << "ShadowColor";
        QTest::newRow("ShadowOffsetX") << "spShadowOffsetX" << -4 << "ShadowOffsetX";
        QTest::newRow("ShadowOffsetY") << "spShadowOffsetY" << 6 << "ShadowOffsetY";
        QTest::newRow("Gradual") << "cbGradual" << 1 << "Gradual";
        QTest::newRow("GradualStyle") << "cbGradualStyle" << 4 << "GradualStyle";
        QTest::newRow("GradualStartColor")
            << "btnGradualStartColor" << 0x00AA00 << "GradualStartColor";
        QTest::newRow("GradualEndColor") << "btnGradualEndColor" << 0xAA0000 << "GradualEndColor";
        QTest::newRow("Texture") << "cbTexture" << 1 << "Texture";
        QTest::newRow("TextureMode") << "cbTextureMode" << 2 << "TextureMode";
        QTest::newRow("Alignment") << "cbAlignment" << 1 << "Alignment";
        QTest::newRow("textbgcolor") << "btnBgColor" << 0x00FFFF << "textbgcolor";
    }
    void artFormatWritesEveryEffect()
    {
        QFETCH(QString, control);
        QFETCH(int, value);
        QFETCH(QString, attribute);
        TfrmEditorArtText editor;
        editor.SetText(QStringLiteral("Shine\nOn"));
        QImage preview;
        // The answer runs in place of showing the effects dialog. It sets the named control by its
        // widget type, returns false if the type is unknown, then applies the controls and keeps
        // the preview picture.
        TfrmEditorArtText::SetDialogAnswer([&](QDialog &dialog) {
            auto &format = static_cast<TfrmArtTextFormat &>(dialog);
            QObject *c = format.findChild<QObject *>(control);
            if (auto *s = qobject_cast<QSpinBox *>(c))
                s->setValue(value);
            else if (auto *b = qobject_cast<QCheckBox *>(c))
                b->setChecked(value != 0);
            else if (auto *combo = qobject_cast<QComboBox *>(c))
                combo->setCurrentIndex(value);
            else if (auto *colour = qobject_cast<TColorButton *>(c))
                colour->setColour(TColor(value));
            else
                return false;
            format.controlsChanged();
            preview = format.PreviewImage();
            return true;
        });
        // Clicking Format opens the effects dialog and triggers the answer. The hook is removed
        // right after so later tests show the dialog as usual.
        editor.btnFormatClick();
        TfrmEditorArtText::SetDialogAnswer({});
        editor.accept();
        QCOMPARE(editor.result(), int(QDialog::Accepted));
        const auto site = MakeSite(1);
        auto e = site->Pages(0)->NewComponent(ctArt);
        editor.ArtText().SaveToElement(*e);
        // The value must come back unchanged, including a negative one such as ShadowOffsetX -4.
        // The Texture row also needs the texture picture to be an existing file.
        QCOMPARE(e->GetInt(attribute), value);
        if (attribute == QLatin1String("Texture"))
            QVERIFY(QFileInfo(e->GetAttr("TexturePicture")).isFile());
        // The preview is the picture the element gets.
        TArtText loaded;
        loaded.LoadFromElement(*e);
        QVERIFY(!preview.isNull());
        // An element loaded back must render exactly the picture the effects dialog previewed.
        QCOMPARE(loaded.RenderBitmap(), preview);
    }

    void artEditorRules()
    {
        TfrmEditorArtText editor;
        QCOMPARE(editor.Text(), QStringLiteral("Your Text Here"));
        QCOMPARE(editor.FontSize(), 20);
        // The size box accepts names as well as numbers: "big" gives 36, while "48" is read as 48.
        editor.SetSizeText(QStringLiteral("big"));
        QCOMPARE(editor.FontSize(), 36);
        editor.SetSizeText(QStringLiteral("48"));
        QCOMPARE(editor.FontSize(), 48);
        // A gallery preset brings its effects; the text and font stay those of the text box.
        TArtTextPresets presets = LoadArtTextPresets(ArtLibrary());
        QVERIFY(presets.presets.size() > 1);
        editor.SetText(QStringLiteral("Mine"));
        editor.Assign(presets.presets.at(1));
        // Text made only of spaces and line breaks makes OK refuse, so the result is not Accepted.
        editor.SetText(QStringLiteral(" \n  \n"));
        editor.accept();
        QVERIFY(editor.result() != QDialog::Accepted);
        editor.SetText(QStringLiteral("Mine"));
        editor.accept();
        QCOMPARE(editor.result(), int(QDialog::Accepted));
        QCOMPARE(editor.ArtText().text, QStringLiteral("Mine"));
        // After a preset is applied, the font size of 48 set earlier survives while the effect is
        // the preset's own.
        QCOMPARE(editor.ArtText().fontSize, 48);
        QCOMPARE(editor.ArtText().effect, presets.presets.at(1).effect);
    }

    // A size typed into the box without Enter is the size OK takes.
    void artSizeTypedWithoutEnter()
    {
        TfrmEditorArtText editor;
        auto *size = editor.findChild<QComboBox *>(QStringLiteral("cbSize"));
        QVERIFY(size && size->lineEdit());
        // The size is typed into the editable combo's line edit without pressing Enter, and OK
        // must still read it.
        size->lineEdit()->setText(QStringLiteral("30"));
        editor.accept();
        QCOMPARE(editor.result(), int(QDialog::Accepted));
        QCOMPARE(editor.ArtText().fontSize, 30);
    }

    // Every shipped preset loads and has a thumbnail of its own that shows something.
    void galleryThumbnailPerPreset()
    {
        pugi::xml_document doc;
        QVERIFY(doc.load_file(ArtLibrary().toLocal8Bit().constData()));
        int count = 0;
        // pugixml yields every ArtText child of Template, and bool(n) adds one per valid node,
        // giving the count the gallery must match.
        for (pugi::xml_node n : doc.child("Template").children("ArtText"))
            count += bool(n);
        TfrmArtTextSelector gallery;
        QVERIFY(gallery.LoadLibrary(ArtLibrary()));
        QCOMPARE(gallery.Count(), count);
        QCOMPARE(gallery.Thumbnails().size(), count);
        for (const QImage &thumb : gallery.Thumbnails()) {
            // Every thumbnail is 120 x 90 and must hold at least one pixel that is not white.
            QCOMPARE(thumb.size(), QSize(120, 90));
            QVERIFY(!AllWhite(thumb));
        }
    }

    void galleryCells_data()
    {
        QTest::addColumn<int>("presets");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("cell");
        QTest::addColumn<bool>("chosen");
        // The rows fit four cells a row: nine presets take three rows, cells 0 to 11. Cell 10 is
        // then empty and Choose fails, while cell 8 holds preset T8.
        QTest::newRow("nine, the last") << 9 << 3 << 8 << true;
        QTest::newRow("nine, an empty cell") << 9 << 3 << 10 << false;
        QTest::newRow("four, the first") << 4 << 1 << 0 << true;
    }
    void galleryCells()
    {
        QFETCH(int, presets);
        QFETCH(int, rows);
        QFETCH(int, cell);
        QFETCH(bool, chosen);
        QTemporaryDir dir;
        QByteArray xml = "<Template>";
        // Preset i gets the text "T" followed by i, so the chosen cell's preset can be told apart
        // by its text.
        for (int i = 0; i < presets; ++i)
            xml += "<ArtText fontname='Arial' fontsize='12' text='T" + QByteArray::number(i)
                + "'/>";
        WriteText(dir.filePath("WordArt.Lib"), xml + "</Template>");
        TfrmArtTextSelector gallery;
        QVERIFY(gallery.LoadLibrary(dir.filePath("WordArt.Lib")));
        QCOMPARE(gallery.Rows(), rows);
        gallery.FocusCell(cell);
        QCOMPARE(gallery.Choose(), chosen);
        QCOMPARE(gallery.Chosen() != nullptr, chosen);
        if (chosen)
            QCOMPARE(gallery.Chosen()->text, QStringLiteral("T") + QString::number(cell));
    }

    void galleryWithoutLibrary()
    {
        // The message list is emptied first, so the comparison sees only this message, including
        // its exact wording and trailing space.
        m_messages.clear();
        TfrmArtTextSelector gallery;
        QVERIFY(!gallery.LoadLibrary(m_home.filePath("none/WordArt.Lib")));
        QCOMPARE(m_messages,
                 QStringList {QStringLiteral("Art Text template file does not exists! ")});
    }

    // The tree in name order at every level, thumbnails by folder, subfolders' pictures
    // included and sorted, files that are no readable pictures left out, background folders.
    void libraryWindow()
    {
        QTemporaryDir dir;
        const QString root = dir.filePath("Resource");
        WritePicture(root + "/icons/b.png");
        WritePicture(root + "/icons/a.png");
        WriteText(root + "/icons/notes.txt", "not a picture");
        // The file begins like a PNG but cannot be read, so it must be left out of the list along
        // with notes.txt.
        WriteText(root + "/icons/broken.png", "\x89PNG broken");
        // A header that claims 9000 x 9000 pixels: left out with a note, never loaded.
        QByteArray huge("BM", 2);
        // Appends a 32-bit value as four bytes, lowest first: 0x12345678 becomes 78 56 34 12.
        const auto le32 = [&huge](quint32 v) {
            for (int i = 0; i < 4; ++i)
                huge.append(char((v >> (8 * i)) & 0xff));
        };
        le32(54 + 16);
        le32(0);
        le32(54);
        le32(40);
        le32(9000);
        le32(9000);
        le32(1 | (24u << 16));
        le32(0);
        le32(16);
        le32(2835);
        le32(2835);
        le32(0);
        le32(0);
        huge.append(QByteArray(16, '\0'));
        WriteText(root + "/icons/huge.bmp", huge);
        WritePicture(root + "/Backgrounds/Dark/night.png");
        WritePicture(root + "/Backgrounds/light.png");
        WritePicture(root + "/buttons/bars/rule.png", {300, 10});
        // Files directly in the root are never offered, so top.png appears in no folder.
        WritePicture(root + "/top.png"); // files in the root are not offered
        TfrmBrowseImage library(root, QStringLiteral("application/x-test"));
        QCOMPARE(
            library.FolderPaths(),
            (QStringList {"Backgrounds", "Backgrounds/Dark", "buttons", "buttons/bars", "icons"}));
        QStringList inserted;
        // Each insert is recorded by file name, with "*" added when it is inserted as a
        // background.
        library.insert = [&](const QString &path, bool background) {
            inserted << QFileInfo(path).fileName() + (background ? "*" : "");
            return true;
        };
        // Selecting icons must warn about huge.bmp, which is left out from its header alone.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("Image library: left out .*huge\\.bmp"));
        library.SelectFolder("icons");
        QCOMPARE(library.ThumbnailSize(), QSize(100, 100));
        QCOMPARE(library.Pictures(), (QStringList {root + "/icons/a.png", root + "/icons/b.png"}));
        QCOMPARE(library.CurrentPicture(), 0);
        library.SetCurrentPicture(1);
        QVERIFY(library.InsertCurrent());
        library.SelectFolder("buttons/bars");
        // The wide 300 x 10 rule picture gives buttons/bars larger cells than the 100 x 100 used
        // for ordinary folders.
        QCOMPARE(library.ThumbnailSize(), QSize(320, 72));
        library.SelectFolder("Backgrounds");
        QCOMPARE(library.ThumbnailSize(), QSize(100, 100));
        // A folder also lists its subfolders' pictures, sorted by full path, so Dark/night.png
        // comes before light.png.
        QCOMPARE(
            library.Pictures(),
            (QStringList {root + "/Backgrounds/Dark/night.png", root + "/Backgrounds/light.png"}));
        // Right after the folder changes, the current picture is the first one, night.png, and it
        // is inserted as a background.
        QVERIFY(library.InsertCurrent());
        QCOMPARE(inserted, (QStringList {"b.png", "night.png*"}));
        // DragData returns an object the caller owns, hence the unique_ptr. It carries the current
        // picture's URL and a payload under the given MIME type, which differs between the
        // Backgrounds and icons folders.
        std::unique_ptr<QMimeData> drag(library.DragData());
        QCOMPARE(drag->urls(),
                 QList<QUrl> {QUrl::fromLocalFile(root + "/Backgrounds/Dark/night.png")});
        QCOMPARE(drag->data("application/x-test"), QByteArray("\x01\x01\x00", 3));
        library.SelectFolder("icons");
        drag.reset(library.DragData());
        QCOMPARE(drag->data("application/x-test"), QByteArray("\x01\x00\x00", 3));
        // Rolled up to its heading and back to the height it had.
        library.resize(700, 400);
        library.SetRolledUp(true);
        // Rolled up, the window shrinks to under 100 px high; unrolled, it returns to the 400 px
        // it had.
        QVERIFY(library.height() < 100);
        library.SetRolledUp(false);
        QCOMPARE(library.height(), 400);
    }

    // The library window opens beside the main window, inside what the screen offers (never
    // over a panel at its top), and Esc closes it.
    void libraryPlacement_data()
    {
        QTest::addColumn<QRect>("main");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("expected");
        // The available area starts at y 30, below a panel. To the right: it starts at the main
        // window's right edge of 1000, with its top raised to 30. To the left: 1800 + 400 would
        // pass 1920, so x = 800 - 400 = 400.
        const QRect available(0, 30, 1920, 1050);
        QTest::newRow("to the right")
            << QRect(0, 0, 1000, 700) << QSize(400, 500) << QRect(1000, 30, 400, 500);
        QTest::newRow("to the left")
            << QRect(800, 100, 1000, 700) << QSize(400, 500) << QRect(400, 100, 400, 500);
        // With no room on either side it sits at the right edge, 1920 - 400 = 1520. Low down, its
        // bottom is pulled up to 1080, so y = 1080 - 500 = 580. A window taller than the screen is
        // cut to 1050 at y 30.
        QTest::newRow("over a maximized window")
            << available << QSize(400, 500) << QRect(1520, 30, 400, 500);
        QTest::newRow("low down") << QRect(0, 900, 600, 100) << QSize(400, 500)
                                  << QRect(600, 580, 400, 500);
        QTest::newRow("taller than the screen")
            << QRect(0, 0, 600, 400) << QSize(400, 2000) << QRect(600, 30, 400, 1050);
    }
    void libraryPlacement()
    {
        QFETCH(QRect, main);
        QFETCH(QSize, size);
        QTEST(TfrmBrowseImage::PlaceBeside(main, size, QRect(0, 30, 1920, 1050)), "expected");
    }
    void libraryEscCloses()
    {
        TfrmBrowseImage library(m_home.path(), QStringLiteral("application/x-test"));
        // showLibrary makes the window visible, and Esc must hide it again.
        library.showLibrary();
        QVERIFY(library.isVisible());
        QTest::keyClick(&library, Qt::Key_Escape);
        QVERIFY(!library.isVisible());
    }

    // The shipped library: the fixed folders, enough pictures, every one readable.
    void shippedLibraryPictures()
    {
        const QString root = ResourceFolder();
        // The three fixed folders must exist directly under the resource folder.
        for (const char *fixed : {"bar", "bullet", "Texture"})
            QVERIFY2(QFileInfo(root + fixed).isDir(), fixed);
        TfrmBrowseImage library(root, QStringLiteral("application/x-test"));
        QVERIFY(library.FolderPaths().size() >= 8);
        int files = 0;
        QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            // Files in the root are skipped, as the window skips them. Every other file must read
            // as a picture, and LibraryPictures must count exactly those files.
            if (QFileInfo(file).absolutePath() == QDir(root).absolutePath())
                continue;
            ++files;
            QImageReader reader(file);
            QVERIFY2(!reader.read().isNull(), qPrintable(file));
        }
        QVERIFY(files >= 150);
        QCOMPARE(LibraryPictures(root).size(), files);
    }
};

QTEST_MAIN(TestGraphicEditors)
#include "tst_graphiceditors.moc"
