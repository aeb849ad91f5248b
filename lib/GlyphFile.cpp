/*
 * Records the glyphs the text code draws for one face, at chosen sizes and bold or italic shapes,
 * and stores them in a binary file so that text can later be laid out from that file alone.
 * CaptureGlyphs gets each glyph and the bar rows from LayOutText. EncodeGlyphFile writes them as
 * the magic line, little-endian fields and one-bit-per-pixel bitmaps. DecodeGlyphFile reads them
 * back, checking every count and bound against the bytes left. LayOutFromGlyphs fills a TextLayout
 * that points into the decoded GlyphFile.
 */
#include "lib/GlyphFile.h"

#include <algorithm>
#include <bit>
#include <set>

#include "lib/BrixBmp.h"
#include "lib/Checked.h"
#include "lib/ShiftJis.h"
#include "lib/Utf8Sequence.h"

namespace vexa {

namespace {

constexpr std::string_view kMagic = "VEXAGLYPHS1\n";
// Wider than any picture the game makes; a longer bar would only be cut off (as on the desktop).
constexpr std::int32_t kMaxBarWidth = 32000;


// Lays out the letter A with a bar style and returns the rows of its first bar, with the top
// included and the bottom excluded, so top 10 and bottom 12 give rows 10 and 11. Only the rows are
// kept, because LayOutFromGlyphs redraws each bar at the text's own width.
std::vector<std::int32_t> BarRows(const std::string& face, std::int32_t size, std::uint8_t style) {
  TextLayout layout;
  LayOutText(face, size, style, "A", layout);
  std::vector<std::int32_t> rows;
  if (layout.bars.empty()) throw VexaError("the text code drew no bar for style " + std::to_string(style));
  for (std::int32_t r = layout.bars[0].top; r < layout.bars[0].bottom; ++r) rows.push_back(r);
  return rows;
}

// Writes the least significant byte first, so U32(0x01020304) adds 04 03 02 01. U8 keeps only the
// low byte it is given. Text puts a 32-bit length in front of the bytes, so a string may hold any
// byte.
class Writer {
 public:
  void U8(std::uint32_t v) { out_.push_back(static_cast<char>(v & 0xFF)); }
  void U32(std::uint32_t v) {
    for (int k = 0; k < 4; ++k) U8(v >> (8 * k));
  }
  void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
  void Text(std::string_view s) {
    U32(static_cast<std::uint32_t>(s.size()));
    out_.append(s);
  }
  std::string& Bytes() { return out_; }

 private:
  std::string out_;
};

// Reads back what Writer writes, in the same order, and throws VexaError instead of reading past
// the end. Need compares against the bytes left rather than adding to `at_`, so a huge length from
// a damaged file cannot wrap around.
class Reader {
 public:
  explicit Reader(std::string_view in) : in_(in) {}
  std::uint32_t U8() {
    Need(1);
    return static_cast<unsigned char>(in_[at_++]);
  }
  std::uint32_t U32() {
    std::uint32_t v = 0;
    for (int k = 0; k < 4; ++k) v |= U8() << (8 * k);
    return v;
  }
  std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
  std::string Text() {
    const std::uint32_t n = U32();
    Need(n);
    std::string s(in_.substr(at_, n));
    at_ += n;
    return s;
  }
  // A count of things that each take at least `each` bytes, checked against what is left.
  std::uint32_t Count(std::size_t each) {
    const std::uint32_t n = U32();
    // A count is refused here, before anything is allocated for it, so a damaged count cannot ask
    // for memory that the file could never fill.
    Need(static_cast<std::size_t>(n) * each);
    return n;
  }
  std::string_view Bytes(std::size_t n) {
    Need(n);
    const std::string_view bytes = in_.substr(at_, n);
    at_ += n;
    return bytes;
  }
  bool AtEnd() const { return at_ == in_.size(); }
  void Need(std::size_t n) const {
    if (n > in_.size() - at_) throw VexaError("the glyph file ends early");
  }

 private:
  std::string_view in_;
  std::size_t at_ = 0;
};

void WriteRows(Writer& w, const std::vector<std::int32_t>& rows) {
  w.U32(static_cast<std::uint32_t>(rows.size()));
  for (std::int32_t r : rows) w.I32(r);
}

// Glyphs are a cell or two; anything further is a damaged file, not a glyph. The bounds also
// keep every pixel's row and column within its 16 bits.
constexpr std::int32_t kFarthest = 4096;

std::vector<std::int32_t> ReadRows(Reader& r) {
  std::vector<std::int32_t> rows(r.Count(4));
  for (std::int32_t& row : rows) {
    row = r.I32();
    if (row < -kFarthest || row >= kFarthest) throw VexaError("the glyph file holds a bar at an impossible row");
  }
  return rows;
}

// The lit pixels, row by row in the bits' own order. The page decodes every glyph while it
// starts, in its first, unoptimised code: whole bytes are counted and skipped, and each lit bit
// is found directly, rather than each pixel tested. Bits past the glyph's area are padding.
void DecodeGlyphBits(std::string_view bits, std::size_t area, GlyphImage& g) {
  const auto width = static_cast<std::size_t>(g.right - g.left);
  std::size_t lit = 0;
  for (const char b : bits) lit += static_cast<std::size_t>(std::popcount(static_cast<unsigned char>(b)));
  g.pixels.resize(lit);  // padding bits may be counted: cut to what is found below
  GlyphPixel* out = g.pixels.data();
  std::size_t row = 0, rowStart = 0;
  for (std::size_t at = 0; at < bits.size(); ++at) {
    // `b &= b - 1` clears the lowest set bit and countr_zero gives its position, so only lit bits
    // are visited, with k increasing.
    for (unsigned b = static_cast<unsigned char>(bits[at]); b != 0; b &= b - 1) {
      const std::size_t k = at * 8 + static_cast<std::size_t>(std::countr_zero(b));
      // Because k only increases, once one bit lies past the area the rest of this byte does too.
      // A glyph of width 0 has area 0 and so always leaves here, which keeps the loop below from
      // never ending.
      if (k >= area) break;
      // The row start only moves forward. With width 3, bit 7 moves it to 6, which gives row 2 and
      // column 1 from the glyph's top-left corner.
      while (k >= rowStart + width) {
        rowStart += width;
        ++row;
      }
      *out++ = {static_cast<std::int16_t>(g.top + static_cast<std::int32_t>(row)),
                static_cast<std::int16_t>(g.left + static_cast<std::int32_t>(k - rowStart))};
    }
  }
  g.pixels.resize(static_cast<std::size_t>(out - g.pixels.data()));
}

}  // namespace

// Encodes one code point as one to four UTF-8 bytes, chosen by its range. U+00E9 is below 0x800,
// so it becomes C3 A9.
std::string Utf8Of(char32_t cp) {
  std::string s;
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else if (cp < 0x800) {
    s += static_cast<char>(0xC0 | (cp >> 6));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    s += static_cast<char>(0xE0 | (cp >> 12));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (cp >> 18));
    s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return s;
}

// Always includes the printable ASCII characters from space to tilde, and adds each multi-byte
// character of `text`. The set sorts them and drops duplicates, and single bytes in the text add
// nothing.
std::vector<char32_t> CodePointsOf(std::string_view text) {
  std::set<char32_t> found;
  for (char32_t c = 0x20; c < 0x7F; ++c) found.insert(c);
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = SequenceLength(text, i);
    const char32_t cp = DecodeSequence(text.substr(i, n));
    i += n;
    if (n > 1) found.insert(cp);
  }
  return {found.begin(), found.end()};
}

// Underline and strike-out are masked off the shape because a set keeps them only as rows. Each
// glyph image is copied out of the layout, since the same layout object is passed to every call.
GlyphFile CaptureGlyphs(const std::string& face, const std::vector<GlyphShape>& shapes,
                        const std::vector<char32_t>& codePoints) {
  GlyphFile file;
  file.face = face;
  for (const GlyphShape& shape : shapes) {
    GlyphSet set;
    set.size = shape.size;
    set.shape = shape.shape & (fsBold | fsItalic);
    set.underlineRows = BarRows(face, shape.size, set.shape | fsUnderline);
    set.strikeOutRows = BarRows(face, shape.size, set.shape | fsStrikeOut);
    TextLayout layout;
    for (char32_t cp : codePoints) {
      LayOutText(face, shape.size, set.shape, Utf8Of(cp), layout);
      set.glyphs.emplace(cp, *layout.glyphs.at(0).image);
    }
    file.sets.push_back(std::move(set));
  }
  return file;
}

// Each glyph as its bounds and a bitmap of them, one bit a pixel, row by row.
std::string EncodeGlyphFile(const GlyphFile& file) {
  Writer w;
  w.Bytes().append(kMagic);
  w.Text(file.face);
  w.U32(static_cast<std::uint32_t>(file.sets.size()));
  for (const GlyphSet& set : file.sets) {
    w.I32(set.size);
    w.U8(set.shape);
    WriteRows(w, set.underlineRows);
    WriteRows(w, set.strikeOutRows);
    w.U32(static_cast<std::uint32_t>(set.glyphs.size()));
    for (const auto& [cp, g] : set.glyphs) {
      w.U32(cp);
      w.U8(static_cast<std::uint32_t>(g.bytes));
      w.I32(g.top);
      w.I32(g.left);
      w.I32(g.bottom);
      w.I32(g.right);
      const std::int32_t width = g.right - g.left;
      // Uses one bit per pixel of the bounding box, rounded up to whole bytes. A glyph 5 wide and
      // 3 high has area 15, takes 2 bytes, and its last bit is padding.
      std::vector<std::uint8_t> bits((static_cast<std::size_t>(width) * static_cast<std::size_t>(g.bottom - g.top) + 7) / 8);
      for (const GlyphPixel& p : g.pixels) {
        // Pixels are numbered across rows from the top-left corner. In a glyph 5 wide, the pixel
        // one row down and two columns in is bit 7, the high bit of the first byte.
        const std::size_t k = static_cast<std::size_t>((p.row - g.top) * width + (p.col - g.left));
        bits[k / 8] = static_cast<std::uint8_t>(bits[k / 8] | (1u << (k % 8)));
      }
      for (std::uint8_t b : bits) w.U8(b);
    }
  }
  return std::move(w.Bytes());
}

GlyphFile DecodeGlyphFile(std::string_view bytes) {
  if (bytes.substr(0, kMagic.size()) != kMagic) throw VexaError("not a glyph file");
  Reader r(bytes.substr(kMagic.size()));
  GlyphFile file;
  file.face = r.Text();
  // A set takes at least 13 bytes: 4 for its size, 1 for its shape and two row counts of 4 bytes
  // each.
  file.sets.resize(r.Count(13));
  for (GlyphSet& set : file.sets) {
    set.size = r.I32();
    set.shape = static_cast<std::uint8_t>(r.U8());
    set.underlineRows = ReadRows(r);
    set.strikeOutRows = ReadRows(r);
    // A glyph takes at least 21 bytes before its bitmap: 4 for the code point, 1 for `bytes` and 4
    // for each of the four bounds.
    const std::uint32_t count = r.Count(21);
    for (std::uint32_t n = 0; n < count; ++n) {
      GlyphImage g;
      const char32_t cp = r.U32();
      g.bytes = static_cast<std::int32_t>(r.U8());
      g.top = r.I32();
      g.left = r.I32();
      g.bottom = r.I32();
      g.right = r.I32();
      const std::int64_t width = std::int64_t{g.right} - g.left;
      const std::int64_t height = std::int64_t{g.bottom} - g.top;
      // Within these bounds the area is at most 4096 squared, so the bitmap size cannot overflow
      // and every pixel position fits in 16 bits.
      if (width < 0 || height < 0 || width > kFarthest || height > kFarthest || g.top < -kFarthest ||
          g.left < -kFarthest || g.bottom > kFarthest || g.right > kFarthest)
        throw VexaError("the glyph file holds impossible bounds for U+" + std::to_string(cp));
      const std::size_t area = static_cast<std::size_t>(width * height);
      const std::string_view bits = r.Bytes((area + 7) / 8);
      DecodeGlyphBits(bits, area, g);
      set.glyphs.emplace(cp, std::move(g));
    }
  }
  if (!r.AtEnd()) throw VexaError("the glyph file has bytes after its last glyph");
  return file;
}

void LayOutFromGlyphs(const GlyphFile& file, const std::string& faceName, std::int32_t size, std::uint8_t style,
                      std::string_view text, TextLayout& layout) {
  layout.glyphs.clear();
  layout.bars.clear();
  // Empty text returns an empty layout before the face is checked, so it never throws.
  if (text.empty()) return;
  if (faceName != file.face) throw VexaError("the glyph file holds \"" + file.face + "\", not \"" + faceName + "\"");
  const std::uint8_t shape = style & (fsBold | fsItalic);
  const auto set = std::find_if(file.sets.begin(), file.sets.end(),
                                [&](const GlyphSet& s) { return s.size == size && s.shape == shape; });
  if (set == file.sets.end())
    throw VexaError("the glyph file holds no glyphs of size " + std::to_string(size) + " in style " +
                    std::to_string(shape));
  const std::int32_t cell = HalfCellWidth(size, style);
  std::int32_t x = 0;
  for (std::size_t i = 0; i < text.size();) {
    const std::string_view seq = text.substr(i, SequenceLength(text, i));
    i += seq.size();
    const char32_t cp = DecodeSequence(seq) & 0xFFFFFF;
    const auto glyph = set->glyphs.find(cp);
    if (glyph == set->glyphs.end())
      throw VexaError("the glyph file holds no glyph for \"" + std::string(seq) + "\"");
    // This entry points at the file's own glyph, so the file must outlive the layout and stay
    // unchanged while it is used.
    layout.glyphs.push_back({x, &glyph->second});
    x = chk::Add(x, chk::Mul(glyph->second.bytes, cell));
  }
  for (const auto& [bit, rows] : {std::pair{fsUnderline, &set->underlineRows},
                                  std::pair{fsStrikeOut, &set->strikeOutRows}}) {
    // A bar is drawn only when its style bit is set and the pen has moved. It runs from column 0
    // to the pen position, cut at kMaxBarWidth.
    if ((style & bit) == 0 || x <= 0) continue;
    std::vector<PixelRow> bar;
    for (std::int32_t row : *rows) bar.push_back({row, 0, std::min(x, kMaxBarWidth)});
    layout.bars.push_back(MakeGlyphImage(bar));
  }
  // Bar entries are added only after every bar is in layout.bars, because adding to that vector
  // could move the bars and leave earlier pointers dangling.
  for (const GlyphImage& bar : layout.bars) layout.glyphs.push_back({0, &bar});
}

}  // namespace vexa
