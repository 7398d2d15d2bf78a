// The format and property commands of the editing window: element Properties and "Colors and
// Borders", Page Properties, Site Settings, "Link to...", "&Thumbnail", the colour button with
// its drop-down and the screen colour picker.
#include "FormatCommands.h"
#include "InsertCommands.h"
#include "PageView.h"
#include "dwWebPage.h"
#include "dwWebSite.h"
#include "gwErrors.h"
#include "gwMessages.h"
#include "wComponentProperty.h"
#include "wCssEditor.h"
#include "wDialogKit.h"
#include "wEditMain.h"
#include "wEditorBody.h"
#include "wFillEffect.h"
#include "wHyperlink.h"

#include <QAction>
#include <QColorDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QToolBar>
#include <QToolButton>

namespace {
// Builds the 24x24 colour-button icon by painting the button's own icon into the top 24x18 and a
// 22x4 bar at y 19 to 22 below it. For kNoColor the bar is only a dotted grey outline; it is
// shrunk by one pixel because a 1-pixel pen draws a rectangle one pixel wider and taller than its
// rect.
QPixmap ColourBarIcon(const QIcon &icon, TColor colour)
{
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    icon.paint(&p, QRect(0, 0, 24, 18));
    const QRect bar(1, 19, 22, 4);
    if (colour == kNoColor) {
        p.setPen(QPen(Qt::gray, 1, Qt::DotLine));
        p.drawRect(bar.adjusted(0, 0, -1, -1));
    } else {
        p.fillRect(bar, QColorOf(colour));
    }
    return pm;
}
} // namespace

// Opens the site's shared style sheet in the CSS editor and, on OK, copies the edited sheet back
// into the site. It does nothing without a site or when the dialog is cancelled. Any gesture on
// the view is ended before the modal dialog takes input.
void TfrmEditMain::editLinkStyles()
{
    TXMLWebSite *site = m_doc.site();
    if (!site)
        return;
    m_controller->cancelGesture();
    TfrmCssEditor dialog(this);
    dialog.SetSheet(site->StyleSheet().Node());
    if (dialog.exec() != QDialog::Accepted)
        return;
    site->StyleSheet().Assign(dialog.Sheet());
    // The links on the view take the new looks; the change is the site's and is saved with it.
    if (m_doc.page())
        m_pageView->applySiteStyleSheets(site->StyleSheet());
    // The document is only marked modified; no recordChange step is taken here, unlike the element
    // and page edits below.
    m_doc.setModified();
    updateCaption();
    updateActions();
}

// Returns a pointer to the selection's first entry itself, or null when nothing is selected or
// that entry has no Element. Callers must not keep it past anything that can change the selection.
TSelectObject *TfrmEditMain::firstSelected()
{
    auto &selected = m_controller->selection().selected();
    if (selected.isEmpty() || !selected.first().Element)
        return nullptr;
    return &selected.first();
}

void TfrmEditMain::connectFormatCommands()
{
    // Every format lambda below dereferences m_format, so it is made before any connection;
    // updateFormatActions and updateColourButton return early until it exists.
    m_format = std::make_unique<TFormatCommands>(m_doc, *m_controller, *m_pageView);
    connect(action(QStringLiteral("actCssStyle")), &QAction::triggered, this,
            [this] { editLinkStyles(); });
    // With nothing selected, Properties falls back to the page's own properties, which is why
    // updateFormatActions enables it whenever a page is shown.
    connect(action(QStringLiteral("actProperty")), &QAction::triggered, this, [this] {
        if (m_controller->selection().isEmpty())
            pageProperties();
        else
            showProperties(false);
    });
    connect(action(QStringLiteral("actColorsBorders")), &QAction::triggered, this,
            [this] { showProperties(true); });
    connect(action(QStringLiteral("actPageProperty")), &QAction::triggered, this,
            &TfrmEditMain::pageProperties);
    connect(action(QStringLiteral("actHyperLink")), &QAction::triggered, this,
            &TfrmEditMain::linkTo);
    connect(action(QStringLiteral("actSiteSettings")), &QAction::triggered, this,
            &TfrmEditMain::siteSettings);
    connect(m_contextLink, &QAction::triggered, this, &TfrmEditMain::linkTo);
    QAction *thumbnail = action(QStringLiteral("actThumbnail"));
    thumbnail->setCheckable(true);
    // After the toggle, updateFormatActions re-reads the element's "thumbnail" value, so the check
    // mark follows the stored state rather than the click.
    connect(thumbnail, &QAction::triggered, this, [this] {
        m_format->toggleThumbnail();
        updateFormatActions();
    });

    // The colour button: a click applies the current colour; the drop-down offers the rest.
    QAction *colour = action(QStringLiteral("actColorPicker"));
    connect(colour, &QAction::triggered, this, [this] {
        // The icon is repainted, forced, only when ApplyColour reports that it applied the colour.
        if (m_format->ApplyColour(m_format->currentColour()))
            updateColourButton(true);
    });
    // The menu is parented to the window, which owns it; each tool button showing the colour
    // action shares it.
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("ColorPickerMenu"));
    m_defaultColour = menu->addAction(QStringLiteral("Default Color"));
    m_defaultColour->setCheckable(true);
    connect(m_defaultColour, &QAction::triggered, this, [this] { applyColourNow(kNoColor); });
    QMenu *palette = menu->addMenu(QStringLiteral("Colors"));
    // Each palette entry shows a 16x16 swatch labelled with the colour's HTML form. The colour is
    // captured by value, so each entry keeps its own colour.
    for (const TColor c : TColorButton::kPalette) {
        QPixmap pm(16, 16);
        pm.fill(QColorOf(c));
        QAction *a = palette->addAction(QIcon(pm), ColorToHtml(c));
        connect(a, &QAction::triggered, this, [this, c] { applyColourNow(c); });
    }
    connect(menu->addAction(QStringLiteral("More Colors...")), &QAction::triggered, this, [this] {
        TColor chosen = m_format->currentColour();
        // The dialog starts from the current colour, or from white when the current colour is
        // kNoColor. The result is applied only when PickMoreColor returns true.
        const TColor start = chosen == kNoColor ? RGBColor(255, 255, 255) : chosen;
        if (PickMoreColor(start, chosen, this))
            applyColourNow(chosen);
    });
    m_fillEffectsItem = menu->addAction(QStringLiteral("Fill Effects...  "));
    connect(m_fillEffectsItem, &QAction::triggered, this, &TfrmEditMain::fillEffects);
    m_screenPickerItem = menu->addAction(QStringLiteral("Color Picker    "));
    connect(m_screenPickerItem, &QAction::triggered, this, &TfrmEditMain::pickScreenColour);
    // Menu state is recomputed each time the menu opens. Default Color is checked when no colour
    // is current, and Fill Effects shows only when there is a fill target. The screen picker hides
    // only when that target is a round rect or an ellipse, so with no target it shows.
    connect(menu, &QMenu::aboutToShow, this, [this] {
        m_defaultColour->setChecked(m_format->currentColour() == kNoColor);
        const bool shape = m_format->fillTarget() != nullptr;
        m_fillEffectsItem->setVisible(shape);
        const TXMLWebComponent *one = m_format->fillTarget();
        m_screenPickerItem->setVisible(
            !(one && (one->Kind() == ctRoundRect || one->Kind() == ctEllipse)));
    });
    // Every tool button whose default action is the colour action becomes a split button: its face
    // triggers the action and its arrow opens the menu.
    for (QToolButton *b : findChildren<QToolButton *>())
        if (b->defaultAction() == colour) {
            b->setMenu(menu);
            b->setPopupMode(QToolButton::MenuButtonPopup);
        }
    // The plain icon is kept so each later ColourBarIcon call paints over the original and not
    // over an earlier bar.
    m_colourIcon = colour->icon();
    colour->setIcon(ColourBarIcon(m_colourIcon, kNoColor));
}

// Enables the format commands from two facts: whether a page is shown and what is selected. Colors
// and Borders needs a selection, Link needs a link target, and Thumbnail is shown, enabled and
// checked from the thumbnail target. Example: with a page and an image whose "thumbnail" is 1,
// Thumbnail is visible, enabled and checked.
void TfrmEditMain::updateFormatActions()
{
    if (!m_format)
        return;
    const bool page = m_doc.page() != nullptr;
    const bool any = page && !m_controller->selection().isEmpty();
    action(QStringLiteral("actProperty"))->setEnabled(page);
    action(QStringLiteral("actColorsBorders"))->setEnabled(any);
    action(QStringLiteral("actPageProperty"))->setEnabled(page);
    action(QStringLiteral("actColorPicker"))->setEnabled(page);
    const bool link = page && m_format->linkTarget();
    action(QStringLiteral("actHyperLink"))->setEnabled(link);
    m_contextLink->setEnabled(link);
    const TXMLWebComponent *image = page ? m_format->thumbnailTarget() : nullptr;
    QAction *thumbnail = action(QStringLiteral("actThumbnail"));
    thumbnail->setVisible(image != nullptr);
    thumbnail->setEnabled(image != nullptr);
    thumbnail->setChecked(image && image->GetInt("thumbnail") > 0);
    updateColourButton(false);
}

// Repaints the button's bar when TFormatCommands::UpdateColourButton returns true; force repaints
// it even when that returns false.
void TfrmEditMain::updateColourButton(bool force)
{
    if (!m_format)
        return;
    if (!m_format->UpdateColourButton() && !force)
        return;
    action(QStringLiteral("actColorPicker"))
        ->setIcon(ColourBarIcon(m_colourIcon, m_format->currentColour()));
}

// Unlike the button click, this ignores ApplyColour's result and always repaints the bar from
// whatever colour is current afterwards.
void TfrmEditMain::applyColourNow(TColor colour)
{
    m_format->ApplyColour(colour);
    action(QStringLiteral("actColorPicker"))
        ->setIcon(ColourBarIcon(m_colourIcon, m_format->currentColour()));
}

// Looks an element up on the shown page by id; it gives null when no page is shown or the id is no
// longer there.
TXMLWebComponent *TfrmEditMain::shownElement(const QString &id) const
{
    TXMLWebPage *page = m_doc.page();
    return page ? page->ComponentById(id) : nullptr;
}

// When a selection entry has the same id, the view refreshes through that entry so its selection
// marks follow the element; otherwise only the element is refreshed. It returns null, refreshing
// nothing, when the id is gone.
TXMLWebComponent *TfrmEditMain::refreshShownElement(const QString &id)
{
    TXMLWebComponent *element = shownElement(id);
    if (!element)
        return nullptr;
    for (TSelectObject &entry : m_controller->selection().selected())
        if (entry.Id == id) {
            m_pageView->refreshElementView(entry, *element);
            return element;
        }
    m_pageView->refreshElementView(*element);
    return element;
}

// Returns true only when the dialog was accepted and the element still exists afterwards. The undo
// step's name depends on which dialog page was opened.
bool TfrmEditMain::showProperties(bool secondPage)
{
    TSelectObject *entry = firstSelected();
    if (!entry || !m_doc.page())
        return false;
    // Only the id outlives the modal dialog: a renderer restart meanwhile rebuilds the view
    // and clears the selection.
    const QString id = entry->Id;
    if (!runPropertiesDialog(*entry->Element, secondPage) || !refreshShownElement(id))
        return false;
    recordChange(secondPage ? QStringLiteral("Edit Colors and Borders")
                            : QStringLiteral("Edit Component Property"));
    return true;
}

// Kinds without a properties dialog give false at once. The surface is in Editing mode while the
// dialog runs and is set back to Idle whatever the result. Round rects and ellipses are always
// redrawn after an accepted dialog, plain shapes only when their "fillstyle" is non-zero, and
// Flash elements also get their movie handled.
bool TfrmEditMain::runPropertiesDialog(TXMLWebComponent &chosen, bool secondPage)
{
    const int kind = chosen.Kind();
    if (!TComponentPropertyRules::HasDialog(kind))
        return false;
    const QString id = chosen.Id();
    m_controller->cancelGesture();
    m_controller->setMode(SurfaceMode::Editing);
    TComponentPropertyValues values;
    const bool ok = ShowComponentProperties(this, chosen, m_doc.page(), secondPage, &values);
    m_controller->setMode(SurfaceMode::Idle);
    TXMLWebComponent *found = ok ? shownElement(id) : nullptr;
    if (!found)
        return false;
    TXMLWebComponent &element = *found;
    if (kind == ctRoundRect || kind == ctEllipse
        || (kind == ctShape && element.GetInt("fillstyle") != 0))
        m_pageView->redrawShape(element);
    if (kind == ctFlash)
        applyFlashMovie(element, values);
    return true;
}

void TfrmEditMain::applyFlashMovie(TXMLWebComponent &element,
                                   const TComponentPropertyValues &values)
{
    // Local paths compare exactly: file names are case-sensitive here.
    const QString movie = values.file;
    // A field the user left as it was changes nothing, even when its movie is missing: the
    // stored still may be all that is left of it.
    if (movie == element.GetAttr("src"))
        return;
    // A path that is not an existing file is stored as typed. The preview attributes are emptied
    // so no still of the old movie stays.
    if (!QFileInfo(movie).isFile()) {
        element.SetAttr("src", movie);
        element.SetAttr("previewfile", "");
        element.SetAttr("previewdata", "");
        return;
    }
    // Width and height come from the dialog; if either is 0 the movie's own frame size is read
    // instead. Example: 320 by 0 reads both from the file, and if that fails nothing is stored.
    int w = values.chosenWidth, h = values.chosenHeight;
    if ((w == 0 || h == 0) && !FlashFrameSize(movie, w, h)) {
        ShowMessageBox(QStringLiteral("Invalid Flash File!"));
        return;
    }
    element.SetAttr("src", movie);
    element.SetInt("width", w);
    element.SetInt("height", h);
    // The new src and size are already stored, so a failed preview leaves them set and only shows
    // the error.
    try {
        TInsertCommands::MakeFlashPreview(element, movie, w, h);
    } catch (const EQuillError &error) {
        ShowMessageBox(error.message());
    }
}

// Like runPropertiesDialog, this keeps the surface in Editing mode only for the dialog's lifetime;
// on OK the view takes the page's colours again and one undo step is recorded.
void TfrmEditMain::pageProperties()
{
    TXMLWebPage *page = m_doc.page();
    if (!page)
        return;
    m_controller->cancelGesture();
    m_controller->setMode(SurfaceMode::Editing);
    const bool ok = ShowPageProperties(this, *page);
    m_controller->setMode(SurfaceMode::Idle);
    if (!ok)
        return;
    m_pageView->applyPageColours();
    recordChange(QStringLiteral("Edit Body Property"));
}

void TfrmEditMain::siteSettings()
{
    if (!m_doc.site())
        return;
    m_controller->cancelGesture();
    // All the work is in TFormatCommands::siteSettings; caption and actions are refreshed only
    // when it returns true, and no undo step is recorded here.
    if (!m_format->siteSettings(this))
        return;
    updateCaption();
    updateActions();
}

void TfrmEditMain::linkTo()
{
    // There is nothing to do without a link target; an undo step is recorded only when
    // EditElementLink returns true.
    TXMLWebComponent *element = m_format->linkTarget();
    if (!element)
        return;
    m_controller->cancelGesture();
    if (!EditElementLink(this, m_doc.site(), *element))
        return;
    recordChange(QStringLiteral("Edit Link"));
}

void TfrmEditMain::fillEffects()
{
    // After the dialog the shape is redrawn and refreshed through its selection entry. The current
    // colour is then reset to kNoColor, so the button shows the dotted bar.
    TXMLWebComponent *chosen = m_format->fillTarget();
    if (!chosen)
        return;
    // Looked up again after the modal dialog, as for Properties.
    const QString id = chosen->Id();
    if (!EditFillAttached(this, *chosen))
        return;
    TXMLWebComponent *element = shownElement(id);
    if (!element)
        return;
    m_pageView->redrawShape(*element);
    refreshShownElement(id);
    recordChange(QStringLiteral("Edit Component"));
    m_format->SetCurrentColour(kNoColor);
    action(QStringLiteral("actColorPicker"))->setIcon(ColourBarIcon(m_colourIcon, kNoColor));
}

void TfrmEditMain::pickScreenColour()
{
    // On platforms whose name starts with "wayland", a message is shown instead of the picker.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        ShowMessageBox(QStringLiteral("The screen color picker is not available on this "
                                      "desktop."));
        return;
    }
    // The colour dialog's "Pick Screen Color" samples the screen; every colour it reports is
    // applied at once, and closing it ends picking with one step.
    QColorDialog dialog(QColorOf(m_format->currentColour(), Qt::white), this);
    dialog.setWindowTitle(QStringLiteral("Color Picker"));
    // The OK and Cancel buttons are kept so that exec's result can tell StopPicking whether
    // picking was accepted.
    dialog.setOption(QColorDialog::NoButtons, false);
    // StartPicking comes before any colour is applied and StopPicking after the dialog closes, so
    // every colour applied in between falls inside one picking session.
    m_format->StartPicking();
    connect(&dialog, &QColorDialog::currentColorChanged, this,
            [this](const QColor &c) { m_format->ApplyColour(ColourOf(c)); });
    m_format->StopPicking(dialog.exec() == QDialog::Accepted);
    // The bar is forced to show the colour that is current after picking ends.
    updateColourButton(true);
}
