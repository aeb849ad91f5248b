// Any bytes as a command line, one argument a line: a status and, when it goes on, values
// the game can use. The seeds are command lines with numbers, which the mutations bend.
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "session/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args{"vexa"};
  std::string arg;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == '\n') {
      args.push_back(arg);
      arg.clear();
    } else {
      arg += static_cast<char>(data[i]);
    }
  }
  if (!arg.empty()) args.push_back(arg);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  vexa::Options options;
  std::ostringstream out, err;
  const int status = vexa::ParseCommandLine(static_cast<int>(args.size()), argv.data(), options, out, err);
  if (status != -1 && status != 0 && status != 2) std::abort();
  if (status == 2 && err.str().empty()) std::abort();
  if (status == -1) {
    if (options.scale < 0 || options.scale > 8) std::abort();
    if (options.replay.steps && *options.replay.steps < 0) std::abort();
  }
  return 0;
}
