// Any bytes as raw deflate data and as a gzip member: refused, or the bytes zlib unpacks.
#include <zlib.h>

#include <cstdlib>
#include <span>
#include <vector>

#include "lib/Crc32.h"
#include "lib/Inflate.h"

namespace {

constexpr std::size_t Limit = 1 << 20;

// zlib's unpacking of the raw data, when it ends within the limit.
std::optional<std::vector<std::uint8_t>> ZlibInflate(std::span<const std::uint8_t> packed) {
  z_stream z{};
  if (inflateInit2(&z, -15) != Z_OK) std::abort();
  static std::vector<std::uint8_t> out(Limit + 1);  // once: clearing a megabyte per input is most of the time
  z.next_in = const_cast<Bytef*>(packed.data());
  z.avail_in = static_cast<uInt>(packed.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  const int rc = inflate(&z, Z_FINISH);
  const std::size_t made = z.total_out;
  inflateEnd(&z);
  if (rc != Z_STREAM_END || made > Limit) return std::nullopt;
  return std::vector<std::uint8_t>(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(made));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  const auto ours = vexa::Inflate(bytes, Limit);
  const auto theirs = ZlibInflate(bytes);
  if (ours && (!theirs || *ours != *theirs)) std::abort();
  if (auto whole = vexa::Gunzip(bytes)) {
    const auto sums = vexa::GzipSumsOf(bytes);
    if (!sums || sums->size != whole->size() || sums->crc != vexa::Crc32(0, whole->data(), whole->size()))
      std::abort();
  }
  return 0;
}
