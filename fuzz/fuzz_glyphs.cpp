// Any bytes as the glyph file: refused, or decoded to what encodes back to itself, and every
// glyph of it drawn on a surface through the captured text as the page and Windows draw.
#include <cstdlib>
#include <string>

#include "FuzzFile.h"
#include "lib/BrixBmp.h"
#include "lib/Checked.h"
#include "lib/GlyphFile.h"
#include "platform/captured/CapturedText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  vexa::GlyphFile file;
  try {
    file = vexa::DecodeGlyphFile(bytes);
  } catch (const vexa::VexaError&) {
    return 0;
  }
  const std::string encoded = vexa::EncodeGlyphFile(file);
  try {
    if (vexa::EncodeGlyphFile(vexa::DecodeGlyphFile(encoded)) != encoded) std::abort();
  } catch (const vexa::VexaError&) {
    std::abort();  // what we wrote we must read
  }
  vexa::SetGlyphFile(WriteInput("glyphs.bin", data, size));
  // A width of its own for each input: the text stamps are kept by width, and one made from an
  // earlier file would be drawn again instead of this file's glyphs.
  static std::int32_t run = 0;
  vexa::TBrixBitmap surface;
  surface.SetSize(64 + run++ % 4096, 48);
  surface.SetFontName(file.face);
  std::size_t sets = 0;
  for (const vexa::GlyphSet& set : file.sets) {
    if (++sets > 4) break;
    std::string text;
    std::size_t count = 0;
    for (const auto& [cp, image] : set.glyphs) {
      if (++count > 24) break;
      text += vexa::Utf8Of(cp);
    }
    for (const std::uint8_t style : {set.shape, static_cast<std::uint8_t>(set.shape | vexa::fsUnderline | vexa::fsStrikeOut)}) {
      try {
        surface.SetFontSize(set.size);
        surface.SetFontStyle(style);
        surface.SetSoftText(style != set.shape);
        surface.DrawText(-3, 5, text);
        surface.DrawText(20, -2, text);
      } catch (const vexa::VexaError&) {
      }
    }
  }
  return 0;
}
