#include "FormatCommands.h"

#include "EditDocument.h"
#include "PageView.h"
#include "SurfaceController.h"
#include "dwWebPage.h"

TFormatCommands::TFormatCommands(TEditDocument &document, TSurfaceController &controller,
                                 TPageView &pageView)
    : m_doc(document)
    , m_controller(controller)
    , m_pageView(pageView)
{
}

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
        if (m_picking)
            m_pickChanged = true;
        else
            m_controller.host().recordChange(QStringLiteral("Change Bg Color"));
    }
    return changed;
}

void TFormatCommands::StartPicking()
{
    m_picking = true;
    m_pickChanged = false;
}

void TFormatCommands::StopPicking()
{
    if (!m_picking)
        return;
    m_picking = false;
    if (m_pickChanged)
        m_controller.host().recordChange(QStringLiteral("Change Bg Color"));
    m_pickChanged = false;
}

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
    e->SetInt("thumbnail", e->GetInt("thumbnail") == 1 ? 0 : 1);
    m_doc.setModified();
    return true;
}

TXMLWebComponent *TFormatCommands::fillTarget() const
{
    const auto &selected = m_controller.selection().selected();
    if (selected.size() != 1 || !selected.first().Element)
        return nullptr;
    TXMLWebComponent *e = selected.first().Element;
    const int kind = e->Kind();
    return kind == ctShape || kind == ctRoundRect || kind == ctEllipse ? e : nullptr;
}
