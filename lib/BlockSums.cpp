#include "lib/BlockSums.h"

#include <algorithm>
#include <cstring>

#include "lib/Crc32.h"

namespace vexa {

namespace {

constexpr std::uint32_t kPoly = 0xEDB88320u;

// a * b modulo the polynomial, bits reflected as the sums are (zlib's multmodp).
std::uint32_t MultModP(std::uint32_t a, std::uint32_t b) {
  std::uint32_t p = 0;
  for (std::uint32_t m = 1u << 31; m != 0; m >>= 1) {
    if ((a & m) != 0) p ^= b;
    b = (b & 1) != 0 ? (b >> 1) ^ kPoly : b >> 1;
  }
  return p;
}

// Feeding n zero bytes to the bare register multiplies it by x^(8n), so starting from 1
// (the top bit, reflected) leaves x^(8n). Crc32 conditions its register, hence the inversions.
std::uint32_t PowerFor(std::size_t bytes) {
  const std::vector<std::uint8_t> zeros(bytes, 0);
  return ~Crc32(~(1u << 31), zeros.data(), zeros.size());
}

using ShiftTables = std::array<std::array<std::uint32_t, 256>, 4>;

// Multiplying by a fixed power is linear, so one table per byte of the sum.
void MakeShift(ShiftTables& t, std::uint32_t power) {
  for (std::uint32_t k = 0; k < 4; ++k)
    for (std::uint32_t b = 0; b < 256; ++b) t[k][b] = MultModP(b << (8 * k), power);
}

std::uint32_t Shift(const ShiftTables& t, std::uint32_t c) {
  return t[0][c & 0xFF] ^ t[1][(c >> 8) & 0xFF] ^ t[2][(c >> 16) & 0xFF] ^ t[3][c >> 24];
}

// Whole words, with one branch a block: a byte loop or a branch a word here would cost as
// much as the sums it spares.
bool SameBlock(const std::uint8_t* a, const std::uint8_t* b, std::size_t n) {
  if (n == BlockSums::kBlock) {
    std::uint64_t diff = 0;
    for (std::size_t i = 0; i < BlockSums::kBlock; i += 8) {
      std::uint64_t x;
      std::uint64_t y;
      std::memcpy(&x, a + i, 8);
      std::memcpy(&y, b + i, 8);
      diff |= x ^ y;
    }
    return diff == 0;
  }
  return std::memcmp(a, b, n) == 0;
}

void Restart(BlockSums& s, const std::uint8_t* data, std::size_t size) {
  s.size = size;
  MakeShift(s.shift, PowerFor(BlockSums::kBlock));
  MakeShift(s.groupShift, PowerFor(BlockSums::kBlock * BlockSums::kGroup));
  s.groupSums.assign(size / BlockSums::kBlock / BlockSums::kGroup, 0);
  s.groupStale.assign(s.groupSums.size(), true);
  s.tailShift = PowerFor(size % BlockSums::kBlock);
  s.last.assign(data, data + size);
  s.sums.resize((size + BlockSums::kBlock - 1) / BlockSums::kBlock);
  for (std::size_t i = 0; i < s.sums.size(); ++i) {
    const std::size_t at = i * BlockSums::kBlock;
    s.sums[i] = Crc32(0, data + at, std::min(BlockSums::kBlock, size - at));
  }
}

// One block brought up to date, when it differs from the one last summed.
void Refresh(BlockSums& s, const std::uint8_t* data, std::size_t block) {
  const std::size_t at = block * BlockSums::kBlock;
  const std::size_t n = std::min(BlockSums::kBlock, s.size - at);
  if (SameBlock(data + at, s.last.data() + at, n)) return;
  s.sums[block] = Crc32(0, data + at, n);
  std::memcpy(s.last.data() + at, data + at, n);
  const std::size_t group = block / BlockSums::kGroup;
  if (group < s.groupStale.size()) s.groupStale[group] = true;
}

std::uint32_t Joined(BlockSums& s) {
  constexpr std::size_t kG = BlockSums::kGroup;
  std::uint32_t whole = 0;  // the sum of nothing; shifting it is still nothing
  for (std::size_t g = 0; g < s.groupSums.size(); ++g) {
    if (s.groupStale[g]) {
      std::uint32_t joined = 0;
      for (std::size_t i = g * kG; i < (g + 1) * kG; ++i) joined = Shift(s.shift, joined) ^ s.sums[i];
      s.groupSums[g] = joined;
      s.groupStale[g] = false;
    }
    whole = Shift(s.groupShift, whole) ^ s.groupSums[g];
  }
  const std::size_t full = s.size / BlockSums::kBlock;
  for (std::size_t i = s.groupSums.size() * kG; i < full; ++i) whole = Shift(s.shift, whole) ^ s.sums[i];
  if (full < s.sums.size()) whole = MultModP(whole, s.tailShift) ^ s.sums[full];
  return whole;
}

}  // namespace

std::uint32_t SumByBlocks(BlockSums& sums, const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  if (sums.size != size) {
    Restart(sums, data, size);
  } else {
    for (std::size_t i = 0; i < sums.sums.size(); ++i) Refresh(sums, data, i);
  }
  return Joined(sums);
}

std::uint32_t SumByBlocks(BlockSums& sums, const std::uint8_t* data, std::size_t size,
                          const std::vector<ByteRange>& mayDiffer) {
  if (size == 0 || sums.size != size) return SumByBlocks(sums, data, size);
  for (const ByteRange& r : mayDiffer) {
    if (r.size == 0 || r.at >= size) continue;
    const std::size_t end = r.at + std::min(r.size, size - r.at);
    for (std::size_t i = r.at / BlockSums::kBlock; i * BlockSums::kBlock < end; ++i) Refresh(sums, data, i);
  }
  return Joined(sums);
}

}  // namespace vexa
