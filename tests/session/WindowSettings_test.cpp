#include "session/WindowSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <sstream>

#include "support/Files.h"
#include "support/TempFolder.h"

namespace vexa {
namespace {

TEST(WindowSettings, WhatIsWrittenIsReadBack) {
  test::TempFolder folder;
  const std::string path = (folder.Path() / "deep/vexa/window.conf").string();
  ASSERT_TRUE(WriteWindowSettings(path, WindowSettings{3, true, Language::English}));
  const WindowSettings read = ReadWindowSettings(path, WindowSettings{}, std::cerr);
  EXPECT_EQ(read.scale, 3);
  EXPECT_TRUE(read.fullscreen);
  EXPECT_EQ(read.language, Language::English);
  ASSERT_TRUE(WriteWindowSettings(path, WindowSettings{1, false, Language::Japanese}));
  EXPECT_EQ(ReadWindowSettings(path, WindowSettings{}, std::cerr).language, Language::Japanese);
}

// A hand-edited or damaged file never gives the window a scale it cannot have.
TEST(WindowSettings, WhatCannotBeUsedLeavesTheDefaults) {
  test::TempFolder folder;
  const struct {
    const char* text;
    std::int32_t scale;
    bool fullscreen;
    std::optional<Language> language;
  } cases[] = {
      {"", 2, false, {}},
      {"scale=9\nfullscreen=2\n", 2, false, {}},
      {"scale=0\nfullscreen=-1\n", 2, false, {}},
      {"scale=+3\nfullscreen=yes\n", 2, false, {}},
      {"scale 4\n", 2, false, {}},
      {"colour=red\nscale=5\n", 5, false, {}},
      {"fullscreen=1\n", 2, true, {}},
      {"chosen-lang=en\n", 2, false, Language::English},
      {"chosen-lang=ja\n", 2, false, Language::Japanese},
      {"chosen-lang=fr\nchosen-lang=EN\nchosen-lang=\n", 2, false, {}},
      // What older versions wrote after every game, chosen or not: the system's language is
      // followed instead.
      {"lang=en\n", 2, false, {}},
  };
  for (const auto& c : cases) {
    test::WriteFile("window.conf", c.text);
    const WindowSettings read = ReadWindowSettings("window.conf", WindowSettings{2, false, {}}, std::cerr);
    EXPECT_EQ(read.scale, c.scale) << c.text;
    EXPECT_EQ(read.fullscreen, c.fullscreen) << c.text;
    EXPECT_EQ(read.language, c.language) << c.text;
  }
  EXPECT_EQ(ReadWindowSettings("missing.conf", WindowSettings{4, true, {}}, std::cerr).scale, 4);
}

// One endless line once took the game to hundreds of megabytes: the file is read no further
// than a replay's longest line, and such a file is ignored whole, with one line saying so.
TEST(WindowSettings, ALineLongerThanAReplaysIgnoresTheFileWhole) {
  test::TempFolder folder;
  const std::string fits = "#" + std::string(4095, 'x');
  const struct {
    std::string text;
    std::int32_t scale;
    bool warned;
  } cases[] = {
      {"scale=3\n" + fits + "\n", 3, false},
      {"scale=3\n" + fits, 3, false},
      {"scale=3\n" + fits + "x\nfullscreen=1\n", 2, true},
      {"scale=3\n" + std::string(3 << 20, '7'), 2, true},
      {"scale=" + std::string(5000, '0') + "3\n", 2, true},
  };
  for (const auto& c : cases) {
    test::WriteFile("window.conf", c.text);
    std::ostringstream err;
    const WindowSettings read = ReadWindowSettings("window.conf", WindowSettings{2, false, {}}, err);
    EXPECT_EQ(read.scale, c.scale) << c.text.size();
    EXPECT_FALSE(read.fullscreen) << c.text.size();
    if (c.warned) {
      EXPECT_EQ(err.str(), "vexa: window.conf: a line longer than 4096 bytes; the window settings in it are ignored\n");
    } else {
      EXPECT_EQ(err.str(), "");
    }
  }
}

TEST(WindowSettings, LiveInTheConfigFolder) {
  const char* saved = std::getenv("XDG_CONFIG_HOME");
  const std::string before = saved ? saved : "";
  setenv("XDG_CONFIG_HOME", "/tmp/cfg", 1);
  EXPECT_EQ(WindowSettingsPath(), "/tmp/cfg/vexa/window.conf");
  setenv("XDG_CONFIG_HOME", "relative", 1);  // not absolute: ignored, as the base directory rules say
  const char* home = std::getenv("HOME");
  if (home) {
    EXPECT_EQ(WindowSettingsPath(), std::string(home) + "/.config/vexa/window.conf");
  }
  if (saved) setenv("XDG_CONFIG_HOME", before.c_str(), 1);
  else unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace vexa
