#pragma once

class TXMLWebComponent;

// Editing HTML of a text, marquee or table cached by earlier versions names the base text
// colour on its outer FONT, which hides the page's text colour in the editing view; takes
// that colour out. Only the opening tag is looked at. True when the cache changed.
bool DropCachedBaseColour(TXMLWebComponent &element);
