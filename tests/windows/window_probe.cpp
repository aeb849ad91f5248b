// What a test needs to know of another program's windows under Wine, asked the way Windows
// itself answers: the text of a box, and how a window is aware of the screen's DPI.
//   window_probe box TITLE       the text of the box (a dialog) titled TITLE, UTF-8, one line
//   window_probe close TITLE     presses the OK button of that box
//   window_probe awareness TITLE the DPI awareness of the window titled TITLE: unaware, system
//                                or per-monitor
//   window_probe manifest EXE    the application manifest inside EXE, as it is stored
// Each waits up to 30 seconds for its window; status 1 when it never came.
#include <windows.h>

#include <string>

namespace {

std::string Utf8(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n, nullptr, nullptr);
  return out;
}

void Say(const std::string& text) {
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

std::wstring TextOf(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

struct Wanted {
  std::wstring title;
  bool dialog;
  HWND found = nullptr;
};

BOOL CALLBACK Look(HWND window, LPARAM param) {
  auto* wanted = reinterpret_cast<Wanted*>(param);
  wchar_t cls[64] = {};
  GetClassNameW(window, cls, 64);
  if (IsWindowVisible(window) && TextOf(window) == wanted->title && (std::wstring(cls) == L"#32770") == wanted->dialog) {
    wanted->found = window;
    return FALSE;
  }
  return TRUE;
}

HWND Find(const std::wstring& title, bool dialog) {
  Wanted wanted{title, dialog};
  for (int tries = 0; tries < 600 && !wanted.found; ++tries) {
    EnumWindows(Look, reinterpret_cast<LPARAM>(&wanted));
    if (!wanted.found) Sleep(50);
  }
  return wanted.found;
}

BOOL CALLBACK Collect(HWND child, LPARAM param) {
  wchar_t cls[64] = {};
  GetClassNameW(child, cls, 64);
  const std::wstring text = TextOf(child);
  // The box's sentence is its static text; the button's caption is not.
  if (lstrcmpiW(cls, L"Static") == 0 && !text.empty()) *reinterpret_cast<std::wstring*>(param) += text;
  return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) return 2;
  const std::wstring what = argv[1], name = argv[2];
  if (what == L"manifest") {
    const HMODULE exe = LoadLibraryExW(name.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    const HRSRC found = exe ? FindResourceW(exe, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24)) : nullptr;
    if (!found) return 1;
    const auto* bytes = static_cast<const char*>(LockResource(LoadResource(exe, found)));
    Say(std::string(bytes, SizeofResource(exe, found)));
    return 0;
  }
  const HWND window = Find(name, what != L"awareness");
  if (!window) return 1;
  if (what == L"box") {
    std::wstring text;
    EnumChildWindows(window, Collect, reinterpret_cast<LPARAM>(&text));
    Say(Utf8(text) + "\n");
  } else if (what == L"close") {
    PostMessageW(window, WM_COMMAND, IDOK, 0);
  } else if (what == L"awareness") {
    switch (GetAwarenessFromDpiAwarenessContext(GetWindowDpiAwarenessContext(window))) {
      case DPI_AWARENESS_UNAWARE: Say("unaware\n"); break;
      case DPI_AWARENESS_SYSTEM_AWARE: Say("system\n"); break;
      case DPI_AWARENESS_PER_MONITOR_AWARE: Say("per-monitor\n"); break;
      default: Say("unknown\n"); break;
    }
  } else {
    return 2;
  }
  return 0;
}
