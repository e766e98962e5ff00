#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Writes bottom-up RGBA rows (as glReadPixels returns them) as a top-down PNG.
bool WritePng(const std::string& path, const std::vector<uint8_t>& rgbaBottomUp, int width, int height);
