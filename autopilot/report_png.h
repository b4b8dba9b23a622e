// PNG copies of the report's SVG charts, drawn by ImageMagick's `convert` (scripts/setup
// installs it), so a chart can be looked at where no browser is. The program is found on the
// PATH and started without a shell; the file names are passed as arguments, never as text to
// interpret. The PNG carries no time stamps, so the same chart gives the same bytes.
// Depends on POSIX (posix_spawnp, waitpid).
#pragma once

#include <filesystem>
#include <string>

namespace tw {

enum class PngResult { Drawn, NoConverter, Failed };

// Draws `svg` into `png`. NoConverter when `convert` cannot be started (not installed), Failed
// when it ran and failed; both with `error`.
PngResult svgToPng(const std::filesystem::path& svg, const std::filesystem::path& png, std::string& error);

}  // namespace tw
