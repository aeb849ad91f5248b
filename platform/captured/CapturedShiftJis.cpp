// Shift-JIS through the table captured from the desktop's converter: the browser's libc
// has no CP932 (its plain Shift-JIS writes some of the game's characters as '*'), and
// Windows' own converter refuses some characters iconv maps.
#include <algorithm>

#include "lib/GlyphFile.h"
#include "platform/captured/CapturedShiftJis.h"
#include "lib/Utf8Sequence.h"
#include "platform/captured/ShiftJisTable.h"

namespace vexa {

// Decodes strict UTF-8 one sequence at a time. ASCII is copied as one byte; any other code point
// is binary-searched in the table, which lower_bound needs sorted by codePoint. Codes of 0x100 or
// more are written high byte first. A malformed sequence or an unmapped character fails the whole
// string with nullopt.
std::optional<std::string> CapturedToShiftJis(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  const ShiftJisPair* const begin = kShiftJisTable;
  const ShiftJisPair* const end = kShiftJisTable + kShiftJisTableSize;
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t cp = 0;
    if (!NextStrictSequence(utf8, i, cp)) return std::nullopt;
    if (cp < 0x80) {
      out += static_cast<char>(cp);
      continue;
    }
    const ShiftJisPair* found =
        std::lower_bound(begin, end, cp, [](const ShiftJisPair& p, char32_t c) { return p.codePoint < c; });
    if (found == end || found->codePoint != cp) return std::nullopt;
    if (found->code >= 0x100) out += static_cast<char>(found->code >> 8);
    out += static_cast<char>(found->code & 0xFF);
  }
  return out;
}

// Bytes below 0x80 are copied, and 0xA1..0xDF stand alone. Any other byte leads a pair: with lead
// 0x82 and trail 0xA0 the code is 0x82A0. The table is ordered by code point, not by code, so the
// search is linear and the first entry with that code wins.
std::optional<std::string> CapturedFromShiftJis(std::string_view sjis) {
  std::string out;
  for (std::size_t i = 0; i < sjis.size();) {
    const auto b0 = static_cast<unsigned char>(sjis[i]);
    if (b0 < 0x80) {
      out += static_cast<char>(b0);
      ++i;
      continue;
    }
    const bool single = b0 >= 0xA1 && b0 <= 0xDF;
    // A lead byte with no trail byte left fails rather than reading past the end.
    if (!single && i + 1 >= sjis.size()) return std::nullopt;
    const std::uint16_t code =
        single ? b0 : static_cast<std::uint16_t>(b0 << 8 | static_cast<unsigned char>(sjis[i + 1]));
    const ShiftJisPair* found = std::find_if(kShiftJisTable, kShiftJisTable + kShiftJisTableSize,
                                             [&](const ShiftJisPair& p) { return p.code == code; });
    if (found == kShiftJisTable + kShiftJisTableSize) return std::nullopt;
    out += Utf8Of(found->codePoint);
    i += single ? 1 : 2;
  }
  return out;
}

}  // namespace vexa
