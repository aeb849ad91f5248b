// Any bytes as UTF-8 and as CP932, through the desktop's converter (iconv) and the table the
// page and Windows use: whatever the table converts, iconv converts to the same bytes, and
// ShiftJisLength counts what both give; what iconv writes it reads back.
#include <cstdlib>
#include <string_view>

#include "lib/ShiftJis.h"
#include "platform/captured/CapturedShiftJis.h"

namespace {

void Same(const std::optional<std::string>& captured, const std::optional<std::string>& desktop) {
  if (captured && (!desktop || *desktop != *captured)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto length = static_cast<std::int32_t>(size);

  const auto capturedSjis = vexa::CapturedToShiftJis(text);
  const auto desktopSjis = vexa::ToShiftJis(text);
  Same(capturedSjis, desktopSjis);
  if (desktopSjis && static_cast<std::size_t>(vexa::ShiftJisLength(text)) != desktopSjis->size()) std::abort();
  // What the converter writes it reads back, to a text of the same length.
  if (desktopSjis) {
    const auto back = vexa::FromShiftJis(*desktopSjis);
    if (!back || vexa::ShiftJisLength(*back) != vexa::ShiftJisLength(text)) std::abort();
  }

  const auto capturedUtf8 = vexa::CapturedFromShiftJis(text);
  const auto desktopUtf8 = vexa::FromShiftJis(text);
  Same(capturedUtf8, desktopUtf8);
  if (desktopUtf8 && vexa::ShiftJisLength(*desktopUtf8) != length) std::abort();
  return 0;
}
