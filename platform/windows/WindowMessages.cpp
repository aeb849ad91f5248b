#include "platform/windows/WindowMessages.h"

#include "platform/shared/WindowLanguage.h"

namespace vexa {

std::optional<MouseMessage> MouseOf(UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN: return MouseMessage{MouseEventKind::Down, MouseButton::Left};
    case WM_LBUTTONUP: return MouseMessage{MouseEventKind::Up, MouseButton::Left};
    case WM_RBUTTONDOWN: return MouseMessage{MouseEventKind::Down, MouseButton::Right};
    case WM_RBUTTONUP: return MouseMessage{MouseEventKind::Up, MouseButton::Right};
    case WM_MBUTTONDOWN: return MouseMessage{MouseEventKind::Down, MouseButton::Middle};
    case WM_MBUTTONUP: return MouseMessage{MouseEventKind::Up, MouseButton::Middle};
    case WM_MOUSEMOVE: return MouseMessage{MouseEventKind::Move, MouseButton::Left};
    default: return std::nullopt;
  }
}

KeyAction KeyDownAction(UINT message, WPARAM key, LPARAM flags, bool ctrlHeld) {
  const bool repeat = (flags & (1 << 30)) != 0;
  const bool alt = (flags & (1 << 29)) != 0;
  if (message == WM_SYSKEYDOWN) {
    // Alt+Enter goes full screen; Alt+F4 and the like are the system's.
    if (key == VK_RETURN && alt) return repeat ? KeyAction::Swallow : KeyAction::ToggleFullscreen;
    return KeyAction::System;
  }
  if (message != WM_KEYDOWN || repeat) return KeyAction::None;
  // The game itself reads no keys; F11 is the usual full-screen toggle.
  if (key == VK_F11) return KeyAction::ToggleFullscreen;
  if (key == static_cast<WPARAM>(SwitchLanguageKey) && !ctrlHeld) return KeyAction::SwitchLanguage;
  return KeyAction::None;
}

KeyAction SysCommandAction(WPARAM command) {
  // Alt or F10 alone would open the absent menu and hold the steps in its loop, as the form
  // has always swallowed them.
  if ((command & 0xFFF0) == SC_KEYMENU) return KeyAction::Swallow;
  if ((command & 0xFFF0) == switchLanguageCommand) return KeyAction::SwitchLanguage;
  return KeyAction::System;
}

RECT PlaceAtDpi(const RECT& suggested, std::int32_t clientW, std::int32_t clientH, DWORD style, UINT dpi) {
  RECT frame{0, 0, clientW, clientH};
  AdjustWindowRectExForDpi(&frame, style, FALSE, 0, dpi);
  const LONG left = suggested.left, top = suggested.top;
  return RECT{left, top, left + (frame.right - frame.left), top + (frame.bottom - frame.top)};
}

}  // namespace vexa
