#include "lib/FrameChecksum.h"

#include <libdeflate.h>

#include <vector>

namespace vexa {

std::uint32_t FrameCrc(const TBrixBitmap& frame) {
  const std::vector<ColorTriple>& pixels = frame.Pixels();
  // ColorTriple is exactly blue, green, red with no padding, so the storage is the byte stream.
  // Every trace record sums a whole frame: libdeflate's carry-less-multiply CRC is the
  // same CRC-32 as zlib's, about three times faster.
  return libdeflate_crc32(0, pixels.data(), pixels.size() * sizeof(ColorTriple));
}

std::uint32_t FrameCrcAfter(BlockSums&, const TBrixBitmap& frame, const FrameDamage&) { return FrameCrc(frame); }

}  // namespace vexa
