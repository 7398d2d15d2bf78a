#pragma once

#include <QString>

// The shell page the surface loads once (no DOCTYPE: quirks mode, like the markup of the
// editing view expects) and the view script that runs in an isolated world of that page.
QString SurfaceShellHtml();
QString SurfaceViewScript();
