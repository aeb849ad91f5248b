// The Windows program entry: wide arguments made UTF-8, then the same command line as on
// Linux: a headless replay, or the window game.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "lib/GamePaths.h"
#include "lib/SystemFiles.h"
#include "platform/captured/CapturedText.h"
#include "platform/windows/CarriedData.h"
#include "platform/windows/ConsoleText.h"
#include "platform/windows/KnownFolder.h"
#include "platform/shared/WindowGameRun.h"
#include "platform/shared/WindowOptions.h"
#include "platform/windows/WideText.h"
#include "record/GameRecord.h"
#include "record/Words.h"
#include "session/CommandLine.h"
#include "session/ReplayRun.h"
#include "platform/windows/WindowGame.h"

namespace {

std::string ProgramPath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(path.size() * 2);
  }
  return vexa::Utf8OfWide(path);
}

// Where standard output and error go. A window program has no console of its own; started
// from one (--help, a replay typed in a command prompt), it writes there. Output already sent
// elsewhere (a pipe, a file) stays so. Double-clicked, it has neither: then what goes wrong is
// said in a box.
struct Outputs {
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
  bool nowhere = false;  // nothing reads standard error

  Outputs() {
    if (err == nullptr && AttachConsole(ATTACH_PARENT_PROCESS)) {
      const HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                         nullptr, OPEN_EXISTING, 0, nullptr);
      if (console != INVALID_HANDLE_VALUE) {
        if (out == nullptr) out = console;
        err = console;
        std::freopen("CONOUT$", "w", stdout);
        std::freopen("CONOUT$", "w", stderr);
      }
    }
    nowhere = err == nullptr || err == INVALID_HANDLE_VALUE;
  }
};

// std::cout and std::cerr through ConsoleText for as long as it lives.
class Streams {
 public:
  explicit Streams(const Outputs& to) : out_(to.out), err_(to.err) {
    oldOut_ = std::cout.rdbuf(&out_);
    oldErr_ = std::cerr.rdbuf(&err_);
  }
  ~Streams() {
    std::cout.flush();
    std::cerr.flush();
    std::cout.rdbuf(oldOut_);
    std::cerr.rdbuf(oldErr_);
  }

 private:
  vexa::ConsoleText out_, err_;
  std::streambuf* oldOut_ = nullptr;
  std::streambuf* oldErr_ = nullptr;
};

std::string FolderOf(const std::string& path) { return path.substr(0, path.find_last_of("\\/")); }

// The game's files: a complete dat/ here or beside the program, with the glyph file beside
// it, as a build or an unpacked archive has them; else the ones carried inside the exe,
// unpacked once into the player's local application data. Returns the program path whose
// folder then holds them ("beside the program" to the data search); "" when they could not be
// unpacked, with what the player should read in `told`.
std::string WithGameFiles(const std::string& program, std::ostream& err, vexa::Told& told) {
  const std::vector<std::string> required(vexa::GameDataFiles.begin(), vexa::GameDataFiles.end());
  std::string found;
  std::vector<std::string> tried;
  if (vexa::KindOf(FolderOf(program) + "\\glyphs.bin", true) == vexa::FileKind::Regular &&
      vexa::FindDataFolder(program, required, found, tried))
    return program;
  const std::string home = vexa::GameFolderIn(FOLDERID_LocalAppData);
  if (home.empty()) return program;
  const std::string unpacked = home + "\\" VEXA_VERSION;
  if (!vexa::UnpackCarriedData(unpacked, err, told)) return "";
  return unpacked + "\\vexa.exe";
}

}  // namespace

int wmain(int argc, wchar_t** wargv) {
  const Outputs outputs;
  // The same bytes as on Linux, LF included, from the C library's own writes too.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  const Streams streams(outputs);
  std::vector<std::string> args;
  for (int i = 0; i < argc; ++i) args.push_back(vexa::Utf8OfWide(wargv[i]));
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  vexa::Options options;
  std::ostringstream said;
  const int status = vexa::ParseCommandLine(argc, argv.data(), options, std::cout, said);
  std::cerr << said.str();
  if (status == 2 && outputs.nowhere) {
    std::string reason = said.str();
    if (reason.rfind("vexa: ", 0) == 0) reason.erase(0, 6);
    if (const auto end = reason.find(" (see vexa --help)"); end != std::string::npos) reason.erase(end);
    while (!reason.empty() && reason.back() == '\n') reason.pop_back();
    vexa::ShowStartErrorBox(vexa::Word(vexa::PlayerLanguage(options), vexa::word::WrongCommandLine, {{"reason", reason}}));
  }
  if (status >= 0) return status;
  const bool replaying = !options.replay.replayFile.empty();
  vexa::Told told;
  const std::string program = WithGameFiles(ProgramPath(), std::cerr, told);
  if (program.empty()) {
    if (!replaying || outputs.nowhere) vexa::ShowStartErrorBox(vexa::Word(vexa::PlayerLanguage(options), told));
    return 1;
  }
  vexa::SetGlyphFile(FolderOf(program) + "\\glyphs.bin");
  if (replaying) {
    if (!vexa::PrepareFolders(options, program.c_str(), std::cerr)) return 1;
    return vexa::RunReplay(options.replay, std::cerr);
  }
  if (!vexa::PrepareWindowGame(options, program.c_str(), std::cerr)) return 1;
  return vexa::RunWindowGame(options, std::cerr);
}
