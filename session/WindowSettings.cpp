#include "session/WindowSettings.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "session/ReplayFile.h"
#include "lib/GamePaths.h"
#include "lib/SystemFiles.h"

namespace vexa {

std::string WindowSettingsPath() {
  const std::string config = UserSettingsFolder();
  return config.empty() ? "" : config + "/window.conf";
}

WindowSettings ReadWindowSettings(const std::string& path, WindowSettings defaults, std::ostream& err) {
  std::error_code ec;
  if (path.empty() || !std::filesystem::is_regular_file(PathOf(path), ec)) return defaults;
  std::ifstream in(PathOf(path));
  // No further than a replay's longest line: one endless line is no settings file, and must
  // not fill the memory. Taken only once the whole file is read.
  WindowSettings read = defaults;
  std::string line;
  for (int c = in.get();; c = in.get()) {
    if (c != '\n' && c != std::char_traits<char>::eof()) {
      if (line.size() == MaxReplayLine) {
        err << "vexa: " << path << ": a line longer than " << MaxReplayLine
            << " bytes; the window settings in it are ignored\n";
        return defaults;
      }
      line += static_cast<char>(c);
      continue;
    }
    const std::size_t eq = line.find('=');
    if (eq != std::string::npos) {
      const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
      const auto number = ReadStepCount(value);
      if (key == "scale" && number && *number >= 1 && *number <= 8) {
        read.scale = static_cast<std::int32_t>(*number);
        read.scaleKept = true;
      }
      if (key == "fullscreen" && number && *number <= 1) read.fullscreen = *number == 1;
      // "lang" was the last game's language, whether chosen or not: it no longer holds the
      // system's language back, so it is passed over.
      if (key == "chosen-lang" && ReadLanguage(value)) read.language = ReadLanguage(value);
    }
    if (c == std::char_traits<char>::eof()) break;
    line.clear();
  }
  return read;
}

bool WriteWindowSettings(const std::string& path, const WindowSettings& settings) {
  if (path.empty()) return false;
  std::error_code ec;
  std::filesystem::create_directories(PathOf(path).parent_path(), ec);
  const std::string temp = path + ".new";
  {
    std::ofstream out(PathOf(temp), std::ios::trunc);
    out << "scale=" << settings.scale << "\nfullscreen=" << (settings.fullscreen ? 1 : 0) << '\n';
    if (settings.language) out << "chosen-lang=" << LanguageName(*settings.language) << '\n';
    out.flush();
    if (!out) return false;
  }
  return MoveOver(temp, path) == 0;
}

}  // namespace vexa
