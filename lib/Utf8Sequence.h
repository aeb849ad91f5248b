#pragma once
// UTF-8 read one character at a time, the way every text count and layout of the game reads
// it: malformed bytes stand for one character each, so widths always add up the same.
#include <cstddef>
#include <string_view>

namespace vexa {

inline std::size_t SequenceLength(std::string_view s, std::size_t i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  std::size_t extra = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC0 ? 1 : 0;
  if (extra != 0 && i + extra >= s.size()) extra = 0;
  return extra + 1;
}

inline char32_t DecodeSequence(std::string_view seq) {
  const auto b0 = static_cast<unsigned char>(seq[0]);
  if (seq.size() == 1) return b0;
  char32_t cp = b0 & (0x3F >> (seq.size() - 1));
  for (std::size_t k = 1; k < seq.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(seq[k]) & 0x3F);
  return cp;
}

// One character of well-formed UTF-8 at `i`, moving past it; false, leaving `i`, at anything
// else. Strict as the desktop's converter is, so both editions refuse the same texts.
inline bool NextStrictSequence(std::string_view s, std::size_t& i, char32_t& cp) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  const int extra = b0 < 0x80 ? 0 : b0 >= 0xC2 && b0 < 0xE0 ? 1 : b0 >= 0xE0 && b0 < 0xF0 ? 2 : b0 >= 0xF0 && b0 < 0xF5 ? 3 : -1;
  if (extra < 0 || static_cast<std::size_t>(extra) >= s.size() - i) return false;
  cp = extra == 0 ? b0 : (b0 & (0x3F >> extra));
  for (int k = 1; k <= extra; ++k) {
    const auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
    if ((b & 0xC0) != 0x80) return false;
    cp = (cp << 6) | (b & 0x3F);
  }
  // A longer form than the character needs, a surrogate, or beyond Unicode.
  constexpr char32_t least[] = {0, 0x80, 0x800, 0x10000};
  if (cp < least[extra] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return false;
  i += static_cast<std::size_t>(extra) + 1;
  return true;
}

}  // namespace vexa
