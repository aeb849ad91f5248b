#pragma once
// The loaders read files by name, so each input goes through a file in a folder of the run's
// own, removed when the run ends (scripts/fuzz-smoke also points TMPDIR at a folder it
// removes, for a run that dies).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

inline const std::string& FuzzFolder() {
  // Never destroyed: the removal at exit still needs it.
  static const std::string* folder = [] {
    const auto dir = std::filesystem::temp_directory_path() / ("vexa-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(FuzzFolder(), ec);
    });
    return new std::string(dir.string());
  }();
  return *folder;
}

inline std::string WriteInput(const char* name, const std::uint8_t* data, std::size_t size) {
  const std::string path = FuzzFolder() + "/" + name;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
  return path;
}
