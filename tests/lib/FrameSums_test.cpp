// A trace's frame sums kept up from the damage each frame reports: whichever edition sums,
// step after step the sum is the whole frame's.
#include <gtest/gtest.h>

#include <vector>

#include "lib/BlockSums.h"
#include "lib/FrameChecksum.h"

namespace vexa {
namespace {

void Paint(TBrixBitmap& frame, const PixelRect& r, ColorTriple c) {
  for (std::int32_t y = r.top; y < r.bottom; ++y)
    for (std::int32_t x = r.left; x < r.right; ++x) frame.rows[y][x] = c;
}

TEST(FrameCrcAfter, IsTheWholeFramesSumFrameAfterFrame) {
  TBrixBitmap frame;
  frame.SetSize(600, 450);
  Paint(frame, {0, 0, 600, 450}, Rgb(20, 40, 60));
  BlockSums kept;
  EXPECT_EQ(FrameCrcAfter(kept, frame, FrameDamage{}), FrameCrc(frame)) << "first frame";

  struct Step {
    const char* what;
    std::vector<PixelRect> painted;
    FrameDamage damage;
  };
  const Step steps[] = {
      {"a fighter's box", {{100, 200, 180, 330}}, {true, {{100, 200, 180, 330}}}},
      {"inside a larger box", {{301, 10, 302, 11}}, {true, {{250, 0, 400, 60}}}},
      {"a box that runs off the frame", {{560, 420, 600, 450}}, {true, {{560, 420, 700, 500}}}},
      {"first and last pixel, an empty box beside", {{0, 0, 1, 1}, {599, 449, 600, 450}},
       {true, {{0, 0, 1, 1}, {599, 449, 600, 450}, {5, 5, 5, 9}}}},
      {"nothing said of it", {{10, 10, 590, 440}}, {false, {}}},
      {"nothing changed", {}, {true, {}}},
  };
  std::uint8_t shade = 90;
  for (const Step& s : steps) {
    shade = static_cast<std::uint8_t>(shade + 31);
    for (const PixelRect& r : s.painted) Paint(frame, r, Rgb(200, 10, shade));
    EXPECT_EQ(FrameCrcAfter(kept, frame, s.damage), FrameCrc(frame)) << s.what;
  }

  // A frame of another size starts over, whatever its damage says.
  frame.SetSize(300, 200);
  Paint(frame, {0, 0, 300, 200}, Rgb(1, 2, 3));
  EXPECT_EQ(FrameCrcAfter(kept, frame, FrameDamage{true, {}}), FrameCrc(frame));
}

}  // namespace
}  // namespace vexa
