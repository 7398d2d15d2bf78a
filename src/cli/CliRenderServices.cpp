// Installs the picture renderers, so that export and preview draw shapes, navigation bars and
// art text of pages not yet shown. Only a pointer is set here; drawing starts after main()
// has made the QGuiApplication.
#include "gwRenderServices.h"

namespace {
const bool g_renderServicesInstalled = (InstallRenderServices(), true);
} // namespace
