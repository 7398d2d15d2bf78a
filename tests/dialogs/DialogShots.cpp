// dialog_shots <folder>: draws every element, page, site, fill and link dialog offscreen into PNG
// pictures in folder, for reviewing their layout (scripts/dialog-screenshots runs it).
#include "cwTemplateLibrary.h"
#include "dwWebSite.h"
#include "gwFolders.h"
#include "wComponentProperty.h"
#include "wCssEditor.h"
#include "wEditorBody.h"
#include "wFillEffect.h"
#include "wHyperlink.h"
#include "wSiteSettings.h"
#include "wTemplateSelect.h"

#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// The output folder from the command line, and the number of pictures saved so far, which is
// printed at the end.
QString g_folder;
int g_written = 0;

// keepSize: the window's own size (windows that open larger than their smallest layout).
void Shoot(QWidget &w, const QString &name, bool keepSize = false)
{
    // Without keepSize the widget shrinks to its size hint before the shot.
    if (!keepSize)
        w.adjustSize();
    w.show();
    // Lets the shown widget lay itself out and paint before grab copies it.
    QApplication::processEvents();
    const QString path = QDir(g_folder).filePath(name + QStringLiteral(".png"));
    // A picture that cannot be saved is reported on stderr and not counted, and the run goes on.
    if (w.grab().save(path))
        ++g_written;
    else
        std::fprintf(stderr, "dialog_shots: cannot write %s\n", qPrintable(path));
    w.hide();
}

// Every tab of a tabbed dialog, one picture each.
void ShootTabs(QWidget &w, QTabWidget *tabs, const QString &name)
{
    // Each tab's picture is named from the tab text, trimmed, with spaces turned into dashes and
    // lowered. For example, a tab "Font Style" under the name x gives x-font-style.png.
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        QString tab = tabs->tabText(i).trimmed();
        tab.replace(QLatin1Char(' '), QLatin1Char('-'));
        Shoot(w, name + QLatin1Char('-') + tab.toLower());
    }
}

// Adds an element of the given kind with a new id and a size of 120 by 60, and returns the page's
// pointer to it. formtype is set only when it is nonzero.
TXMLWebComponent *Add(TXMLWebPage &page, int kind, int formType = 0)
{
    auto c = page.NewComponent(kind);
    c->SetId(page.NewComponentId(kind));
    c->SetInt("width", 120);
    c->SetInt("height", 60);
    if (formType)
        c->SetInt("formtype", formType);
    return page.Components(page.AddComponent(std::move(c)));
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Exits with 2 when no folder is given and with 1 when the folder cannot be made.
    if (argc < 2) {
        std::fprintf(stderr, "usage: dialog_shots <folder>\n");
        return 2;
    }
    g_folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(g_folder)) {
        std::fprintf(stderr, "dialog_shots: cannot make %s\n", argv[1]);
        return 1;
    }
    QTemporaryDir home;
    // QUILLMARK_HOME points into a temporary directory that is removed when main returns, and it
    // is set before ResetFolders is called.
    qputenv("QUILLMARK_HOME", home.filePath(QStringLiteral("home")).toUtf8());
    ResetFolders();

    // The site gets two pages, index and about, a link rule named menu and, on index, a form named
    // contact, all before any dialog is shot.
    TXMLWebSite site;
    site.NewSite();
    auto first = site.NewPage();
    first->SetName(QStringLiteral("index"));
    TXMLWebPage &page = *site.Pages(site.AddPage(std::move(first)));
    auto second = site.NewPage();
    second->SetName(QStringLiteral("about"));
    site.AddPage(std::move(second));
    auto rule = site.StyleSheet().NewRule();
    rule->SetName(QStringLiteral("menu"));
    TCssFontInfo link;
    link.color = RGBColor(0xc0, 0x20, 0x20);
    link.style = QStringLiteral("N");
    rule->WriteState(TXMLWebCssObject::StateLink, link);
    site.StyleSheet().AddRule(std::move(rule));
    Add(page, ctForm, 1)->SetAttr("formname", "contact");

    {
        // The same link dialog is shot twice, the second time with its style part hidden.
        TfrmBrowseLink d(&site, nullptr);
        d.SetLink(QStringLiteral("http://example.org/#news"));
        Shoot(d, QStringLiteral("hyperlink-text"));
        d.ShowStylePart(false);
        Shoot(d, QStringLiteral("hyperlink-element"));
    }
    {
        // A second rule with a hover state is added before the style sheet editor is shown, so the
        // sheet it receives holds two rules.
        auto news = site.StyleSheet().NewRule();
        news->SetName(QStringLiteral("news"));
        TCssFontInfo hover;
        hover.color = RGBColor(0x20, 0x60, 0xc0);
        hover.style = QStringLiteral("UL");
        news->WriteState(TXMLWebCssObject::StateHover, hover);
        site.StyleSheet().AddRule(std::move(news));
        TfrmCssEditor sheet;
        sheet.SetSheet(site.StyleSheet().Node());
        Shoot(sheet, QStringLiteral("link-style-sheet"));
        TfrmCssEditorItem item(true);
        item.LoadRule(*site.StyleSheet().Rules(0));
        Shoot(item, QStringLiteral("link-style-edit"));
    }
    {
        TfrmSiteSettings settings;
        settings.ShowValues(TSiteSettingsRules::Load(site));
        Shoot(settings, QStringLiteral("site-settings"));
    }
    {
        // The shipped templates (the data folder of the run).
        const TTemplateLibrary library(TemplatesFolder(), MyTemplatesFolder());
        // keepSize keeps the selection window at the size it opens with.
        TfrmTemplateSelect select(library);
        Shoot(select, QStringLiteral("template-select"), true);
        QImage page(800, 600, QImage::Format_RGB32);
        page.fill(QColor(0xf0, 0xf4, 0xf8));
        TfrmTemplateSave save(library, library.ProposedName(), page);
        Shoot(save, QStringLiteral("template-save"));
    }
    // Each pair is an element kind and a form type, where 0 means none; form types 1 to 9 are each
    // shot as their own properties dialog.
    const QList<QPair<int, int>> kinds {
        {ctText, 0},  {ctImage, 0},   {ctShape, 0}, {ctRoundRect, 0}, {ctEllipse, 0},
        {ctFlash, 0}, {ctMarquee, 0}, {ctHr, 0},    {ctHtml, 0},      {ctForm, 1},
        {ctForm, 2},  {ctForm, 3},    {ctForm, 4},  {ctForm, 5},      {ctForm, 6},
        {ctForm, 7},  {ctForm, 8},    {ctForm, 9},  {ctTable, 0},     {ctBookmark, 0},
        {ctEmbed, 0}, {ctNav, 0}};
    // All elements go onto the same index page, so each dialog sees the elements added before it.
    // A picture name is properties- followed by the kind name and, for forms, the form type.
    for (const auto &[kind, formType] : kinds) {
        TXMLWebComponent *e = Add(page, kind, formType);
        if (kind == ctEmbed) {
            e->SetInt("embedtype", 3);
            e->SetAttr("customparams", "autostart=true\r\nvolume=50");
        }
        if (formType == 9)
            e->SetAttr("options", "Red=r\r\nGreen=g");
        TfrmComProperty d;
        d.LoadFromElement(*e, &page);
        QString name
            = QStringLiteral("properties-%1").arg(QString::fromLatin1(ComponentKindName(kind)));
        if (formType)
            name += QString::number(formType);
        ShootTabs(d, d.tabs(), name);
    }
    {
        TfrmAddParam d;
        Shoot(d, QStringLiteral("add-param"));
    }
    {
        // showRules is called after each change to the rules, so the dialog shows the change
        // before the shot.
        TfrmFillShape d;
        d.showRules();
        Shoot(d, QStringLiteral("fill-effects-gradient"));
        d.rules().ChooseGroup(4);
        d.showRules();
        Shoot(d, QStringLiteral("fill-effects-group5"));
        d.rules().ShowPicturePage(true);
        d.showRules();
        Shoot(d, QStringLiteral("fill-effects-picture"));
    }
    {
        TfrmEditorBody d;
        d.LoadFromPage(page);
        ShootTabs(d, d.tabs(), QStringLiteral("page-properties"));
    }
    // Failures show only on stderr and in this count, and main returns 0 either way.
    std::printf("%d pictures in %s\n", g_written, qPrintable(g_folder));
    return 0;
}
