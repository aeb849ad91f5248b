/*
 * Tests the save-file code and the text writer, working in a temporary folder. Save writes a block
 * followed by its check code. Load reads a file back only when its size and check code hold, and
 * leaves its destination untouched otherwise. The other calls set aside damaged saves, read and
 * place 34-byte replay images, and name what blocks a save or why it will not load. Several tests
 * build a file, folder, link or named pipe in the save's place and check that the save code
 * neither waits on it nor changes it.
 */
#include "lib/BrixSaveLoad.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <vector>

#include "support/Files.h"
#include "support/Pipes.h"
#include "support/TempFolder.h"

namespace vexa {
namespace {

using test::Hex;
using test::ReadFile;
using test::TempFolder;
using test::WriteFile;

// Renders the check code as spaced hex so it can be compared with the fixed expected strings.
std::string CodeHex(const std::string& block) {
  const auto code = TBrixSaveLoad::CheckCode(block.data(), static_cast<std::int32_t>(block.size()));
  return Hex(std::string(code.begin(), code.end()));
}

TEST(CheckCode, MatchesTheWorkedValues) {
  // Pins the check code for three inputs. Even empty input yields the full ten bytes, so the
  // code's length does not depend on the block's length.
  EXPECT_EQ(CodeHex("abc"), "f3 22 51 80 af de 0d 3c 6b 9a");
  EXPECT_EQ(CodeHex(std::string(24, '\0')), "70 51 32 13 f4 d5 b6 97 78 59");
  EXPECT_EQ(CodeHex(""), "00 01 02 03 04 05 06 07 08 09");
}

class SaveFile : public ::testing::Test {
 protected:
  TempFolder folder;
  // A 24-byte block that Load accepts, so it passes both the check-code test and the range test;
  // the later tests build on it as a good save.
  std::string block = std::string("\x01\x00\x00\x00\x46\x00\x00\x00\x07\x00\x00\x00\x6e\x00\x00\x00"
                                  "\x03\x00\x00\x00\x02\x00\x00\x00", 24);
};

TEST_F(SaveFile, SaveWritesTheBlockThenItsCheckCode) {
  ASSERT_EQ(TBrixSaveLoad::Save(block.data(), 24), "【成功】");
  const std::string file = ReadFile("save.dat");
  // 24 block bytes plus a 10-byte check code make 34, the save size that the other tests assume.
  ASSERT_EQ(file.size(), 34u);
  EXPECT_EQ(file.substr(0, 24), block);
  EXPECT_EQ(Hex(file.substr(24)), CodeHex(block));
}

TEST_F(SaveFile, LoadRestoresWhatWasSaved) {
  ASSERT_EQ(TBrixSaveLoad::Save(block.data(), 24), "【成功】");
  char out[24] = {};
  EXPECT_EQ(TBrixSaveLoad::Load(out, 24), "【成功】");
  EXPECT_EQ(std::string(out, 24), block);
}

// The destination is filled with 0x5a first, so any write by a failed Load would show in the
// comparison.
TEST_F(SaveFile, LoadWithoutAFileSaysSoAndLeavesTheDestination) {
  char out[24];
  std::memset(out, 0x5a, sizeof out);
  EXPECT_EQ(TBrixSaveLoad::Load(out, 24), "【エラー】セーブファイルなし：save.dat");
  EXPECT_EQ(std::string(out, 24), std::string(24, '\x5a'));
}

// Flips one bit, the top bit and all bits of each of the 24 block bytes, 72 damaged files in all.
// Each must be refused before anything reaches the destination, which is prefilled with 0x11 to
// show this.
TEST_F(SaveFile, EveryChangedByteOfTheBlockIsRefused) {
  ASSERT_EQ(TBrixSaveLoad::Save(block.data(), 24), "【成功】");
  const std::string good = ReadFile("save.dat");
  for (int i = 0; i < 24; ++i) {
    for (int flip : {0x01, 0x80, 0xff}) {
      std::string bad = good;
      bad[static_cast<std::size_t>(i)] = static_cast<char>(bad[static_cast<std::size_t>(i)] ^ flip);
      WriteFile("save.dat", bad);
      char out[24];
      std::memset(out, 0x11, sizeof out);
      EXPECT_EQ(TBrixSaveLoad::Load(out, 24), "【エラー】不正なデータ") << "byte " << i << " ^ " << flip;
      EXPECT_EQ(std::string(out, 24), std::string(24, '\x11'));
    }
  }
}

// Every length from 0 to 33 is refused and leaves the zeroed destination as it was. A 34-byte save
// followed by extra text still loads, because only the first 34 bytes are read.
TEST_F(SaveFile, ShortFilesFailAndExtraBytesAreIgnored) {
  ASSERT_EQ(TBrixSaveLoad::Save(block.data(), 24), "【成功】");
  const std::string good = ReadFile("save.dat");
  for (std::size_t length = 0; length < 34; ++length) {
    WriteFile("save.dat", good.substr(0, length));
    char out[24] = {};
    EXPECT_EQ(TBrixSaveLoad::Load(out, 24), "【エラー】ロード失敗") << length << " bytes";
    EXPECT_EQ(std::string(out, 24), std::string(24, '\0'));
  }
  WriteFile("save.dat", good + "trailing bytes");
  char out[24] = {};
  EXPECT_EQ(TBrixSaveLoad::Load(out, 24), "【成功】");
  EXPECT_EQ(std::string(out, 24), block);
}

// A file-size limit makes the write itself fail, even for root.
struct FileSizeLimit {
  // Lowers only the soft limit on file size. SIGXFSZ is ignored first, so a write past the limit
  // returns an error instead of killing the test process.
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved);
    previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lower = saved;
    lower.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lower);
  }
  // Restores the saved limit and the earlier signal handler in that order, so later tests write
  // without a cap.
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
  }
  rlimit saved{};
  void (*previous)(int);
};

// Sorted so that comparisons do not depend on the order in which the directory is iterated.
std::vector<std::string> FolderEntries() {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(".")) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(SaveFile, AFailedSaveKeepsThePreviousGoodSaveAndLeavesNoTemporary) {
  ASSERT_EQ(TBrixSaveLoad::Save(block.data(), 24), "【成功】");
  const std::string good = ReadFile("save.dat");
  const std::string other(24, '\x7f');
  {
    // A 10-byte cap cannot hold the 34 bytes of a save, so the write of the second save fails
    // partway.
    FileSizeLimit limit(10);
    EXPECT_EQ(TBrixSaveLoad::Save(other.data(), 24), "【エラー】セーブ失敗");
  }
  // The first save's bytes survive intact. The failed Save therefore never wrote into save.dat
  // itself.
  EXPECT_EQ(ReadFile("save.dat"), good);
  // Only save.dat remains, so whatever the failed Save wrote into was removed again.
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"save.dat"});
  char out[24] = {};
  EXPECT_EQ(TBrixSaveLoad::Load(out, 24), "【成功】");
}

TEST_F(SaveFile, ASaveThatCannotReplaceTheFileFailsAndLeavesNoTemporary) {
  ASSERT_EQ(mkdir("save.dat", 0700), 0);  // a folder in the way of the rename
  EXPECT_EQ(TBrixSaveLoad::Save(block.data(), 24), "【エラー】セーブ失敗");
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"save.dat"});
}

TEST_F(SaveFile, ASaveIsAnOrdinaryFileForItsOwner) {
  // A umask of 022 is set for the Save and then restored. With it in place, the save must come out
  // as 0644.
  const mode_t mask = umask(022);
  ASSERT_EQ(TBrixSaveLoad::Save(block.data(), 24), "【成功】");
  umask(mask);
  struct stat info {};
  ASSERT_EQ(stat("save.dat", &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0644u);
}

TEST_F(SaveFile, APipeNamedSaveDatFailsToLoadWithoutWaiting) {
  ASSERT_EQ(mkfifo("save.dat", 0600), 0);
  char out[24] = {};
  std::string result;
  // Opening a FIFO that has no writer could block. The test requires Load to return and report a
  // load failure instead.
  EXPECT_TRUE(test::ReturnsWithoutWaitingOn("save.dat", [&] { result = TBrixSaveLoad::Load(out, 24); }));
  EXPECT_EQ(result, "【エラー】ロード失敗");
  EXPECT_EQ(std::string(out, 24), std::string(24, '\0'));
}

// Whatever else lies in the folder, under any name a save once used or might use, is
// neither in a save's way nor touched by it.
enum class Stranger { File, Link, Pipe, Folder };

// Runs the SaveFile fixture once for each kind of entry left under the side names.
class SaveBesideStrangers : public SaveFile, public ::testing::WithParamInterface<Stranger> {};

TEST_P(SaveBesideStrangers, NeitherBlocksTheSaveNorIsTouched) {
  WriteFile("elsewhere.txt", "not the game's");
  // Covers side names a save might write through, each holding something the save must leave
  // alone.
  for (const char* name : {"save.dat.new", "save.dat.XXXXXX", "save.dat.tmp"}) {
    switch (GetParam()) {
      case Stranger::File: WriteFile(name, "a player's own"); break;
      case Stranger::Link: ASSERT_EQ(symlink("elsewhere.txt", name), 0); break;
      case Stranger::Pipe: ASSERT_EQ(mkfifo(name, 0600), 0); break;
      case Stranger::Folder: ASSERT_EQ(mkdir(name, 0700), 0); break;
    }
  }
  const auto before = FolderEntries();
  std::string result;
  // save.dat.new is watched in particular, because a pipe there could block a save that opened it.
  EXPECT_TRUE(test::ReturnsWithoutWaitingOn("save.dat.new", [&] { result = TBrixSaveLoad::Save(block.data(), 24); }));
  EXPECT_EQ(result, "【成功】");
  EXPECT_EQ(ReadFile("save.dat").substr(0, 24), block);
  EXPECT_EQ(ReadFile("elsewhere.txt"), "not the game's");
  if (GetParam() == Stranger::File) {
    EXPECT_EQ(ReadFile("save.dat.new"), "a player's own");
  }
  auto after = FolderEntries();
  // save.dat is the only entry the save may add. Once it is removed from the list, everything else
  // must be exactly as before.
  after.erase(std::remove(after.begin(), after.end(), "save.dat"), after.end());
  EXPECT_EQ(after, before);
}

// Gives each instantiated test a readable suffix. The final return is reached only for a value
// outside the four enumerators.
std::string StrangerName(const ::testing::TestParamInfo<Stranger>& info) {
  switch (info.param) {
    case Stranger::File: return "File";
    case Stranger::Link: return "Link";
    case Stranger::Pipe: return "Pipe";
    case Stranger::Folder: return "Folder";
  }
  return "";
}

INSTANTIATE_TEST_SUITE_P(Kinds, SaveBesideStrangers,
                         ::testing::Values(Stranger::File, Stranger::Link, Stranger::Pipe, Stranger::Folder),
                         StrangerName);

// A save that could not be loaded is kept under a name of its own, never over another kept one.
TEST_F(SaveFile, ADamagedSaveIsSetAsideUnderAFreeName) {
  WriteFile("save.dat", "first");
  // Each call moves save.dat to the next free name, starting with .damaged and then .1 and .2, and
  // returns that name.
  EXPECT_EQ(TBrixSaveLoad::SetAsideDamaged(), "save.dat.damaged");
  WriteFile("save.dat", "second");
  EXPECT_EQ(TBrixSaveLoad::SetAsideDamaged(), "save.dat.damaged.1");
  ASSERT_EQ(symlink("elsewhere", "save.dat"), 0);
  EXPECT_EQ(TBrixSaveLoad::SetAsideDamaged(), "save.dat.damaged.2");
  EXPECT_EQ(ReadFile("save.dat.damaged"), "first");
  EXPECT_EQ(ReadFile("save.dat.damaged.1"), "second");
  char target[32] = {};
  // 9 is the length of "elsewhere", so the link itself was moved rather than the file it points
  // to.
  EXPECT_EQ(readlink("save.dat.damaged.2", target, sizeof target - 1), 9);
  // After a set-aside, save.dat no longer exists.
  EXPECT_EQ(access("save.dat", F_OK), -1);
}

TEST_F(SaveFile, OnlyAFileOrLinkIsSetAside) {
  // An empty result means nothing was moved, whether there was no entry at all or a folder was in
  // the way.
  EXPECT_EQ(TBrixSaveLoad::SetAsideDamaged(), "");  // nothing there
  ASSERT_EQ(mkdir("save.dat", 0700), 0);
  EXPECT_EQ(TBrixSaveLoad::SetAsideDamaged(), "");
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"save.dat"});
}

// What a replay brings as its starting save: exactly 34 bytes, or nothing at all.
TEST_F(SaveFile, AnImageIsTheFileOnlyWhenItHoldsExactlyASavesSize) {
  // Only a file of exactly 34 bytes gives an image. A missing file, or one of 0, 33 or 35 bytes,
  // gives an empty one.
  EXPECT_TRUE(TBrixSaveLoad::ReadImage().empty());
  const std::string bytes34(34, '\x05');
  for (const std::size_t length : {0u, 33u, 35u}) {
    WriteFile("save.dat", std::string(length, 'x'));
    EXPECT_TRUE(TBrixSaveLoad::ReadImage().empty()) << length;
  }
  WriteFile("save.dat", bytes34);
  EXPECT_EQ(TBrixSaveLoad::ReadImage(), SaveImage(34, 5));
  ASSERT_EQ(unlink("save.dat"), 0);
  ASSERT_EQ(mkfifo("save.dat", 0600), 0);
  // Starts the image non-empty, so an empty result proves ReadImage replaced it.
  SaveImage image{1};
  EXPECT_TRUE(test::ReturnsWithoutWaitingOn("save.dat", [&] { image = TBrixSaveLoad::ReadImage(); }));
  EXPECT_TRUE(image.empty());
}

TEST_F(SaveFile, PlacingAnImageReplacesAFileOrLinkAndRefusesAnythingElse) {
  std::string kept;
  WriteFile("elsewhere.txt", "not the game's");
  ASSERT_EQ(symlink("elsewhere.txt", "save.dat"), 0);
  // An empty return means success. The link is renamed aside, not written through, so
  // elsewhere.txt keeps its text.
  EXPECT_EQ(TBrixSaveLoad::PlaceImage(SaveImage(34, 7), kept), "");
  EXPECT_EQ(ReadFile("save.dat"), std::string(34, '\x07'));
  EXPECT_EQ(ReadFile("elsewhere.txt"), "not the game's");
  EXPECT_EQ(kept, "save.dat.replaced");
  char target[32] = {};
  // 13 is the length of "elsewhere.txt", the target of the renamed link.
  EXPECT_EQ(readlink("save.dat.replaced", target, sizeof target - 1), 13);  // the link itself, kept
  // An empty image removes save.dat and reports success.
  EXPECT_EQ(TBrixSaveLoad::PlaceImage(SaveImage{}, kept), "");
  EXPECT_NE(access("save.dat", F_OK), 0);
  ASSERT_EQ(mkdir("save.dat", 0700), 0);
  // A folder cannot be replaced, and the error text says why.
  EXPECT_EQ(TBrixSaveLoad::PlaceImage(SaveImage(34, 7), kept), "save.dat is a folder, not a file");
}

// A player's save in a replay's folder is never lost: other bytes are kept, each under a free
// name; the same bytes need no copy.
TEST_F(SaveFile, PlacingAnImageKeepsADifferentSaveAsReplaced) {
  struct Case {
    std::string held;     // what save.dat holds before
    SaveImage image;      // what the replay brings
    std::string keptAs;   // "" = nothing kept
  };
  const std::string player(34, '\x05');
  const std::vector<Case> cases{
      {player, SaveImage{}, "save.dat.replaced"},             // save none
      {player, SaveImage(34, 7), "save.dat.replaced.1"},      // another save
      {"damaged", SaveImage(34, 7), "save.dat.replaced.2"},   // even a damaged one
      {player, SaveImage(34, 5), ""},                         // the same bytes
  };
  for (const Case& c : cases) {
    WriteFile("save.dat", c.held);
    // Set to "stale" so that the empty value expected in the same-bytes case shows PlaceImage
    // cleared it.
    std::string kept = "stale";
    EXPECT_EQ(TBrixSaveLoad::PlaceImage(c.image, kept), "") << c.keptAs;
    EXPECT_EQ(kept, c.keptAs);
    if (!c.keptAs.empty()) {
      EXPECT_EQ(ReadFile(c.keptAs), c.held);
    }
    if (c.image.empty()) {
      EXPECT_NE(access("save.dat", F_OK), 0);
    } else {
      EXPECT_EQ(ReadFile("save.dat"), std::string(c.image.begin(), c.image.end()));
    }
  }
  EXPECT_EQ(FolderEntries(),
            (std::vector<std::string>{"save.dat", "save.dat.replaced", "save.dat.replaced.1", "save.dat.replaced.2"}));
}

// Said at start instead of every save failing without a reason.
TEST_F(SaveFile, WhatStandsInTheSavesPlaceAndWhyASaveDoesNotLoadAreNamed) {
  EXPECT_EQ(TBrixSaveLoad::InTheWay(), "");
  WriteFile("save.dat", "short");
  EXPECT_EQ(TBrixSaveLoad::InTheWay(), "");
  // The size check comes before the check-code test: a 5-byte file is reported by its length.
  EXPECT_EQ(TBrixSaveLoad::WhyNotLoaded(24), "it holds 5 bytes, not 34");
  WriteFile("save.dat", std::string(34, 'x'));
  EXPECT_EQ(TBrixSaveLoad::WhyNotLoaded(24), "its check code does not match its contents");
  // Root ignores file permissions, so the EACCES case can only be checked as an ordinary user.
  if (geteuid() != 0) {  // root reads anything
    ASSERT_EQ(chmod("save.dat", 0), 0);
    EXPECT_EQ(TBrixSaveLoad::WhyNotLoaded(24), std::strerror(EACCES));
  }
  ASSERT_EQ(unlink("save.dat"), 0);
  ASSERT_EQ(symlink("nowhere", "save.dat"), 0);
  // A dangling link reports the error from opening its missing target.
  EXPECT_EQ(TBrixSaveLoad::WhyNotLoaded(24), std::strerror(ENOENT));
  ASSERT_EQ(unlink("save.dat"), 0);
  ASSERT_EQ(mkdir("save.dat", 0700), 0);
  EXPECT_EQ(TBrixSaveLoad::InTheWay(), "a folder");
  ASSERT_EQ(rmdir("save.dat"), 0);
  ASSERT_EQ(mkfifo("save.dat", 0600), 0);
  EXPECT_EQ(TBrixSaveLoad::InTheWay(), "a named pipe");
}

// Only the first 34 bytes count when loading, so only they give the reason a save is refused:
// bytes after them never make a matching save "too long".
TEST_F(SaveFile, TheReasonGivenIsTheOneOfTheFirstThirtyFourBytes) {
  // 24 bytes of 0xff with their correct check code appended pass the code test but fail the range
  // test. This shows the checks run as size, then code, then range.
  std::string wrongValues(24, '\xff');
  const auto code = TBrixSaveLoad::CheckCode(wrongValues.data(), 24);
  wrongValues.append(code.begin(), code.end());
  std::string noise(1 << 20, '\0');
  // Fills one MiB with varied bytes. The first 34 do not match their code, so the length beyond
  // them is never given as the reason.
  for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>(i * 2654435761u >> 13);
  const struct {
    std::string bytes;
    const char* reason;
  } cases[] = {
      {ReadFile(std::string(VEXA_SOURCE_DIR) + "/tests/hostile/noise-35.save.dat"),
       "its check code does not match its contents"},
      {noise, "its check code does not match its contents"},
      {wrongValues + "x", "its values are out of the game's range"},
      {wrongValues, "its values are out of the game's range"},
      {"short", "it holds 5 bytes, not 34"},
      {std::string(33, 'x'), "it holds 33 bytes, not 34"},
  };
  for (const auto& c : cases) {
    WriteFile("save.dat", c.bytes);
    EXPECT_EQ(TBrixSaveLoad::WhyNotLoaded(24), c.reason) << c.bytes.size() << " bytes";
  }
}

TEST_F(SaveFile, BlocksBeyondTheLimitAreRefused) {
  // A 32769-byte block is refused by Save. The 40000-byte file is long enough to hold 32769 block
  // bytes plus 10 code bytes, so Load fails on the size of the block and not on a short file.
  std::string big(32769, 'x');
  EXPECT_EQ(TBrixSaveLoad::Save(big.data(), 32769), "【エラー】セーブ失敗");
  WriteFile("save.dat", std::string(40000, 'x'));
  EXPECT_EQ(TBrixSaveLoad::Load(big.data(), 32769), "【エラー】ロード失敗");
}

// Each case sets whether out.txt exists beforehand, whether to append, and the contents expected
// afterwards.
struct OutTextCase {
  const char* name;
  bool existing;
  bool append;
  const char* expected;
};

class OutText : public ::testing::TestWithParam<OutTextCase> {
 protected:
  TempFolder folder;
};

TEST_P(OutText, ReplacesOrAppends) {
  const OutTextCase& c = GetParam();
  // The "old|" prefix shows in the result only when an append kept it.
  if (c.existing) WriteFile("out.txt", "old|");
  EXPECT_EQ(TBrixFileAccess::OutText("out.txt", "new", c.append), "【成功】");
  EXPECT_EQ(ReadFile("out.txt"), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, OutText,
                         ::testing::Values(OutTextCase{"ReplaceExisting", true, false, "new"},
                                           OutTextCase{"AppendExisting", true, true, "old|new"},
                                           OutTextCase{"AppendCreatesMissing", false, true, "new"},
                                           OutTextCase{"ReplaceCreatesMissing", false, false, "new"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OutTextErrors, AMissingFolderNamesTheFile) {
  TempFolder folder;
  // The error names the path as passed, so the missing folder can be found from the message.
  EXPECT_EQ(TBrixFileAccess::OutText("no/such/dir/r.txt", "x", false),
            "【エラー】【TBrixFileAccess.OutText】no/such/dir/r.txt");
}

TEST(OutTextErrors, APipeWithNoReaderFailsWithoutWaiting) {
  TempFolder folder;
  ASSERT_EQ(mkfifo("r.txt", 0600), 0);
  // Both the replacing and the appending open must fail on a reader-less FIFO instead of waiting
  // for a reader.
  for (bool append : {false, true}) {
    std::string result;
    const auto write = [&] { result = TBrixFileAccess::OutText("r.txt", "x", append); };
    EXPECT_TRUE(test::ReturnsWithoutWaitingOn("r.txt", write)) << "append " << append;
    EXPECT_EQ(result, "【エラー】【TBrixFileAccess.OutText】r.txt");
  }
}

TEST(OutTextErrors, BytesAreWrittenUnchanged) {
  TempFolder folder;
  // A 12-byte string with CR LF and an embedded NUL; it must be written byte for byte, with no
  // newline change and no cut at the NUL.
  const std::string bytes("\x83\x8c\x83\x7c\x81\x5b\x83\x67\r\n\0x", 12);
  EXPECT_EQ(TBrixFileAccess::OutText("r.txt", bytes, false), "【成功】");
  EXPECT_EQ(ReadFile("r.txt"), bytes);
}

}  // namespace
}  // namespace vexa
