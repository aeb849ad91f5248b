#include "lib/ShiftJis.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "lib/Utf8Sequence.h"
#include "support/Files.h"

namespace vexa {
namespace {

// Each edition's converter reads UTF-8 through this: what it lets through, the captured table
// turns into CP932, so a longer form of a character must not pass for the character.
TEST(StrictUtf8, TakesWellFormedCharactersOnlyAndEachInItsShortestForm) {
  const struct {
    const char* bytes;
    std::optional<char32_t> cp;  // none: refused
  } cases[] = {
      {"~", U'~'},
      {"\xc2\x80", 0x80},
      {"\xdf\xbf", 0x7ff},
      {"\xe0\xa0\x80", 0x800},
      {"\xe3\x81\x82", U'あ'},
      {"\xed\x9f\xbf", 0xd7ff},
      {"\xee\x80\x80", 0xe000},
      {"\xf0\x90\x80\x80", 0x10000},
      {"\xf4\x8f\xbf\xbf", 0x10ffff},
      {"\xc0\xbe", std::nullopt},              // overlong '>'
      {"\xc1\xbf", std::nullopt},
      {"\xe0\x81\xbe", std::nullopt},          // overlong '~'
      {"\xe0\x9f\xbf", std::nullopt},
      {"\xf0\x83\x81\x82", std::nullopt},      // overlong あ
      {"\xf0\x8f\xbf\xbf", std::nullopt},
      {"\xed\xa0\x80", std::nullopt},          // a surrogate
      {"\xed\xbf\xbf", std::nullopt},
      {"\xf4\x90\x80\x80", std::nullopt},      // beyond U+10FFFF
      {"\xf5\x80\x80\x80", std::nullopt},
      {"\x80", std::nullopt},                  // a continuation byte alone
      {"\xe3\x81", std::nullopt},              // cut short
      {"\xe3\x41\x82", std::nullopt},
  };
  for (const auto& c : cases) {
    const std::string s = c.bytes;
    std::size_t i = 0;
    char32_t cp = 0;
    const bool taken = NextStrictSequence(s, i, cp);
    EXPECT_EQ(taken, c.cp.has_value()) << test::Hex(s);
    if (taken && c.cp) {
      EXPECT_EQ(cp, *c.cp) << test::Hex(s);
      EXPECT_EQ(i, s.size()) << test::Hex(s);
    } else {
      EXPECT_EQ(i, 0u) << test::Hex(s);
    }
  }
}

// Malformed UTF-8 has no CP932 form on any edition: the desktop's iconv refuses it, and the
// captured table must not turn a longer form into the character.
TEST(ShiftJis, MalformedTextIsRefusedWhole) {
  // "~" and "。" (a character the game writes, so in every edition's table) at length 3 and 4.
  for (const std::string bad : {"\xe0\x81\xbe", "\xf0\x80\x81\xbe", "\xf0\x83\x80\x82", "\xf0\x83\x81\x82",
                                "\xc1\xbf", "\xed\xa0\x80", "a\xf4\x90\x80\x80"})
    EXPECT_EQ(ToShiftJis(bad), std::nullopt) << test::Hex(bad);
  EXPECT_EQ(ToShiftJis("~"), "~");
  EXPECT_EQ(ToShiftJis("。"), "\x81\x42");
}

}  // namespace
}  // namespace vexa
