/*
 * Output stream buffer that holds text in a 64 KiB buffer and sends it on overflow, sync and
 * destruction. A console gets it as UTF-16 through WriteConsoleW, and any other handle gets the
 * bytes unchanged. Overflow and sync hold back a trailing partial UTF-8 character, moving it to
 * the buffer's front for the next send. Only the destructor sends everything.
 */
#include "platform/windows/ConsoleText.h"

#include <windows.h>

#include <cstring>
#include <string_view>

#include "platform/windows/WideText.h"

namespace vexa {

std::size_t WholeCharacters(const char* text, std::size_t size) {
  // Back over at most three continuation bytes to the lead byte of the last character.
  std::size_t lead = size;
  for (std::size_t back = 0; back < 4 && lead > 0; ++back) {
    const auto byte = static_cast<unsigned char>(text[--lead]);
    if ((byte & 0xC0) != 0x80) {
      // For example, a text ending in E3 81 backs up to E3 with length 3; only 2 bytes are
      // present, so `lead` is returned and the pair waits.
      const std::size_t length = byte < 0x80 ? 1 : (byte & 0xE0) == 0xC0 ? 2 : (byte & 0xF0) == 0xE0 ? 3 : 4;
      // A stray byte is sent as it is: holding it back would never end.
      return size - lead >= length || byte >= 0xF8 ? size : lead;
    }
  }
  // Four continuation bytes in a row cannot be one character, so all bytes are sent.
  return size;
}

ConsoleText::ConsoleText(void* handle) : handle_(handle), buffer_(1 << 16) {
  DWORD mode = 0;
  // Only a handle that answers GetConsoleMode is written as UTF-16.
  console_ = handle_ && handle_ != INVALID_HANDLE_VALUE && GetConsoleMode(handle_, &mode);
  setp(buffer_.data(), buffer_.data() + buffer_.size());
}

ConsoleText::~ConsoleText() { Send(true); }

void ConsoleText::Send(bool whole) {
  const std::size_t held = static_cast<std::size_t>(pptr() - pbase());
  const std::size_t ready = whole ? held : WholeCharacters(pbase(), held);
  if (ready > 0 && handle_ && handle_ != INVALID_HANDLE_VALUE) {
    if (console_) {
      const std::wstring wide = WideOf(std::string_view(pbase(), ready));
      DWORD written = 0;
      WriteConsoleW(handle_, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    } else {
      for (std::size_t sent = 0; sent < ready;) {
        DWORD written = 0;
        // A failed or empty write ends the loop, and what remains of `ready` is dropped.
        if (!WriteFile(handle_, pbase() + sent, static_cast<DWORD>(ready - sent), &written, nullptr) || written == 0)
          break;
        sent += written;
      }
    }
  }
  // The held-back tail, at most three bytes, moves to the front, and pbump restores its count.
  std::memmove(buffer_.data(), pbase() + ready, held - ready);
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  pbump(static_cast<int>(held - ready));
}

ConsoleText::int_type ConsoleText::overflow(int_type c) {
  Send(false);
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

int ConsoleText::sync() {
  Send(false);
  return 0;
}

}  // namespace vexa
