/*
 * Sets up, and later gives back, the current folder that a replay or a game runs in, where
 * "save.dat" is kept. EnterFolder creates a folder and makes it current, and reports a failure on
 * `err`; when a list is passed, it also adds an entry there for the player. FileInTheWay finds the
 * regular file that blocks a path from being made. RunFolder::Enter first records the folder that
 * was current. It then enters the given folder, or makes a new temporary folder when the replay
 * brings only a save, or stays where it is, and last puts the replay's save in place. The
 * destructor goes back to the recorded folder and removes any temporary one.
 */
#include "session/RunFolder.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "lib/SystemFiles.h"

namespace vexa {

std::string FileInTheWay(const std::string& folder) {
  // Walks from the folder up through its parents. For "a/b/c" where "a/b" is a file, "a/b/c" is
  // not found, then "a/b" is Regular and is returned.
  for (std::filesystem::path at = PathOf(folder); !at.empty(); at = at.parent_path()) {
    const FileKind kind = KindOf(Utf8Of(at), true);
    if (kind == FileKind::Regular) return Utf8Of(at);
    // Stops at the first folder that exists, since nothing above it can be in the way. Also stops
    // at the root, whose parent_path is itself, so the loop always ends.
    if (kind == FileKind::Folder || at == at.parent_path()) break;
  }
  return "";
}

bool EnterFolder(const std::string& folder, std::ostream& err, std::vector<Told>* told) {
  std::error_code ec;
  std::filesystem::create_directories(PathOf(folder), ec);
  // Changes into the folder only when creating it succeeded, so `ec` carries whichever step failed
  // to the one report below.
  if (!ec) std::filesystem::current_path(PathOf(folder), ec);
  if (ec) {
    err << "vexa: cannot use the folder " << folder << " for the save: " << ec.message() << '\n';
    // The system's reason for a file in the way ("Not a directory", "The system cannot find the
    // path specified") does not say which file; the player is told.
    if (!told) return false;
    // Naming the blocking file is preferred; only when there is none is the system's reason passed
    // on.
    if (const std::string blocker = FileInTheWay(folder); !blocker.empty())
      told->push_back({word::SaveFolderIsFile, {{"file", blocker}}});
    else
      told->push_back({word::SaveFolderUnusable, {{"folder", folder}, {"reason", ec.message()}}});
    return false;
  }
  // Checked after entering, so "." is the folder itself. A folder that cannot be written is
  // reported, yet true is still returned.
  if (::access(".", W_OK) != 0) {
    // The game can still be played; only its saves will fail, and the player should know why.
    const std::string why = std::strerror(errno);
    err << "vexa: the save folder " << folder << " cannot be written (" << why << "): saves will fail\n";
    if (told) told->push_back({word::SaveFolderReadOnly, {{"folder", folder}, {"reason", why}}});
  }
  return true;
}

void TellSaveInTheWay(const std::string& folder, std::ostream& err, std::vector<Told>* told) {
  // An empty answer from InTheWay means nothing blocks "save.dat", and nothing is said.
  const std::string what = TBrixSaveLoad::InTheWay();
  if (what.empty()) return;
  err << "vexa: save.dat in " << folder << " is " << what << ", not a file: saves will fail until it is moved\n";
  if (told) told->push_back({word::SaveInTheWay, {{"file", Utf8Of(PathOf(folder) / "save.dat")}}});
}

// Goes back to the previous folder before removing the temporary one, so the process is not left
// inside a removed folder. Errors go into `ec` and are dropped, because a destructor cannot report
// them.
RunFolder::~RunFolder() {
  std::error_code ec;
  if (!previous_.empty()) std::filesystem::current_path(previous_, ec);
  if (!temporary_.empty()) std::filesystem::remove_all(PathOf(temporary_), ec);
}

bool RunFolder::Enter(const std::string& folder, const std::optional<SaveImage>& save, const std::string& replayFile,
                      std::ostream& err) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // Recorded before any change, so the destructor can restore it even when Enter fails partway
  // through.
  previous_ = fs::current_path(ec);
  if (!folder.empty()) {
    if (!EnterFolder(folder, err)) return false;
    if (!save) TellSaveInTheWay(folder, err);  // else putting the save in place says it
  } else if (save) {
    // An `ec` from the temp-folder lookup skips MakeNewFolder, and its message becomes the reason.
    // Otherwise an empty result from MakeNewFolder means it failed, and SystemReason gives the
    // reason.
    const fs::path temp = fs::temp_directory_path(ec);
    const std::string made = ec ? "" : MakeNewFolder(Utf8Of(temp / "vexa-replay-"));
    if (made.empty()) {
      const std::string why = ec ? ec.message() : SystemReason();
      err << "vexa: cannot make a folder for the replay's save in " << Utf8Of(temp) << ": " << why << '\n';
      return false;
    }
    // Set before entering, so the destructor still removes the new folder if EnterFolder fails.
    temporary_ = made;
    if (!EnterFolder(temporary_, err)) return false;
  } else {
    // With neither a folder nor a save, the run stays in the current folder, whose "save.dat" is
    // checked.
    TellSaveInTheWay(Utf8Of(previous_), err);
  }
  if (!save) return true;
  std::string kept;
  // A non-empty result is the reason placing the save failed. `kept` names where a "save.dat" that
  // was already there was moved to.
  const std::string failed = TBrixSaveLoad::PlaceImage(*save, kept);
  if (!kept.empty()) err << "vexa: the save.dat that was in " << folder << " is kept as " << kept << '\n';
  if (!failed.empty()) {
    err << "vexa: " << replayFile << ": the replay's save cannot be put in place: " << failed << '\n';
    return false;
  }
  return true;
}

}  // namespace vexa
