// Screenshots: pixels to a PNG file, and the name an F12 screenshot gets in the working folder.
// Depends on stb_image_write (inside the .cpp).
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <vector>

namespace tw {

// RGBA, 8 bits each, rows from the top. False when the file cannot be written.
bool writePng(const std::filesystem::path& file, int width, int height,
              const std::vector<std::uint8_t>& rgba);

// Reverses the row order in place: GL reads the bottom row first.
void flipRows(std::vector<std::uint8_t>& rgba, int width, int height);

// "screenshot-YYYYMMDD-HHMMSS.png" (local time) in `folder`, with "-2", "-3"... when taken.
std::filesystem::path screenshotPath(const std::filesystem::path& folder, std::time_t when);

}  // namespace tw
