// Any bytes as a replay: parsed or refused with a line number, and what parses formats back.
// Then run as `vexa --replay` runs it, for a few steps at most: the parsed values reach the
// game (steps, seed, save, language, pointer positions), and a run may end with status 0 or
// with 2 for what the parser refused, never with 1 (an internal error) or a sanitizer report.
#include <cstdlib>
#include <sstream>

#include "FuzzFile.h"
#include "lib/BrixTimer.h"
#include "lib/GamePaths.h"
#include "session/ReplayFile.h"
#include "session/ReplayRun.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool entered = [] {
    vexa::SetDataFolder(VEXA_ROOT);
    std::filesystem::create_directories(FuzzFolder() + "/run");
    return true;
  }();
  (void)entered;
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  bool parsed = false;
  try {
    const vexa::Replay replay = vexa::ParseReplay(in);
    parsed = true;
    for (const auto& e : replay.events) {
      std::istringstream again("vexa-replay 1\n" + vexa::FormatReplayEvent(e) + "\n");
      if (vexa::ParseReplay(again).events.size() != 1) std::abort();
    }
  } catch (const vexa::ReplayError& e) {
    if (e.line < 1) std::abort();
  }
  vexa::ReplayOptions options;
  options.replayFile = WriteInput("input.replay", data, size);
  options.folder = FuzzFolder() + "/run";
  options.mostSteps = 40;
  std::ostringstream err;
  const int status = vexa::RunReplay(options, err);
  vexa::TBrixTimer::Clear();
  if (status == 1 || (status == 2 && parsed && err.str().find("input.replay:") == std::string::npos) ||
      (status == 0 && !parsed)) {
    std::fputs(err.str().c_str(), stderr);
    std::abort();
  }
  return 0;
}
