#pragma once

#include <cstdint>

// The editor settings of Config.Dat (sections Editor and General) the editing window works
// with; read at start-up and written back at exit by the program.
struct TEditorSettings
{
    bool showGrid = false;
    bool snapToGrid = false;
    int gridSize = 20;
    std::uint32_t gridColor = 12632256; // silver, 0x00bbggrr
    bool showGuide = false;
    int guideWidth = 800;
    int guideHeight = 600;
    int minWidth = 10;
    int minHeight = 10;
    // The "Site Contents" panel (section Editor).
    bool showContent = true;
    bool panelFloat = false;
    int panelLeft = -1;
    int panelTop = -1;
};
