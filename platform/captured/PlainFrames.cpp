// Frame sums without zlib or libdeflate; PNG frames are the Linux desktop tools' business.
#include "lib/BlockSums.h"
#include "lib/Checked.h"
#include "lib/FrameChecksum.h"
#include "lib/PerThread.h"
#include "lib/PngFile.h"

namespace vexa {

void WritePng(const std::string& path, const TBrixBitmap&) {
  throw VexaError("cannot write " + path + ": this edition does not write PNG frames");
}

std::uint32_t FrameCrc(const TBrixBitmap& frame) {
  // A trace sums the frame every step, and most steps change a few small parts: the blocks
  // kept from the last call spare summing the rest again. One per thread, so callers need no lock.
  VEXA_PER_THREAD BlockSums sums;
  const std::vector<ColorTriple>& pixels = frame.Pixels();
  return SumByBlocks(sums, reinterpret_cast<const std::uint8_t*>(pixels.data()), pixels.size() * sizeof(ColorTriple));
}

std::uint32_t FrameCrcAfter(BlockSums& kept, const TBrixBitmap& frame, const FrameDamage& damage) {
  const std::vector<ColorTriple>& pixels = frame.Pixels();
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(pixels.data());
  const std::size_t size = pixels.size() * sizeof(ColorTriple);
  if (!damage.known) return SumByBlocks(kept, bytes, size);
  // Each damaged rectangle is a run of bytes a row.
  std::vector<ByteRange> rows;
  const PixelRect all{0, 0, frame.Width(), frame.Height()};
  for (const PixelRect& r : damage.rects) {
    const PixelRect in = Intersection(r, all);
    if (in.Empty()) continue;
    for (std::int32_t y = in.top; y < in.bottom; ++y)
      rows.push_back({(std::size_t(y) * std::size_t(all.right) + std::size_t(in.left)) * sizeof(ColorTriple),
                      std::size_t(in.right - in.left) * sizeof(ColorTriple)});
  }
  return SumByBlocks(kept, bytes, size, rows);
}

}  // namespace vexa
