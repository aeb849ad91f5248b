#include "lib/ShiftJis.h"

#include <gtest/gtest.h>

#include <string>

namespace vexa {
namespace {

// A half-width katakana is one byte in CP932 and three in UTF-8: however many, they all come
// through (the converter's output once had room for two bytes each).
TEST(DesktopShiftJis, HalfWidthKatakanaGrowThreefoldBothWays) {
  for (const std::size_t n : {1u, 8u, 9u, 10u, 100u}) {
    const std::string sjis(n, '\xb1');  // ｱ
    std::string utf8;
    for (std::size_t k = 0; k < n; ++k) utf8 += "\xef\xbd\xb1";
    EXPECT_EQ(FromShiftJis(sjis), utf8) << n;
    EXPECT_EQ(ToShiftJis(utf8), sjis) << n;
    EXPECT_EQ(ShiftJisLength(utf8), static_cast<std::int32_t>(n));
  }
}

}  // namespace
}  // namespace vexa
