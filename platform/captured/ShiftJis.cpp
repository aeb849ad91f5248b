// The editions without iconv convert through the captured table.
#include "lib/ShiftJis.h"

#include "platform/captured/CapturedShiftJis.h"

namespace vexa {

std::optional<std::string> ToShiftJis(std::string_view utf8) { return CapturedToShiftJis(utf8); }
std::optional<std::string> FromShiftJis(std::string_view sjis) { return CapturedFromShiftJis(sjis); }

}  // namespace vexa
