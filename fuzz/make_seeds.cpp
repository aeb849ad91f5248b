// Writes the fuzz targets' starting inputs into fuzz/seeds/<target>/ with the game's own code
// and libjpeg and zlib: JPEG variants, saves of every kind the game writes, small glyph files,
// raw and gzip deflate data, CP932 and UTF-8 texts. Run by hand when a format changes; the
// seeds it wrote are kept in the repository.
//   build/fuzz/make_seeds fuzz/seeds
#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "lib/BrixSaveLoad.h"
#include "lib/GlyphFile.h"
#include "lib/ShiftJis.h"
#include "session/ReplayFile.h"
#include "session/WindowSettings.h"
#include "record/GameRecord.h"
#include "record/UnitData.h"

namespace fs = std::filesystem;

namespace {

fs::path root;

void Write(const std::string& name, const std::string& bytes) {
  const fs::path path = root / name;
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A small picture with edges and gradients, so every coefficient band carries something.
struct JpegVariant {
  const char* name;
  J_COLOR_SPACE space;
  int components;
  bool progressive;
  int restartRows;
  int subsample;  // luma sampling factor, both ways
  int quality;
};

std::string Jpeg(const JpegVariant& v, int width, int height) {
  jpeg_compress_struct c{};
  jpeg_error_mgr err{};
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &out, &size);
  c.image_width = static_cast<JDIMENSION>(width);
  c.image_height = static_cast<JDIMENSION>(height);
  c.input_components = v.components;
  c.in_color_space = v.space;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, v.quality, TRUE);
  if (v.components == 3) {
    c.comp_info[0].h_samp_factor = c.comp_info[0].v_samp_factor = v.subsample;
  }
  if (v.progressive) jpeg_simple_progression(&c);
  c.restart_in_rows = v.restartRows;
  jpeg_start_compress(&c, TRUE);
  std::vector<unsigned char> row(static_cast<std::size_t>(width * v.components));
  while (c.next_scanline < c.image_height) {
    const int y = static_cast<int>(c.next_scanline);
    for (int x = 0; x < width; ++x)
      for (int k = 0; k < v.components; ++k)
        row[static_cast<std::size_t>(x * v.components + k)] =
            static_cast<unsigned char>(((x * (k + 3) + y * (5 - k)) ^ (x / 4 % 2 ? 0x55 : 0)) & 0xff);
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&c, rows, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  std::string bytes(reinterpret_cast<const char*>(out), size);
  std::free(out);
  return bytes;
}

std::string Deflate(const std::string& data, int windowBits, int strategy, int level) {
  z_stream z{};
  deflateInit2(&z, level, Z_DEFLATED, windowBits, 8, strategy);
  std::string out(deflateBound(&z, data.size()) + 32, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_seeds SEEDS_FOLDER\n";
    return 2;
  }
  root = fs::absolute(argv[1]);

  // JPEG: the variants the loader must tell apart.
  const JpegVariant variants[] = {
      {"baseline", JCS_RGB, 3, false, 0, 1, 75},    {"progressive", JCS_RGB, 3, true, 0, 2, 60},
      {"grey", JCS_GRAYSCALE, 1, false, 0, 1, 70},  {"grey-progressive", JCS_GRAYSCALE, 1, true, 0, 1, 50},
      {"cmyk", JCS_CMYK, 4, false, 0, 1, 60},       {"restart", JCS_RGB, 3, false, 1, 2, 60},
      {"subsampled", JCS_RGB, 3, false, 0, 2, 40},  {"progressive-restart", JCS_RGB, 3, true, 1, 2, 30},
  };
  for (const auto& v : variants) Write(std::string("jpeg/") + v.name + ".jpg", Jpeg(v, 24, 17));

  // Saves of every kind the game writes: a first save, each stage it can be saved at, stats
  // at their limits, much experience, many trainings.
  const vexa::SaveBlock saves[] = {
      {0, 50, 5, 100, 1, 0},       {3, 70, 7, 110, 2, 1},      {12, 100, 12, 140, 5, 7},
      {0, 255, 255, 255, 9, 40},   {999, 250, 60, 200, 9, 3},  {999, 255, 255, 255, 9, 2147483647},
      {1, 50, 5, 100, 1, 100000},
  };
  const fs::path here = fs::current_path();
  for (std::size_t i = 0; i < std::size(saves); ++i) {
    fs::current_path(root.parent_path());
    if (vexa::SaveGameBlock(saves[i]) != vexa::ResultSuccess) return 1;
    std::ifstream in("save.dat", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fs::remove("save.dat");
    fs::current_path(here);
    Write("save/stage" + std::to_string(saves[i].stage) + "-" + std::to_string(i) + ".dat", bytes);
  }

  // Glyph files: a few characters of each kind at two sizes and shapes, as the build's
  // capture makes them (the printable ASCII comes with every capture).
  {
    const std::vector<char32_t> few = {U'A', U'g', U'.', U'あ', U'ア', U'漢', U'ｱ', U'！'};
    vexa::GlyphFile file = vexa::CaptureGlyphs("ＭＳ ゴシック", {{16, vexa::fsBold}, {9, 0}}, few);
    Write("glyphs/two-shapes.bin", vexa::EncodeGlyphFile(file));
    file.sets.resize(1);
    Write("glyphs/one-shape.bin", vexa::EncodeGlyphFile(file));
  }

  // The texts: the game's characters in UTF-8 and CP932, half-width katakana among them.
  const std::string texts[] = {
      "【V.E.X.A.レポート】Stage3／修行回数2／ＨＰ70／攻撃7／ＡＰ110／EXP3",
      "ヒット！ ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿ ~\\",
      "Hit! The enemy guards. 0123456789",
  };
  for (std::size_t i = 0; i < std::size(texts); ++i) {
    Write("cp932/utf8-" + std::to_string(i) + ".txt", texts[i]);
    Write("cp932/sjis-" + std::to_string(i) + ".txt", vexa::ToShiftJis(texts[i]).value());
  }

  // Deflate: stored, fixed and dynamic blocks, raw and as gzip members.
  const std::string plain = std::string(texts[0]) + texts[2] + std::string(300, 'z') + texts[1];
  Write("inflate/stored.raw", Deflate(plain, -15, Z_DEFAULT_STRATEGY, 0));
  Write("inflate/fixed.raw", Deflate(plain, -15, Z_FIXED, 6));
  Write("inflate/dynamic.raw", Deflate(plain, -15, Z_DEFAULT_STRATEGY, 9));
  Write("inflate/runs.raw", Deflate(std::string(5000, 'a'), -15, Z_RLE, 9));
  Write("inflate/empty.raw", Deflate("", -15, Z_DEFAULT_STRATEGY, 6));
  // gzip -n: no name, no time, as the Windows build packs its files.
  std::string gz = Deflate(plain, 15 + 16, Z_DEFAULT_STRATEGY, 9);
  gz[4] = gz[5] = gz[6] = gz[7] = '\0';
  Write("inflate/member.gz", gz);

  // Window settings as the game writes them.
  const vexa::WindowSettings settings[] = {
      {1, false, {}}, {3, true, vexa::Language::English}, {8, false, vexa::Language::Japanese}};
  for (std::size_t i = 0; i < std::size(settings); ++i) {
    const fs::path path = root / ("settings/window-" + std::to_string(i) + ".conf");
    fs::create_directories(path.parent_path());
    if (!vexa::WriteWindowSettings(path.string(), settings[i])) return 1;
  }

  // Command lines, one argument a line, with every option that takes a number.
  const std::string lines[] = {
      "--replay\nx.replay\n--seed\n4294967295\n--steps\n600\n--lang\nen\n--trace\n-\n",
      "--scale\n3\n--fullscreen\n--mute\n--dir\nd\n",
      "--record\nr.replay\n--scale\n0\n--lang\nja\n",
      "--replay\nx.replay\n--steps\n9223372036854775807\n--seed\n010\n--frames\nf\n",
  };
  for (std::size_t i = 0; i < std::size(lines); ++i) Write("cmdline/args-" + std::to_string(i) + ".txt", lines[i]);

  // A short self-contained replay: a save, the language, a language switch and each kind of event.
  {
    std::string save;
    const fs::path back = fs::current_path();
    fs::current_path(root.parent_path());
    vexa::SaveGameBlock(vexa::SaveBlock{12, 100, 12, 140, 5, 7});
    const vexa::SaveImage image = vexa::TBrixSaveLoad::ReadImage();
    fs::remove("save.dat");
    fs::current_path(back);
    std::string replay = "vexa-replay 1\nseed 7\nsteps 30\nlang en\nsave " + vexa::FormatSaveBytes(image) + "\n";
    replay += "0 move none 300 200\n2 down right 300 200\n2 up right 300 200\n3 down left 310 200\n"
              "3 up left 310 200\n5 lang ja\n9 move left+right -5 900\n12 down middle 2147483647 -2147483648\n";
    Write("replay/menu.replay", replay);
    Write("replay/no-steps.replay", "vexa-replay 1\n0 move none 10 10\n4 down left 590 440\n");
  }
  return 0;
}
