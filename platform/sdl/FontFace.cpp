/*
 * Lays out text for the desktop edition, using fontconfig to find a font file and FreeType to
 * render one-bit glyphs. LayOutText resolves the face name through FontCache (name, then file and
 * index, then one LoadedFace per file and index). For each size it measures the ascent and the
 * underline and strike-out bars once. It renders each code point once per size and bold/italic
 * shape, keeps the result under a 64-bit key, and advances by the glyph's Shift-JIS byte count
 * times a half cell. The FT_Face's selected size is shared state, so SelectSize runs before each
 * measurement and render, and every cache access holds the cache's mutex.
 */
#include "lib/FontFace.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "lib/BrixBmp.h"
#include "lib/Checked.h"
#include "lib/ShiftJis.h"
#include "lib/Utf8Sequence.h"

namespace vexa {

namespace {

constexpr std::int32_t kMaxFontSize = 1024;
// Wider than any picture the game makes; a longer bar would only be cut off.
constexpr std::int32_t kMaxBarWidth = 32000;

// The game asks for the Windows face "ＭＳ ゴシック". Here the same kind of face (a Japanese
// monospaced gothic whose half-width glyphs are half an em) stands in for it.
const std::vector<std::string>& JapaneseGothics() {
  // Tried in this order after the asked name, and the first family fontconfig really has wins.
  static const std::vector<std::string> names = {"IPAGothic", "IPAゴシック", "MS Gothic", "ＭＳ ゴシック",
                                                 "TakaoGothic", "VL Gothic", "Noto Sans Mono CJK JP"};
  return names;
}

// For these names the asked face is not tried first, so an installed IPAGothic is chosen ahead of
// a real MS Gothic further down the list.
bool IsMsGothicName(const std::string& name) {
  return name == "ＭＳ ゴシック" || name == "MS Gothic" || name == "ＭＳ ｺﾞｼｯｸ" || name == "MS ゴシック";
}

// Lengths must be equal, and bytes equal, except that ASCII letters compare without case; any
// non-ASCII byte must match exactly. For example "ipagothic" matches "IPAGothic".
bool SameFamily(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto x = static_cast<unsigned char>(a[i]);
    const auto y = static_cast<unsigned char>(b[i]);
    if (x == y) continue;
    if (x >= 0x80 || y >= 0x80 || std::tolower(x) != std::tolower(y)) return false;
  }
  return true;
}

struct FontFileRef {
  std::string file;
  int index = 0;
};

// fontconfig always answers with some font; only a font that carries the asked family
// counts as found.
bool MatchFamily(const std::string& family, FontFileRef& found) {
  FcPattern* pattern = FcPatternCreate();
  if (pattern == nullptr) return false;
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (match == nullptr) return false;
  bool ok = false;
  FcChar8* value = nullptr;
  // A match may carry several family names; any one equal to the asked family is enough.
  for (int i = 0; !ok && FcPatternGetString(match, FC_FAMILY, i, &value) == FcResultMatch; ++i)
    ok = SameFamily(reinterpret_cast<const char*>(value), family);
  FcChar8* file = nullptr;
  // The file is required; the face index stays 0 when fontconfig gives none.
  if (ok && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
    found.file = reinterpret_cast<const char*>(file);
    int index = 0;
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) found.index = index;
  } else {
    ok = false;
  }
  FcPatternDestroy(match);
  return ok;
}

FontFileRef ResolveFace(const std::string& faceName) {
  // FcInit is called on each resolve; fontconfig answers at once when it is already running.
  if (FcInit() == FcFalse) throw VexaError("fontconfig could not be started, so no font for \"" + faceName + "\"");
  std::vector<std::string> candidates;
  if (!IsMsGothicName(faceName)) candidates.push_back(faceName);
  for (const std::string& name : JapaneseGothics()) candidates.push_back(name);
  FontFileRef found;
  for (const std::string& name : candidates)
    if (MatchFamily(name, found)) return found;
  throw VexaError("no Japanese gothic font for \"" + faceName +
                  "\" was found through fontconfig; install the package fonts-ipafont-gothic");
}

struct SizeMetrics {
  std::int32_t ascent = 0;  // baseline, in rows below the top of the cell
  std::vector<PixelRow> underline;
  std::vector<PixelRow> strikeOut;
};

// glyphs is keyed by size, shape and code point; metrics is keyed by size alone, as styles share
// the ascent and bars.
struct LoadedFace {
  FT_Face face = nullptr;
  std::unordered_map<std::uint64_t, GlyphImage> glyphs;
  std::map<std::int32_t, SizeMetrics> metrics;
};

std::int32_t RoundToInt(double v) { return static_cast<std::int32_t>(std::lround(v)); }

// The cell height is ascender plus descender; for the gothics above that is one em.
double CellUnits(FT_Face face) {
  const double cell = static_cast<double>(face->ascender) - static_cast<double>(face->descender);
  return cell > 0 ? cell : static_cast<double>(face->units_per_EM);
}

void SelectSize(FT_Face face, std::int32_t size) {
  if (FT_IS_SCALABLE(face)) {
    // The game's size is the cell height, so the em is scaled down by the cell. With units_per_EM
    // 1000, ascender 880, descender -120 and size 22, the cell is 1000 units and ppem is 22; with
    // a 1100-unit cell it is 20.
    const double ppem = size * static_cast<double>(face->units_per_EM) / CellUnits(face);
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(std::max(1, RoundToInt(ppem))));
  } else {
    // Bitmap-only faces take the size as given.
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
  }
}

// A horizontal bar (underline, strike-out) as rows; widened to the text when drawn.
std::vector<PixelRow> Bar(std::int32_t top, std::int32_t thickness) {
  std::vector<PixelRow> bar;
  // Each bar row spans column 0 to 1 only; LayOutText sets its right end to the text's width.
  for (std::int32_t r = 0; r < std::max(1, thickness); ++r) bar.push_back({top + r, 0, 1});
  return bar;
}

SizeMetrics MeasureSize(FT_Face face, std::int32_t size) {
  SizeMetrics m;
  if (FT_IS_SCALABLE(face)) {
    const double scale = size / CellUnits(face);
    m.ascent = RoundToInt(face->ascender * scale);
    const std::int32_t thick = std::max(1, RoundToInt(face->underline_thickness * scale));
    // Kept inside the cell, as the cell height is all the line has.
    const std::int32_t below = std::max(1, RoundToInt(-face->underline_position * scale));
    // With size 22, ascent 19, below 2 and thick 1, the top is min(21, 21) = 21, the last row of
    // the cell.
    m.underline = Bar(std::min(m.ascent + below, size - thick), thick);
    // The strike-out sits about three tenths of the ascender above the baseline.
    m.strikeOut = Bar(m.ascent - std::max(1, RoundToInt(face->ascender * scale * 0.3)), thick);
  } else {
    // FreeType's metrics are 26.6 fixed point, so the shift gives whole pixels.
    m.ascent = static_cast<std::int32_t>(face->size->metrics.ascender >> 6);
    m.underline = Bar(m.ascent + 1, 1);
    m.strikeOut = Bar(m.ascent - std::max(1, m.ascent / 3), 1);
  }
  return m;
}

bool BitAt(const FT_Bitmap& bitmap, std::int32_t row, std::int32_t col) {
  if (col < 0 || col >= static_cast<std::int32_t>(bitmap.width)) return false;
  const unsigned char* line = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
  // Mono bitmaps pack eight pixels a byte, leftmost in the high bit.
  if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) return ((line[col >> 3] >> (7 - (col & 7))) & 1) != 0;
  return line[col] >= 128;  // a grey embedded strike: keep it one bit deep all the same
}

GlyphImage RenderGlyph(FT_Face face, std::int32_t size, std::uint8_t style, char32_t cp, std::int32_t ascent) {
  SelectSize(face, size);
  const FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(cp));
  // A glyph that fails to load or render becomes an empty image; the text still advances past it.
  if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO) != 0) return {};
  FT_GlyphSlot slot = face->glyph;
  if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
    if ((style & fsItalic) != 0) {
      // The shear is applied to the outline before rendering, so only outline glyphs slant and
      // embedded bitmaps stay upright.
      const FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000};  // the usual synthetic slant, about 12 degrees
      FT_Outline_Transform(&slot->outline, &shear);
    }
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) return {};
  }
  const FT_Bitmap& bitmap = slot->bitmap;
  if (bitmap.buffer == nullptr ||
      (bitmap.pixel_mode != FT_PIXEL_MODE_MONO && bitmap.pixel_mode != FT_PIXEL_MODE_GRAY))
    return {};
  const bool bold = (style & fsBold) != 0;
  // Bold needs one more column for the shifted copy.
  const auto width = static_cast<std::int32_t>(bitmap.width) + (bold ? 1 : 0);
  std::vector<PixelRow> runs;
  for (std::int32_t r = 0; r < static_cast<std::int32_t>(bitmap.rows); ++r) {
    // Synthetic bold: the glyph OR-ed with itself one pixel to the right.
    auto on = [&](std::int32_t col) { return BitAt(bitmap, r, col) || (bold && BitAt(bitmap, r, col - 1)); };
    for (std::int32_t c = 0; c < width;) {
      if (!on(c)) {
        ++c;
        continue;
      }
      const std::int32_t start = c;
      while (c < width && on(c)) ++c;
      // Rows are counted from the cell's top. With ascent 19 and bitmap_top 17, the glyph's first
      // row lands on row 2.
      runs.push_back({ascent - slot->bitmap_top + r, slot->bitmap_left + start, slot->bitmap_left + c});
    }
  }
  return MakeGlyphImage(runs);
}

// faces_ owns each LoadedFace under "file#index", so two names that resolve to one file share a
// glyph cache. byName_ remembers each name's face, so fontconfig is asked once per name. The
// destructor closes every face before the library.
class FontCache {
 public:
  ~FontCache() {
    for (auto& [key, face] : faces_) FT_Done_Face(face->face);
    if (library_ != nullptr) FT_Done_FreeType(library_);
  }

  std::mutex mutex;

  LoadedFace& FaceFor(const std::string& faceName) {
    const auto named = byName_.find(faceName);
    if (named != byName_.end()) return *named->second;
    const FontFileRef ref = ResolveFace(faceName);
    const std::string key = ref.file + "#" + std::to_string(ref.index);
    auto& slot = faces_[key];
    if (!slot) {
      // FreeType starts on the first face. On failure the empty slot is erased so that no null
      // entry stays behind, and a later call tries again.
      if (library_ == nullptr && FT_Init_FreeType(&library_) != 0) {
        library_ = nullptr;
        faces_.erase(key);
        throw VexaError("FreeType could not be started");
      }
      FT_Face face = nullptr;
      if (FT_New_Face(library_, ref.file.c_str(), ref.index, &face) != 0) {
        faces_.erase(key);
        throw VexaError("the font file " + ref.file + " for \"" + faceName +
                        "\" cannot be read; reinstall the package fonts-ipafont-gothic");
      }
      // A Unicode charmap lets FT_Get_Char_Index take code points directly.
      FT_Select_Charmap(face, FT_ENCODING_UNICODE);
      slot = std::make_unique<LoadedFace>();
      slot->face = face;
    }
    byName_[faceName] = slot.get();
    return *slot;
  }

  // Asks fontconfig again on every call; it is not memoized in byName_.
  std::string FileOf(const std::string& faceName) { return ResolveFace(faceName).file; }

 private:
  FT_Library library_ = nullptr;
  std::map<std::string, std::unique_ptr<LoadedFace>> faces_;
  std::map<std::string, LoadedFace*> byName_;
};

FontCache& Cache() {
  static FontCache cache;
  return cache;
}


}  // namespace

void LayOutText(const std::string& faceName, std::int32_t size, std::uint8_t style, std::string_view text,
                TextLayout& layout) {
  layout.glyphs.clear();
  layout.bars.clear();
  if (text.empty()) return;
  if (size < 1 || size > kMaxFontSize)
    throw VexaError("font size " + std::to_string(size) + " is outside 1.." + std::to_string(kMaxFontSize));
  // The advance unit comes from the size and style, not from the face's own metrics.
  const std::int32_t cell = HalfCellWidth(size, style);
  FontCache& cache = Cache();
  const std::lock_guard<std::mutex> lock(cache.mutex);
  LoadedFace& face = cache.FaceFor(faceName);
  auto metrics = face.metrics.find(size);
  // The size is selected before measuring, as bitmap faces read the ascent from the active size.
  if (metrics == face.metrics.end()) {
    SelectSize(face.face, size);
    metrics = face.metrics.emplace(size, MeasureSize(face.face, size)).first;
  }
  const std::uint8_t shape = style & (fsBold | fsItalic);
  // Size is in the high 32 bits, and the shape in bits 24 to 31; the code point fills the low 24
  // bits. For example, size 22 and code point 0x41 with no shape give (22 << 32) | 0x41.
  const std::uint64_t sizeKey = (static_cast<std::uint64_t>(size) << 32) | (static_cast<std::uint64_t>(shape) << 24);
  std::int32_t x = 0;
  for (std::size_t i = 0; i < text.size();) {
    const std::string_view seq = text.substr(i, SequenceLength(text, i));
    i += seq.size();
    // Masking to 24 bits keeps the code point from spilling into the shape bits of the key.
    const char32_t cp = DecodeSequence(seq) & 0xFFFFFF;
    auto glyph = face.glyphs.find(sizeKey | cp);
    if (glyph == face.glyphs.end()) {
      GlyphImage image = RenderGlyph(face.face, size, shape, cp, metrics->second.ascent);
      // The advance counts Shift-JIS bytes: a one-byte character takes one half cell, a two-byte
      // one takes two.
      image.bytes = ShiftJisLength(seq);  // the same for every sequence that decodes to cp
      glyph = face.glyphs.emplace(sizeKey | cp, std::move(image)).first;
    }
    // Layout holds pointers into face.glyphs. Nodes of an unordered_map keep their address across
    // rehashing, and no entry is erased, so the pointers last as long as the cache.
    layout.glyphs.push_back({x, &glyph->second});
    x = chk::Add(x, chk::Mul(glyph->second.bytes, cell));
  }
  for (const auto& [bit, bar] : {std::pair{fsUnderline, &metrics->second.underline},
                                 std::pair{fsStrikeOut, &metrics->second.strikeOut}}) {
    // A bar is made only when its style bit is set and the text has width, and it is never wider
    // than kMaxBarWidth.
    if ((style & bit) == 0 || x <= 0) continue;
    std::vector<PixelRow> rows = *bar;
    for (PixelRow& row : rows) row.to = std::min(x, kMaxBarWidth);
    layout.bars.push_back(MakeGlyphImage(rows));
  }
  // Bars go in last, at x 0, pointing into layout.bars. They are added only after layout.bars is
  // complete, so no reallocation moves them.
  for (const GlyphImage& bar : layout.bars) layout.glyphs.push_back({0, &bar});
}

// Holds the same lock as LayOutText, since the resolve goes through the shared cache.
std::string FontFileFor(const std::string& faceName) {
  FontCache& cache = Cache();
  const std::lock_guard<std::mutex> lock(cache.mutex);
  return cache.FileOf(faceName);
}

}  // namespace vexa

// GCC says it is built with AddressSanitizer one way, clang (the fuzz targets) another.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VEXA_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(VEXA_ADDRESS_SANITIZER)
// fontconfig 2.14 loses a few hundred bytes while parsing its own configuration on the first
// lookup; nothing the game holds can free them, so leak checks leave that library out.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif
