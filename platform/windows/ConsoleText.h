#pragma once
// Standard output and error as a Windows player's console shows them: a console is written
// in UTF-16 (WriteConsoleW), so Japanese reads right whatever its code page; a file or a pipe
// gets the UTF-8 bytes as they are. Lines end in LF either way, as on Linux.
#include <streambuf>
#include <string>
#include <vector>

namespace vexa {

class ConsoleText : public std::streambuf {
 public:
  // `handle`: a HANDLE; none (null) drops what is written.
  explicit ConsoleText(void* handle);
  ~ConsoleText() override;
  ConsoleText(const ConsoleText&) = delete;
  ConsoleText& operator=(const ConsoleText&) = delete;
  bool IsConsole() const { return console_; }

 protected:
  int_type overflow(int_type c) override;
  int sync() override;

 private:
  void Send(bool whole);
  void* handle_;
  bool console_ = false;
  std::vector<char> buffer_;
};

// How many bytes of `text` end in whole UTF-8 characters: a character split between two
// writes is held back for the next, so a console never shows half of one.
std::size_t WholeCharacters(const char* text, std::size_t size);

}  // namespace vexa
