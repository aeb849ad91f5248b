#pragma once
// The window as the player left it (scale, full screen, the language they chose), kept for the
// next start in $XDG_CONFIG_HOME/vexa/window.conf as "key=value" lines.
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "lib/Language.h"

namespace vexa {

struct WindowSettings {
  std::int32_t scale = 1;  // 1..8
  bool fullscreen = false;
  std::optional<Language> language;  // the language the player chose in a window; none: the system's
  bool scaleKept = false;  // the scale was read from a file, not the default
};

std::string WindowSettingsPath();  // "" when there is no home to keep it in

// What a file holds, over `defaults`; lines it does not know, or values out of range, are skipped.
// A file with a line longer than a replay's is no settings file: `defaults` whole, and one line
// on `err`.
WindowSettings ReadWindowSettings(const std::string& path, WindowSettings defaults, std::ostream& err);
// Writes beside the old file and renames it over, creating the folder; false when it could not.
bool WriteWindowSettings(const std::string& path, const WindowSettings& settings);

}  // namespace vexa
