/*
 * Tests the save-folder helpers on real folders under the system temp directory. FileInTheWay
 * finds a file blocking a folder path, EnterFolder makes and enters the folder or fails, and
 * TellSaveInTheWay reports a save.dat that cannot be used. A failure is reported twice: as a line
 * on the error stream and as a Told entry, whose key and values later fill the player's sentence.
 * Each test gets a folder named after the run's random seed and the test's name. The working
 * directory is restored afterwards.
 */
#include "session/RunFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "lib/SystemFiles.h"

namespace vexa {
namespace {

namespace fs = std::filesystem;

// A folder of its own for each test; the current folder is given back afterwards.
class SaveFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    before_ = fs::current_path();
    root_ = fs::temp_directory_path() / ("vexa-runfolder-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override {
    // Restores the working directory before removing root_, since a test may have entered a folder
    // inside it.
    fs::current_path(before_);
    fs::remove_all(root_);
  }
  // Gives the full path of a name inside root_, in the platform's separators, as UTF-8.
  std::string At(const std::string& name) const { return Utf8Of((root_ / PathOf(name)).make_preferred()); }
  void File(const std::string& name) const { std::ofstream(root_ / PathOf(name)) << "x"; }

  fs::path before_, root_;
  std::ostringstream err_;
  std::vector<Told> told_;
};

TEST_F(SaveFolder, AFileWhereAFolderShouldBeIsNamedToThePlayer) {
  File("vexa");
  struct {
    std::string folder;  // the save folder asked for
    std::string blocker;
  } cases[] = {{"vexa", "vexa"}, {"vexa/deeper/still", "vexa"}};
  for (const auto& c : cases) {
    told_.clear();
    // For "vexa/deeper/still" the blocker is the file "vexa", the part of the path that already
    // exists as a file.
    EXPECT_EQ(FileInTheWay(At(c.folder)), At(c.blocker)) << c.folder;
    EXPECT_FALSE(EnterFolder(At(c.folder), err_, &told_)) << c.folder;
    ASSERT_EQ(told_.size(), 1u) << c.folder;
    EXPECT_EQ(told_[0].key, word::SaveFolderIsFile);
    EXPECT_NE(Word(Language::English, told_[0]).find(At(c.blocker) + " is a file"), std::string::npos);
  }
  // err_ is never cleared between cases, so this checks only that its text begins with the first
  // failure's line.
  EXPECT_EQ(err_.str().rfind("vexa: cannot use the folder " + At("vexa") + " for the save: ", 0), 0u) << err_.str();
}

TEST_F(SaveFolder, AFolderThatCanBeMadeHasNothingInTheWay) {
  EXPECT_EQ(FileInTheWay(At("new/folder")), "");
  EXPECT_TRUE(EnterFolder(At("new/folder"), err_, &told_));
  EXPECT_EQ(Utf8Of(fs::current_path()), Utf8Of(fs::canonical(root_ / "new" / "folder")));
  TellSaveInTheWay(At("new/folder"), err_, &told_);
  EXPECT_TRUE(told_.empty());
  EXPECT_EQ(err_.str(), "");
}

TEST_F(SaveFolder, AFolderNamedSaveDatIsToldWithItsWholePath) {
  // save.dat is made as a folder, not a file, so TellSaveInTheWay has to report it with its whole
  // path.
  fs::create_directories(root_ / "saves" / "save.dat");
  ASSERT_TRUE(EnterFolder(At("saves"), err_, &told_));
  TellSaveInTheWay(At("saves"), err_, &told_);
  ASSERT_EQ(told_.size(), 1u);
  EXPECT_EQ(told_[0].key, word::SaveInTheWay);
  EXPECT_EQ(told_[0].values, (std::vector<std::pair<std::string, std::string>>{{"file", At("saves/save.dat")}}));
}

}  // namespace
}  // namespace vexa
