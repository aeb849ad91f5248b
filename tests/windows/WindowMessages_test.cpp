#include "platform/windows/WindowMessages.h"

#include <gtest/gtest.h>

namespace vexa {
namespace {

constexpr LPARAM repeated = LPARAM{1} << 30;
constexpr LPARAM altHeld = LPARAM{1} << 29;

TEST(WindowMessages, EachMouseMessageIsOneGameEvent) {
  struct {
    UINT message;
    MouseEventKind kind;
    MouseButton button;
  } cases[] = {
      {WM_LBUTTONDOWN, MouseEventKind::Down, MouseButton::Left},  {WM_LBUTTONUP, MouseEventKind::Up, MouseButton::Left},
      {WM_RBUTTONDOWN, MouseEventKind::Down, MouseButton::Right}, {WM_RBUTTONUP, MouseEventKind::Up, MouseButton::Right},
      {WM_MBUTTONDOWN, MouseEventKind::Down, MouseButton::Middle}, {WM_MBUTTONUP, MouseEventKind::Up, MouseButton::Middle},
      {WM_MOUSEMOVE, MouseEventKind::Move, MouseButton::Left},
  };
  for (const auto& c : cases) {
    const auto event = MouseOf(c.message);
    ASSERT_TRUE(event) << c.message;
    EXPECT_EQ(event->kind, c.kind) << c.message;
    EXPECT_EQ(event->button, c.button) << c.message;
  }
  for (UINT other : {UINT{WM_KEYDOWN}, UINT{WM_MOUSEWHEEL}, UINT{WM_LBUTTONDBLCLK}, UINT{WM_NCMOUSEMOVE}})
    EXPECT_FALSE(MouseOf(other)) << other;
}

TEST(WindowMessages, KeysToggleFullScreenAndSwitchTheLanguageOncePerPress) {
  struct {
    UINT message;
    WPARAM key;
    LPARAM flags;
    bool ctrl;
    KeyAction action;
  } cases[] = {
      {WM_KEYDOWN, VK_F11, 0, false, KeyAction::ToggleFullscreen},
      {WM_KEYDOWN, VK_F11, repeated, false, KeyAction::None},  // held down: once
      {WM_KEYDOWN, 'L', 0, false, KeyAction::SwitchLanguage},
      {WM_KEYDOWN, 'L', repeated, false, KeyAction::None},
      {WM_KEYDOWN, 'L', 0, true, KeyAction::None},  // Ctrl+L is not the switch
      {WM_KEYDOWN, 'A', 0, false, KeyAction::None},
      {WM_SYSKEYDOWN, VK_RETURN, altHeld, false, KeyAction::ToggleFullscreen},
      {WM_SYSKEYDOWN, VK_RETURN, altHeld | repeated, false, KeyAction::Swallow},
      {WM_SYSKEYDOWN, VK_F4, altHeld, false, KeyAction::System},  // Alt+F4 closes, as the system does it
      {WM_SYSKEYDOWN, VK_F10, 0, false, KeyAction::System},
  };
  for (const auto& c : cases)
    EXPECT_EQ(KeyDownAction(c.message, c.key, c.flags, c.ctrl), c.action) << c.message << " " << c.key << " " << c.flags;
}

TEST(WindowMessages, TheSystemMenuSwitchesTheLanguageAndNeverOpensTheAbsentMenu) {
  EXPECT_EQ(SysCommandAction(switchLanguageCommand), KeyAction::SwitchLanguage);
  EXPECT_EQ(SysCommandAction(SC_KEYMENU), KeyAction::Swallow);
  EXPECT_EQ(SysCommandAction(SC_KEYMENU | 0x3), KeyAction::Swallow);  // the low four bits are the system's own
  for (WPARAM system : {WPARAM{SC_CLOSE}, WPARAM{SC_MINIMIZE}, WPARAM{SC_MOVE}, WPARAM{SC_MAXIMIZE}})
    EXPECT_EQ(SysCommandAction(system), KeyAction::System) << system;
}

// Moved to a screen of another DPI, the client keeps its size in screen pixels (the game its
// whole scale) wherever the system puts the window; only the frame follows the new DPI.
TEST(WindowMessages, AMoveToAnotherDpiKeepsTheClientAndItsScale) {
  for (UINT dpi : {96u, 144u, 192u}) {
    const RECT suggested{2000, 100, 2000 + 1777, 100 + 1333};
    const RECT place = PlaceAtDpi(suggested, 1200, 900, WS_OVERLAPPEDWINDOW, dpi);
    RECT frame{0, 0, 1200, 900};
    AdjustWindowRectExForDpi(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0, dpi);
    EXPECT_EQ(place.left, 2000) << dpi;
    EXPECT_EQ(place.top, 100) << dpi;
    EXPECT_EQ(place.right - place.left, frame.right - frame.left) << dpi;
    EXPECT_EQ(place.bottom - place.top, frame.bottom - frame.top) << dpi;
    EXPECT_GT(place.right - place.left, 1200) << dpi;  // a frame around the client
  }
  // A borderless window is the client alone.
  const RECT bare = PlaceAtDpi(RECT{10, 20, 0, 0}, 600, 450, WS_POPUP, 144);
  EXPECT_EQ(bare.right - bare.left, 600);
  EXPECT_EQ(bare.bottom - bare.top, 450);
}

}  // namespace
}  // namespace vexa
