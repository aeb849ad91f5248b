#include "platform/windows/ConsoleText.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace vexa {
namespace {

TEST(ConsoleText, AWriteEndsOnAWholeCharacter) {
  const std::string ka = "\xE3\x82\xAB";  // カ, three bytes
  struct {
    std::string text;
    std::size_t whole;
  } cases[] = {
      {"", 0},
      {"abc\n", 4},
      {"a" + ka, 4},
      {"a" + ka.substr(0, 1), 1},  // a lead byte alone waits for the rest
      {"a" + ka.substr(0, 2), 1},
      {"\xC3\xA9", 2},              // é
      {"\xC3", 0},
      {"\xF0\x9F\x8E\xAE", 4},      // four bytes
      {"\xF0\x9F\x8E", 0},
      {"x\x80\x80\x80\x80", 5},     // stray continuation bytes are sent, never held for ever
  };
  for (const auto& c : cases) EXPECT_EQ(WholeCharacters(c.text.data(), c.text.size()), c.whole) << c.text.size();
}

// A file gets the UTF-8 bytes and LF line ends as written, Japanese included, however the
// text was split between writes.
TEST(ConsoleText, AFileGetsTheBytesAsWritten) {
  wchar_t folder[MAX_PATH], name[MAX_PATH];
  GetTempPathW(MAX_PATH, folder);
  ASSERT_NE(GetTempFileNameW(folder, L"vx", 0, name), 0u);
  const HANDLE file = CreateFileW(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  const std::string expected = "vexa: レポート.txt\nsecond line\n";
  {
    ConsoleText text(file);
    EXPECT_FALSE(text.IsConsole());
    std::ostream out(&text);
    out << expected.substr(0, 8) << std::flush << expected.substr(8, 3) << std::flush << expected.substr(11);
  }
  CloseHandle(file);
  const HANDLE back = CreateFileW(name, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  std::string read(256, '\0');
  DWORD got = 0;
  ReadFile(back, read.data(), static_cast<DWORD>(read.size()), &got, nullptr);
  CloseHandle(back);
  DeleteFileW(name);
  read.resize(got);
  EXPECT_EQ(read, expected);
}

}  // namespace
}  // namespace vexa
