/*
 * Runs the background-colour, thumbnail and site-settings commands on the selection and picks the
 * single element that link, thumbnail or fill commands act on. m_colour is the colour shown on the
 * colour button. UpdateColourButton reads it from the selection or page, and ApplyColour writes it
 * to the selected elements or, with nothing selected, to the page, recording one "Change Bg Color"
 * step. Between StartPicking and StopPicking, changes show at once without recording a step;
 * StopPicking then records one step or puts back the values StartPicking saved.
 */
#include "FormatCommands.h"

#include "EditDocument.h"
#include "PageView.h"
#include "SurfaceController.h"
#include "dwWebPage.h"
#include "dwWebSite.h"
#include "wSiteSettings.h"

TFormatCommands::TFormatCommands(TEditDocument &document, TSurfaceController &controller,
                                 TPageView &pageView)
    : m_doc(document)
    , m_controller(controller)
    , m_pageView(pageView)
{
}

// The colour comes from the last selected element, using fromcolor for rounded rectangles and
// ellipses and bgcolor for the others. With nothing selected it comes from the page background,
// and with no page it is kNoColor. The result is true only when the button's colour changed.
bool TFormatCommands::UpdateColourButton()
{
    TColor c = kNoColor;
    const auto &selected = m_controller.selection().selected();
    if (!selected.isEmpty() && selected.last().Element) {
        const TXMLWebComponent &e = *selected.last().Element;
        const int kind = e.Kind();
        c = HtmlToColor(
            e.GetAttr(kind == ctRoundRect || kind == ctEllipse ? "fromcolor" : "bgcolor"));
    } else if (m_doc.page()) {
        c = HtmlToColor(m_doc.page()->GetAttr("backgroundcolor"));
    }
    if (c == m_colour)
        return false;
    m_colour = c;
    return true;
}

bool TFormatCommands::ApplyColour(TColor c)
{
    // The button takes the colour even when no page is open or nothing changes.
    m_colour = c;
    TXMLWebPage *page = m_doc.page();
    if (!page)
        return false;
    const QString text = ColorToHtml(c);
    bool changed = false;
    auto &selected = m_controller.selection().selected();
    if (!selected.isEmpty()) {
        for (TSelectObject &entry : selected) {
            if (!entry.Element)
                continue;
            TXMLWebComponent &e = *entry.Element;
            switch (e.Kind()) {
            case ctRoundRect:
            case ctEllipse:
                // These kinds keep their colour in fromcolor, which StartPicking does not save, so
                // picking skips them.
                if (m_picking)
                    continue;
                if (e.GetInt("fillstyle") == 0 && e.GetAttr("fromcolor") == text)
                    continue;
                e.SetInt("fillstyle", 0);
                e.SetAttr("fromcolor", text);
                m_pageView.redrawShape(e);
                m_pageView.refreshElementView(entry, e);
                changed = true;
                continue;
            case ctNav:
            // These kinds take no background colour.
            case ctHtml:
            case ctBookmark:
            case ctEmbed:
                continue;
            default:
                // A box that already shows the colour is no change; a shape's gradient or
                // picture fill gives way to the plain colour.
                if (e.GetAttr("bgcolor") == text
                    && (e.Kind() != ctShape || e.GetInt("fillstyle") == 0))
                    continue;
                if (e.Kind() == ctShape)
                    e.SetInt("fillstyle", 0);
                e.SetAttr("bgcolor", text);
                m_pageView.refreshElementView(entry, e);
                changed = true;
                break;
            }
        }
    } else if (page->GetAttr("backgroundcolor") != text) {
        page->SetAttr("backgroundcolor", text);
        m_pageView.applyPageColours();
        changed = true;
    }
    if (changed) {
        // While picking, each change only marks the session; StopPicking decides whether a step is
        // recorded.
        if (m_picking)
            m_pickChanged = true;
        else
            m_controller.host().recordChange(QStringLiteral("Change Bg Color"));
    }
    return changed;
}

// Saves the bgcolor and fillstyle of each selected element by id, along with the page background
// and the button colour, so StopPicking can put them back.
void TFormatCommands::StartPicking()
{
    m_picking = true;
    m_pickChanged = false;
    m_before.clear();
    for (const TSelectObject &entry : m_controller.selection().selected())
        if (entry.Element)
            m_before.append(
                {entry.Id, entry.Element->GetAttr("bgcolor"), entry.Element->GetAttr("fillstyle")});
    m_pageBefore = m_doc.page() ? m_doc.page()->GetAttr("backgroundcolor") : QString();
    m_colourBefore = m_colour;
}

void TFormatCommands::StopPicking(bool keep)
{
    // Without a preceding StartPicking this does nothing.
    if (!m_picking)
        return;
    m_picking = false;
    if (m_pickChanged && keep) {
        // Keeping the result records a single step for the whole picking session.
        m_controller.host().recordChange(QStringLiteral("Change Bg Color"));
    } else if (m_pickChanged) {
        // Values are put back by matching ids, so an element selected only after picking started
        // is left as it is.
        for (TSelectObject &entry : m_controller.selection().selected()) {
            for (const TLookBefore &before : std::as_const(m_before)) {
                if (before.id != entry.Id || !entry.Element)
                    continue;
                TXMLWebComponent &e = *entry.Element;
                e.SetAttr("bgcolor", before.bgcolor);
                // fillstyle is restored, and the shape redrawn, only when it differs from the
                // saved value.
                if (e.Kind() == ctShape && e.GetAttr("fillstyle") != before.fillstyle) {
                    e.SetAttr("fillstyle", before.fillstyle);
                    m_pageView.redrawShape(e);
                }
                m_pageView.refreshElementView(entry, e);
            }
        }
        if (TXMLWebPage *page = m_doc.page();
            page && page->GetAttr("backgroundcolor") != m_pageBefore) {
            page->SetAttr("backgroundcolor", m_pageBefore);
            m_pageView.applyPageColours();
        }
        m_colour = m_colourBefore;
    }
    m_pickChanged = false;
    m_before.clear();
}

// Returns the element only when exactly one is selected and ComponentKindHasLink accepts its kind;
// otherwise null.
TXMLWebComponent *TFormatCommands::linkTarget() const
{
    const auto &selected = m_controller.selection().selected();
    if (selected.size() != 1 || !selected.first().Element)
        return nullptr;
    TXMLWebComponent *e = selected.first().Element;
    return ComponentKindHasLink(e->Kind()) ? e : nullptr;
}

TXMLWebComponent *TFormatCommands::thumbnailTarget() const
{
    const auto &selected = m_controller.selection().selected();
    if (selected.size() != 1 || !selected.first().Element)
        return nullptr;
    TXMLWebComponent *e = selected.first().Element;
    return e->Kind() == ctImage ? e : nullptr;
}

bool TFormatCommands::toggleThumbnail()
{
    TXMLWebComponent *e = thumbnailTarget();
    if (!e)
        return false;
    // A thumbnail value of 1 becomes 0 and any other value becomes 1. No step is recorded, so the
    // site is marked modified directly.
    e->SetInt("thumbnail", e->GetInt("thumbnail") == 1 ? 0 : 1);
    m_doc.setModified();
    return true;
}

bool TFormatCommands::siteSettings(QWidget *parent)
{
    TXMLWebSite *site = m_doc.site();
    // False when no site is open or ShowSiteSettings returns false; only a confirmed dialog marks
    // the site modified.
    if (!site || !ShowSiteSettings(parent, *site))
        return false;
    m_doc.setModified();
    return true;
}

// Returns the element only when exactly one is selected and it is a shape, rounded rectangle or
// ellipse; otherwise null.
TXMLWebComponent *TFormatCommands::fillTarget() const
{
    const auto &selected = m_controller.selection().selected();
    if (selected.size() != 1 || !selected.first().Element)
        return nullptr;
    TXMLWebComponent *e = selected.first().Element;
    const int kind = e->Kind();
    return kind == ctShape || kind == ctRoundRect || kind == ctEllipse ? e : nullptr;
}
