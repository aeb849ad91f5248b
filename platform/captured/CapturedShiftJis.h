#pragma once
// CP932 through the table captured at build time, under names of their own so the fuzzing
// can hold them against the desktop's converter in one program.
#include <optional>
#include <string>
#include <string_view>

namespace vexa {

std::optional<std::string> CapturedToShiftJis(std::string_view utf8);
std::optional<std::string> CapturedFromShiftJis(std::string_view sjis);

}  // namespace vexa
