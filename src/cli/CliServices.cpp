// Installs the picture renderers and the rich text component, so that export and preview draw
// shapes, navigation bars, art text and text shown as a picture of pages not yet shown. Only
// pointers are set here; drawing starts after main() has made the QGuiApplication.
#include "cwRichServices.h"
#include "gwRenderServices.h"

namespace {
const bool g_servicesInstalled = (InstallRenderServices(), InstallRichTextServices(), true);
} // namespace
