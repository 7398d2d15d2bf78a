#pragma once

#include "gwCommonFunc.h"

#include <QList>
#include <QString>

class QWidget;
class TEditDocument;
class TPageView;
class TSurfaceController;
class TXMLWebComponent;

// The colour button's verbs and the small format commands on the selection of the surface:
// ApplyColour for elements and the page, the colour the button shows, "&Thumbnail" and what
// "Link to..." may act on. Dialog-driven commands live in the editing window.
class TFormatCommands
{
public:
    TFormatCommands(TEditDocument &document, TSurfaceController &controller, TPageView &pageView);

    TColor currentColour() const { return m_colour; }
    void SetCurrentColour(TColor c) { m_colour = c; }
    // The colour of the last selected element (fromcolor for rounded rectangles and
    // ellipses, else bgcolor), or the page's background without a selection. Returns true
    // when the button's colour changed.
    bool UpdateColourButton();
    // Applies c to the selection, or to the page without one; true when anything changed.
    // Records "Change Bg Color" unless the screen colour picker runs.
    bool ApplyColour(TColor c);
    // The screen colour picker: while it runs sampled colours are applied without a step and
    // rounded rectangles and ellipses are left alone; the end records one step when anything
    // changed, or, when not kept (Cancel), puts back the colours from before the picker.
    void StartPicking();
    void StopPicking(bool keep = true);
    bool picking() const { return m_picking; }

    // The one selected element that "Link to..." acts on, or null.
    TXMLWebComponent *linkTarget() const;
    // The one selected image, or null ("&Thumbnail" is shown only then).
    TXMLWebComponent *thumbnailTarget() const;
    // Flips the image's thumbnail flag (no step, no view change; the site counts as modified).
    bool toggleThumbnail();
    // "S&ite Settings...": the site's settings in their dialog. A change the site took marks it
    // modified and records no step (history is per page); true then.
    bool siteSettings(QWidget *parent);
    // The one selected shape (4, 10, 11) for "Fill Effects...", or null.
    TXMLWebComponent *fillTarget() const;

private:
    TEditDocument &m_doc;
    TSurfaceController &m_controller;
    TPageView &m_pageView;
    TColor m_colour = kNoColor;
    bool m_picking = false;
    bool m_pickChanged = false;
    // What the picker may change, as it was when it started.
    struct TLookBefore
    {
        QString id, bgcolor, fillstyle;
    };
    QList<TLookBefore> m_before;
    QString m_pageBefore;
    TColor m_colourBefore = kNoColor;
};
