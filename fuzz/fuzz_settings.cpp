// Any bytes as window.conf: settings the window can have, and one line of warning at most.
#include <cstdlib>
#include <sstream>

#include "FuzzFile.h"
#include "session/WindowSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = WriteInput("window.conf", data, size);
  std::ostringstream err;
  const vexa::WindowSettings read = vexa::ReadWindowSettings(path, vexa::WindowSettings{2, false, {}}, err);
  if (read.scale < 1 || read.scale > 8) std::abort();
  const std::string said = err.str();
  if (!said.empty() && (said.find('\n') != said.size() - 1 || read.scale != 2 || read.fullscreen || read.language))
    std::abort();
  return 0;
}
