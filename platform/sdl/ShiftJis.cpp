/*
 * Converts text between UTF-8 and CP932 through iconv, giving nullopt when no converter opens or
 * the input holds bytes the other side cannot take.
 */
#include "lib/ShiftJis.h"

#include <iconv.h>

#include <cerrno>

namespace vexa {

namespace {

std::optional<std::string> Convert(const char* to, const char* from, std::string_view text) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string in(text);
  // A half-width katakana grows from one byte to three: the output grows while iconv asks.
  std::string out(in.size() * 2 + 8, '\0');
  char* inPtr = in.data();
  std::size_t inLeft = in.size();
  std::size_t made = 0;
  for (;;) {
    char* outPtr = out.data() + made;
    std::size_t outLeft = out.size() - made;
    const std::size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    // Kept as an index, not a pointer, because resizing below may move the buffer; on E2BIG the
    // loop doubles it and resumes where iconv stopped.
    made = out.size() - outLeft;
    if (rc != static_cast<std::size_t>(-1)) break;
    if (errno != E2BIG) {
      iconv_close(cd);
      return std::nullopt;
    }
    out.resize(out.size() * 2);
  }
  iconv_close(cd);
  // Trims the unwritten tail.
  out.resize(made);
  return out;
}

}  // namespace

std::optional<std::string> ToShiftJis(std::string_view utf8) { return Convert("CP932", "UTF-8", utf8); }

std::optional<std::string> FromShiftJis(std::string_view sjis) { return Convert("UTF-8", "CP932", sjis); }

}  // namespace vexa
