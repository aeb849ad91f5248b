#pragma once
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "lib/Language.h"
#include "record/Words.h"
#include "session/ReplayRun.h"

namespace vexa {

struct Options {
  bool mute = false;
  std::int32_t scale = 1;  // 0 = pick the largest that fits the display
  bool fullscreen = false;
  bool scaleGiven = false;  // on the command line, which wins over the remembered window
  bool fullscreenGiven = false;
  std::optional<Language> language;  // --lang: wins over the remembered one and the locale
  std::string recordFile;
  std::string dir;
  ReplayOptions replay;
  // For the player, beside the lines on standard error: what stopped the game before its
  // window, or what to know once it is open (a save folder that will refuse saves).
  std::vector<Told> told;
};

// Returns -1 to go on, or the exit status (0 after --help/--version, 2 on a bad command line).
int ParseCommandLine(int argc, char** argv, Options& options, std::ostream& out, std::ostream& err);

// Makes the given paths absolute against the starting folder, finds dat/ and, for the
// window game, enters the folder for "save.dat" and the report; false after one line on `err`.
// What a player should read about the save's folder (why it cannot be used, or why saves will
// fail) is added to options.told.
bool PrepareFolders(Options& options, const char* argv0, std::ostream& err);

}  // namespace vexa
