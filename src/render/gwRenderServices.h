#pragma once

// Installs the render library's picture services (picture sizes, shape, navigation bar and
// art text pictures, the grid tile) for the model and the writers. Programs and tests call it
// once at start-up, after the QGuiApplication exists.
void InstallRenderServices();

// How many threads draw the pictures of one page (0: as many as the processor runs at once;
// 1: every picture on the calling thread). The pictures are the same either way.
void SetDrawingThreads(int count);
