#pragma once

#include <QString>

// What the editor program settles before its first window.

// The web engine (Chromium) refuses to start as root with its sandbox on, and then ends the
// whole program. Run as root (containers, fresh machines), the program starts the engine with
// the sandbox off. Returns the note to print on stderr, empty when nothing was changed; for
// tests, euid stands for the process's effective user.
QString PrepareWebEngineSandbox(unsigned euid);
