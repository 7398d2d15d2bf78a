#pragma once

#include <QString>

class TXMLWebComponent;

// The element kinds whose standards markup differs in structure from the classic one: the
// pictures that swap on mouse-over (rollover image, navigation bar) swap by class through the
// page's swap script, sounds are audio elements, Flash is an object of its type and media play
// in the browser's own audio or video element where the file is one it plays. The block of every
// other kind is the classic one, rewritten by the modernizer. Same contract as the classic
// element writers (cwMarkupKinds.h): the block without the element's code before and after.
QString StandardsBlock(const TXMLWebComponent &element, bool exportMode);

// Whether the block of this element uses the page's swap script.
bool UsesSwapScript(const TXMLWebComponent &element);
