/*
 * Unpacks each gzip member carried inside the program into `folder`, skipping a file whose length
 * and CRC-32 already match the member's trailer. UnpackCarriedData first makes the dat subfolder.
 * For each carried file it then checks the copy in place, gunzips the member, and writes it
 * through WriteWhole, which fills a new file beside the target and moves it over. The first
 * failure ends the loop with one line on `err` and the player's message in `told`.
 */
#include "platform/windows/CarriedData.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "lib/Crc32.h"
#include "lib/Inflate.h"
#include "lib/SystemFiles.h"
#include "session/RunFolder.h"

namespace vexa {

namespace {

// Whether the file at `path` has the length and CRC-32 the carried member's trailer gives: the
// check each start makes, without unpacking what is already in place.
bool AlreadyUnpacked(const std::string& path, const GzipSums& sums) {
  const int fd = OpenFile(path, OpenFor::Reading);
  if (fd < 0) return false;
  bool same = RegularFileSize(fd) == std::int64_t{sums.size};
  // The buffer is sized only when the lengths match, so a file of another length is never read.
  std::vector<unsigned char> held(same ? sums.size : 0);
  std::size_t got = 0;
  while (same && got < held.size()) {
    const long n = ReadSome(fd, held.data() + got, held.size() - got);
    // A read error or an early end stops here; the later `got == held.size()` test then reports a
    // mismatch.
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  CloseFile(fd);
  return same && got == held.size() && Crc32(0, held.data(), held.size()) == sums.crc;
}

bool WriteWhole(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  // The new file sits in the target's own folder, so the target is replaced only by complete
  // contents.
  const std::string temp = MakeNewFile(path + ".");
  if (temp.empty()) return false;
  const int fd = OpenFile(temp, OpenFor::Writing);
  bool ok = fd >= 0 && WriteAll(fd, bytes.data(), bytes.size());
  // The file is closed even after a failed write, and a failed close also counts as failure.
  ok = fd >= 0 && CloseFile(fd) && ok;
  if (ok && MoveOver(temp, path) == 0) return true;
  // Any failure removes the new file and leaves the old target as it was.
  RemoveFile(temp);
  return false;
}

}  // namespace

bool UnpackCarriedData(const std::string& folder, std::ostream& err, Told& told) {
  std::error_code ec;
  const std::string datFolder = folder + "\\dat";
  std::filesystem::create_directories(PathOf(datFolder), ec);
  if (ec) {
    // When a plain file stands where a folder should be, that file is named to the player.
    if (const std::string blocker = FileInTheWay(datFolder); !blocker.empty()) {
      err << "vexa: cannot unpack the game's files into " << folder << ": " << blocker << " is a file\n";
      told = {word::UnpackBlocked, {{"file", blocker}}};
    } else {
      err << "vexa: cannot unpack the game's files into " << folder << ": " << ec.message() << '\n';
      told = {word::UnpackFailed, {{"folder", folder}, {"reason", ec.message()}}};
    }
    return false;
  }
  for (std::size_t i = 0; i < kCarriedFileCount; ++i) {
    const CarriedFile& file = kCarriedFiles[i];
    const std::span<const std::uint8_t> member{file.begin, file.end};
    const std::string path = folder + "\\" + file.name;
    const auto sums = GzipSumsOf(member);
    // A member without readable sums is always unpacked, so a damaged one is reported by Gunzip
    // below.
    if (sums && AlreadyUnpacked(path, *sums)) continue;
    const auto bytes = Gunzip(member);
    if (!bytes) {
      err << "vexa: the game's files inside this program are damaged (" << file.name << "): download it again\n";
      told = {word::UnpackDamaged, {{"file", file.name}}};
      return false;
    }
    if (!WriteWhole(path, *bytes)) {
      // The system's reason is read at once, before any other call can replace it.
      const std::string why = SystemReason();
      err << "vexa: cannot unpack the game's files into " << folder << ": " << why << '\n';
      told = {word::UnpackFailed, {{"folder", folder}, {"reason", why}}};
      return false;
    }
  }
  return true;
}

}  // namespace vexa
