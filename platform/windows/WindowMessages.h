#pragma once
// What the game window makes of a message, decided apart from any window, so the decisions
// can be tested without one: which mouse event a message is, what a key does, and where the
// window goes when its screen's DPI changes.
#include <windows.h>

#include <cstdint>
#include <optional>

#include "session/Session.h"

namespace vexa {

// The system menu's entry that switches the language; the system's own commands are 0xF000 and up.
inline constexpr UINT switchLanguageCommand = 0x0110;

struct MouseMessage {
  MouseEventKind kind;
  MouseButton button;
};
// The game's event for a mouse message; none for any other message.
std::optional<MouseMessage> MouseOf(UINT message);

enum class KeyAction { None, ToggleFullscreen, SwitchLanguage, Swallow, System };
// A key pressed (WM_KEYDOWN, WM_SYSKEYDOWN) with its flags; `ctrlHeld` as GetKeyState says.
// A key held down repeats: only its first press counts.
KeyAction KeyDownAction(UINT message, WPARAM key, LPARAM flags, bool ctrlHeld);
// A WM_SYSCOMMAND's wParam.
KeyAction SysCommandAction(WPARAM command);

// The window's outer rectangle after a move to a screen of `dpi`: where the system suggests,
// sized so the client area is still `clientW` x `clientH` screen pixels (the scale keeps
// meaning as many screen pixels a game pixel), only the frame around it drawn at the new DPI.
RECT PlaceAtDpi(const RECT& suggested, std::int32_t clientW, std::int32_t clientH, DWORD style, UINT dpi);

}  // namespace vexa
