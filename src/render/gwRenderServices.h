#pragma once

// Installs the render library's picture services (picture sizes, shape, navigation bar and
// art text pictures, the grid tile) for the model and the writers. Programs and tests call it
// once at start-up, after the QGuiApplication exists.
void InstallRenderServices();
