#pragma once
// Loads the desktop layer (SDL window, GL renderer, sound) on first use. It is a module beside
// the executable, so runs without a window never load SDL, GL or the sound libraries.
#include <string>

class DesktopShell;

// The layer, loaded once and kept for the rest of the run; nullptr (with `error` set to one
// line) when the module is missing or broken.
DesktopShell* LoadDesktopShell(std::string& error);
