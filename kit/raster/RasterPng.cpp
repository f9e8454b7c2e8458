// PNG decoding through libpng. Every colour type and depth is expanded to
// 8-bit RGBA (palette and gray expanded, transparency chunks turned into
// alpha, 16-bit channels scaled with rounding), then packed.
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "Raster.h"

namespace {

struct MemoryReader {
  const unsigned char* data;
  size_t size;
  size_t pos;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t count) {
  auto* r = static_cast<MemoryReader*>(png_get_io_ptr(png));
  if (count > r->size - r->pos) png_error(png, "truncated data");
  std::memcpy(out, r->data + r->pos, count);
  r->pos += count;
}

void FileRead(png_structp png, png_bytep out, png_size_t count) {
  auto* f = static_cast<std::FILE*>(png_get_io_ptr(png));
  if (std::fread(out, 1, count, f) != count) png_error(png, "truncated file");
}

// A bad image is an ordinary outcome here: no messages on stderr.
void IgnoreWarning(png_structp, png_const_charp) {}
void FailQuietly(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// The libpng part, free of C++ objects with destructors because errors
// return through longjmp. Fills rgba (width * height * 4 bytes, allocated
// by the callback) and returns false on any error.
struct Decoded {
  png_uint_32 width = 0, height = 0;
  unsigned char* rgba = nullptr;
};

bool Decode(png_rw_ptr readFn, void* io, Decoded* out, unsigned char* (*alloc)(size_t)) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, FailQuietly, IgnoreWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  png_bytep* volatile rows = nullptr;
  if (setjmp(png_jmpbuf(png))) {
    std::free(rows);
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, io, readFn);
  // libpng checks the header against the bound before any row is read.
  png_set_user_limits(png, kRasterMaxPngSide, kRasterMaxPngSide);
  png_read_info(png, info);
  const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
  const int colorType = png_get_color_type(png, info);
  png_set_expand(png);  // palette -> RGB, gray < 8 bits -> 8, tRNS -> alpha
  png_set_scale_16(png);
  if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);  // only where no alpha exists
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != static_cast<size_t>(w) * 4) png_error(png, "unexpected layout");
  out->rgba = alloc(static_cast<size_t>(w) * h * 4);
  if (!out->rgba) png_error(png, "out of memory");
  rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * h));
  if (!rows) png_error(png, "out of memory");
  for (png_uint_32 j = 0; j < h; ++j) rows[j] = out->rgba + static_cast<size_t>(j) * w * 4;
  png_read_image(png, rows);
  png_read_end(png, nullptr);
  std::free(rows);
  png_destroy_read_struct(&png, &info, nullptr);
  out->width = w;
  out->height = h;
  return true;
}

unsigned char* AllocBytes(size_t n) { return static_cast<unsigned char*>(std::malloc(n)); }

RasterMemBitmap* Pack(const Decoded& d, RasterMemBitmap* dest) {
  std::unique_ptr<RasterMemBitmap> made;
  RasterMemBitmap* target = dest;
  if (!target) {
    made = std::make_unique<RasterMemBitmap>();
    target = made.get();
  }
  if (!target->resize(static_cast<int>(d.width), static_cast<int>(d.height))) return nullptr;
  for (png_uint_32 j = 0; j < d.height; ++j) {
    const unsigned char* s = d.rgba + static_cast<size_t>(j) * d.width * 4;
    RasterPixel* row = target->getBits() + static_cast<size_t>(j) * target->getRowSpan();
    for (png_uint_32 i = 0; i < d.width; ++i, s += 4) row[i] = RasterPack(s[0], s[1], s[2], s[3]);
  }
  made.release();
  return target;
}

RasterMemBitmap* Finish(bool ok, Decoded& d, RasterMemBitmap* dest) {
  RasterMemBitmap* result = ok ? Pack(d, dest) : nullptr;
  std::free(d.rgba);
  if (!result && dest) dest->resize(0, 0);
  return result;
}

}  // namespace

RasterMemBitmap* RasterLoadPNGFromMemory(const void* data, size_t size, RasterMemBitmap* dest) {
  if (!data || size < 8 || png_sig_cmp(static_cast<png_const_bytep>(data), 0, 8) != 0) {
    if (dest) dest->resize(0, 0);
    return nullptr;
  }
  MemoryReader reader{static_cast<const unsigned char*>(data), size, 0};
  Decoded d;
  const bool ok = Decode(ReadFromMemory, &reader, &d, AllocBytes);
  return Finish(ok, d, dest);
}

RasterMemBitmap* RasterLoadPNG(const char* path, RasterMemBitmap* dest) {
  std::FILE* f = path ? std::fopen(path, "rb") : nullptr;
  if (!f) {
    if (dest) dest->resize(0, 0);
    return nullptr;
  }
  unsigned char sig[8];
  const bool isPng = std::fread(sig, 1, 8, f) == 8 && png_sig_cmp(sig, 0, 8) == 0;
  Decoded d;
  bool ok = false;
  if (isPng) {
    std::rewind(f);
    ok = Decode(FileRead, f, &d, AllocBytes);
  }
  std::fclose(f);
  return Finish(ok, d, dest);
}
