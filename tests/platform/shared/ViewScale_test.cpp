#include "platform/shared/ViewScale.h"

#include <gtest/gtest.h>

#include <array>

namespace vexa {
namespace {

TEST(ViewScale, FloorDivRoundsTowardMinusInfinity) {
  struct {
    std::int64_t a;
    std::int32_t b, q;
  } cases[] = {{7, 2, 3}, {6, 2, 3}, {-1, 2, -1}, {-2, 2, -1}, {-3, 2, -2}, {0, 3, 0}, {-7, 3, -3}, {5, 1, 5}};
  for (const auto& c : cases) EXPECT_EQ(FloorDiv(c.a, c.b), c.q) << c.a << " / " << c.b;
}

TEST(ViewScale, WindowPositionsMapBackToGamePixels) {
  struct {
    ViewMap view;
    std::int32_t wx, wy, gx, gy;
  } cases[] = {
      {{1, 0, 0}, 0, 0, 0, 0},
      {{1, 0, 0}, 599, 449, 599, 449},
      {{1, 0, 0}, -5, 460, -5, 460},  // held button outside the window: unclamped
      {{2, 0, 0}, 1, 1, 0, 0},
      {{2, 0, 0}, 2, 3, 1, 1},
      {{2, 0, 0}, 1199, 899, 599, 449},
      {{2, 0, 0}, -1, -1, -1, -1},  // just left of column 0 is column -1, not 0
      {{2, 0, 0}, -2, 0, -1, 0},
      {{2, 0, 0}, -3, 0, -2, 0},
      {{3, 0, 0}, 5, 8, 1, 2},
      {{3, 0, 0}, 1800, 0, 600, 0},  // right of the last column
      {{3, 0, 0}, -4, -3, -2, -1},
      // Full screen: 1920 x 1080 holds the game at 2x from (360, 90).
      {{2, 360, 90}, 360, 90, 0, 0},
      {{2, 360, 90}, 359, 89, -1, -1},
      {{2, 360, 90}, 0, 0, -180, -45},
      {{2, 360, 90}, 1559, 989, 599, 449},
      {{2, 360, 90}, 1919, 1079, 779, 494},
  };
  for (const auto& c : cases) {
    std::int32_t gx = 0, gy = 0;
    WindowToGame(c.view, c.wx, c.wy, gx, gy);
    EXPECT_EQ(gx, c.gx) << "scale " << c.view.scale << " at " << c.wx << "," << c.wy;
    EXPECT_EQ(gy, c.gy) << "scale " << c.view.scale << " at " << c.wx << "," << c.wy;
  }
}

TEST(ViewScale, ExtremePointerPositionsDoNotOverflow) {
  std::int32_t gx = 0, gy = 0;
  WindowToGame({1, 1000, 1000}, INT32_MIN, INT32_MIN, gx, gy);
  EXPECT_EQ(gx, INT32_MIN);  // saturates instead of wrapping round to the far right
  WindowToGame({2, -10, 0}, INT32_MAX, 0, gx, gy);
  EXPECT_EQ(gx, static_cast<std::int32_t>((std::int64_t{INT32_MAX} + 10) / 2));
}

TEST(ViewScale, AutoPicksTheLargestScaleWithin85PercentOfTheDisplay) {
  struct {
    std::int32_t w, h, scale;
  } cases[] = {
      {1024, 768, 1},   // 2x would be 1200 wide
      {1366, 768, 1},   // 2x is 900 tall, 85 % of 768 is 652
      {1600, 1200, 2},  // 1200 <= 1360 and 900 <= 1020
      {1920, 1080, 2},  // 3x is 1350 tall > 918
      {2560, 1440, 2},  // 3x: 1800 <= 2176 but 1350 > 1224
      {2560, 1600, 3},  // 1350 <= 1360
      {3840, 2160, 4},  // 2400 <= 3264, 1800 <= 1836
      {7680, 4320, 8},
      {20000, 20000, 8},  // never beyond 8
      {640, 480, 1},      // even 1x does not fit: still 1
      {0, 0, 1},          // display size unknown
  };
  for (const auto& c : cases) EXPECT_EQ(AutoScale(c.w, c.h, 600, 450), c.scale) << c.w << "x" << c.h;
}

TEST(ViewScale, FullscreenCentresTheLargestScaleThatFits) {
  struct {
    std::int32_t w, h;
    ViewMap view;
  } cases[] = {
      {1920, 1080, {2, 360, 90}},
      {1280, 1024, {2, 40, 62}},
      {1024, 768, {1, 212, 159}},
      {600, 450, {1, 0, 0}},
      {3840, 2160, {4, 720, 180}},
      {8000, 8000, {8, 1600, 2200}},
      {500, 400, {1, -50, -25}},  // smaller than the game: its middle shows
  };
  for (const auto& c : cases) {
    const ViewMap v = FullscreenView(c.w, c.h, 600, 450);
    EXPECT_EQ(v.scale, c.view.scale) << c.w << "x" << c.h;
    EXPECT_EQ(v.offsetX, c.view.offsetX) << c.w << "x" << c.h;
    EXPECT_EQ(v.offsetY, c.view.offsetY) << c.w << "x" << c.h;
  }
}

// A first window follows the system's scaling, rounded, but never past what the screen holds.
TEST(ViewScale, AFirstWindowFollowsTheScreensDpiWithinTheScreen) {
  struct {
    std::int32_t dpi, screenW, screenH, scale;
  } cases[] = {
      {96, 1920, 1080, 1},   {120, 1920, 1080, 1},  // 125 % rounds down
      {144, 1920, 1080, 2},  {192, 3840, 2160, 2},  // 150 % rounds up; 200 %
      {288, 3840, 2160, 3},  {288, 1920, 1080, 2},  // 300 %, but only 2 fit 1080 lines
      {144, 1024, 768, 1},   {0, 1920, 1080, 1},    // too small for 2; no DPI known
      {960, 7680, 4320, 8},                         // never past the largest scale
  };
  for (const auto& c : cases)
    EXPECT_EQ(DpiScale(c.dpi, c.screenW, c.screenH, 600, 450), c.scale) << c.dpi << " dpi, " << c.screenW << "x" << c.screenH;
}

}  // namespace
}  // namespace vexa

namespace vexa {
namespace {

// The room is filled by whole steps while they leave at most a quarter of the height unused,
// else by a fraction; a pointer maps back through either.
TEST(ViewScale, FillViewFillsByAFractionOnlyWhereWholeStepsLeaveAQuarterEmpty) {
  struct {
    std::int32_t roomW, roomH;
    bool wholeOnly;
    std::int32_t scale, shownW, shownH, offsetX, offsetY;
  } cases[] = {
      {1366, 768, false, 1, 1024, 768, 171, 0},  // a laptop: 450 of 768 at 1x would leave 318 empty
      {1366, 768, true, 1, 0, 0, 383, 159},      // the player keeps whole steps
      {1000, 800, false, 1, 1000, 750, 0, 25},   // the width runs out first
      {1920, 1080, false, 2, 0, 0, 360, 90},     // 180 of 1080 empty: whole steps
      {1920, 1200, false, 2, 0, 0, 360, 150},    // exactly a quarter empty: still whole
      {500, 400, false, 1, 0, 0, -50, -25},      // smaller than the game: cut, as before
      {6000, 4000, false, 8, 0, 0, 600, 200},    // past the largest step, never a blur
  };
  for (const auto& c : cases) {
    const ViewMap v = FillView(c.roomW, c.roomH, 600, 450, c.wholeOnly);
    EXPECT_EQ(v.scale, c.scale) << c.roomW << "x" << c.roomH;
    EXPECT_EQ(v.shownW, c.shownW) << c.roomW << "x" << c.roomH;
    EXPECT_EQ(v.shownH, c.shownH) << c.roomW << "x" << c.roomH;
    EXPECT_EQ(v.offsetX, c.offsetX) << c.roomW << "x" << c.roomH;
    EXPECT_EQ(v.offsetY, c.offsetY) << c.roomW << "x" << c.roomH;
  }
  const ViewMap laptop = FillView(1366, 768, 600, 450, false);
  std::int32_t x = 0, y = 0;
  for (const auto& [wx, wy, gx, gy] : {std::array<std::int32_t, 4>{171, 0, 0, 0}, {1194, 767, 599, 449},
                                       {170, -1, -1, -1}, {683, 384, 300, 225}, {0, 0, -101, 0}}) {
    WindowToGame(laptop, wx, wy, x, y);
    EXPECT_EQ(x, gx) << wx;
    EXPECT_EQ(y, gy) << wy;
  }
}

}  // namespace
}  // namespace vexa
