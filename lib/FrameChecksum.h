#pragma once
// The checksum a trace gives every frame.
#include <cstdint>

#include "lib/BlockSums.h"
#include "lib/BrixBmp.h"

namespace vexa {

// CRC-32 (zlib's and PNG's) of the pixels, rows top to bottom, blue, green, red, no padding.
std::uint32_t FrameCrc(const TBrixBitmap& frame);

// The same sum, frame after frame: `damage`, when known, holds every pixel that changed since
// the frame `kept` last summed, and an edition without a fast whole-frame sum sums only those
// parts again. The desktop sums every byte all the same, so its traces stay the reference the
// other editions' are proven against.
std::uint32_t FrameCrcAfter(BlockSums& kept, const TBrixBitmap& frame, const FrameDamage& damage);

}  // namespace vexa
