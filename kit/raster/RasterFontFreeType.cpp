// Fonts on Linux: FreeType faces sized by cell height as GDI sizes them,
// glyphs rendered once per font and kept.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "RasterFontFaces.h"
#include "RasterText.h"

using namespace raster_detail;

namespace {

struct Glyph {
  int width = 0, height = 0;
  int left = 0;  // from the pen position
  int top = 0;   // from the cell's top
  int advance = 0;
  std::vector<uint8_t> coverage;
};

// One FreeType library and the font files in memory, for the whole process.
struct FontFiles {
  std::mutex lock;  // FreeType's library is not safe to share unguarded
  FT_Library library = nullptr;
  std::map<std::string, std::shared_ptr<const std::vector<FT_Byte>>> files;
};

FontFiles& Files() {
  static FontFiles* files = new FontFiles;  // outlives every font, never torn down
  return *files;
}

// A code point from UTF-8; a byte that does not start a valid sequence is
// taken as Latin-1, so 8-bit texts still show.
uint32_t NextCodePoint(const unsigned char*& p, const unsigned char* end) {
  const unsigned char c = *p;
  int extra = c >= 0xF0 && c < 0xF8 ? 3 : c >= 0xE0 ? 2 : c >= 0xC2 && c < 0xE0 ? 1 : 0;
  if (c >= 0xF8) extra = 0;
  if (extra == 0 || end - p <= extra) {
    ++p;
    return c;
  }
  uint32_t cp = c & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    if ((p[k] & 0xC0) != 0x80) {
      ++p;
      return c;
    }
    cp = (cp << 6) | (p[k] & 0x3F);
  }
  p += extra + 1;
  return cp;
}

}  // namespace

struct RasterFace {
  std::mutex lock;  // one FT_Face is used by one thread at a time
  FT_Face face = nullptr;
  std::shared_ptr<const std::vector<FT_Byte>> file;
  int lineHeight = 0, ascent = 0;
  bool mono = false;
  std::unordered_map<uint32_t, Glyph> glyphs;

  const Glyph& GlyphFor(uint32_t cp) {
    auto it = glyphs.find(cp);
    if (it != glyphs.end()) return it->second;
    Glyph g;
    // A face's own hints, but never the auto-hinter: on a face without hints
    // it rounds advances to whole pixels at small sizes (an 'm' of 6.9 pixels
    // becomes 5), so texts would measure and draw narrower than designed.
    const FT_Int32 load =
        FT_LOAD_RENDER | FT_LOAD_NO_AUTOHINT | (mono ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL);
    if (FT_Load_Char(face, cp, load) == 0) {
      const FT_GlyphSlot slot = face->glyph;
      const FT_Bitmap& bm = slot->bitmap;
      g.width = static_cast<int>(bm.width);
      g.height = static_cast<int>(bm.rows);
      g.left = slot->bitmap_left;
      g.top = ascent - slot->bitmap_top;
      g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
      g.coverage.resize(static_cast<size_t>(g.width) * g.height);
      for (int j = 0; j < g.height; ++j) {
        const unsigned char* src = bm.buffer + static_cast<ptrdiff_t>(j) * bm.pitch;
        for (int i = 0; i < g.width; ++i) {
          uint8_t v;
          if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
            v = (src[i >> 3] & (0x80 >> (i & 7))) ? 255 : 0;
          } else {
            v = bm.num_grays == 256 ? src[i] : static_cast<uint8_t>(src[i] * 255 / std::max(1, bm.num_grays - 1));
          }
          g.coverage[static_cast<size_t>(j) * g.width + i] = v;
        }
      }
    }
    return glyphs.emplace(cp, std::move(g)).first->second;
  }
};

RasterFontHandle RasterCreateFont(int height, int, int, int, int weight, int italic, int, int, int,
                                  int, int, int quality, int, const char* faceName) {
  const bool bold = weight >= 600;
  const std::string path = RasterFontFileFor(faceName, bold, italic != 0);
  FontFiles& fs = Files();
  auto made = std::make_unique<RasterFace>();
  {
    std::lock_guard<std::mutex> hold(fs.lock);
    if (!fs.library && FT_Init_FreeType(&fs.library) != 0) return nullptr;
    auto& file = fs.files[path];
    if (!file) {
      std::ifstream in(path, std::ios::binary);
      if (!in) {
        fs.files.erase(path);
        return nullptr;
      }
      file = std::make_shared<const std::vector<FT_Byte>>(std::istreambuf_iterator<char>(in),
                                                          std::istreambuf_iterator<char>());
    }
    made->file = file;
    if (FT_New_Memory_Face(fs.library, file->data(), static_cast<FT_Long>(file->size()), 0, &made->face) != 0)
      return nullptr;
  }
  FT_Face face = made->face;
  // GDI reads a positive height as the cell (ascent + descent from the
  // font's Windows metrics) and a negative one as the em size.
  double cellUnits = static_cast<double>(face->ascender) - face->descender;
  double ascentUnits = face->ascender;
  if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2))) {
    if (os2->usWinAscent + os2->usWinDescent > 0) {
      cellUnits = static_cast<double>(os2->usWinAscent) + os2->usWinDescent;
      ascentUnits = os2->usWinAscent;
    }
  }
  const double upem = face->units_per_EM > 0 ? face->units_per_EM : 2048.0;
  if (height == 0) height = 12;  // GDI's "default size"
  double ppem;
  if (height > 0) {
    ppem = height * upem / cellUnits;
    made->lineHeight = height;
  } else {
    ppem = -static_cast<double>(height);
    made->lineHeight = static_cast<int>(std::lround(cellUnits * ppem / upem));
  }
  made->ascent = static_cast<int>(std::lround(ascentUnits * ppem / upem));
  made->mono = quality == kRasterFontQualityNonAntialiased;
  if (FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(ppem * 64.0)), 72, 72) != 0) {
    RasterDeleteFont(made.release());
    return nullptr;
  }
  return made.release();
}

void RasterDeleteFont(RasterFontHandle font) {
  if (!font) return;
  {
    std::lock_guard<std::mutex> hold(Files().lock);
    if (font->face) FT_Done_Face(font->face);
  }
  delete font;
}

struct RasterCachedFont::Impl {
  RasterFontHandle font = nullptr;
  bool owns = false;
};

RasterCachedFont::RasterCachedFont() : mImpl(new Impl) {}

RasterCachedFont::~RasterCachedFont() {
  if (mImpl->owns) RasterDeleteFont(mImpl->font);
  delete mImpl;
}

bool RasterCachedFont::SetFromHFont(RasterFontHandle font, int flags) {
  if (!font) return false;
  if (mImpl->owns && mImpl->font != font) RasterDeleteFont(mImpl->font);
  mImpl->font = font;
  mImpl->owns = (flags & kOwnsHandle) != 0;
  return true;
}

int RasterFontLineHeight(RasterCachedFont::Impl* impl) { return impl->font ? impl->font->lineHeight : 0; }

int RasterFontMeasureLine(RasterCachedFont::Impl* impl, const char* text, int length) {
  RasterFace* f = impl->font;
  if (!f) return 0;
  std::lock_guard<std::mutex> hold(f->lock);
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  const auto* end = p + length;
  int width = 0;
  while (p < end) width += f->GlyphFor(NextCodePoint(p, end)).advance;
  return width;
}

void RasterFontDrawLine(RasterCachedFont::Impl* impl, RasterBitmap* bmp, int x, int y,
                        const char* text, int length, RasterPixel color, bool useAlpha) {
  RasterFace* f = impl->font;
  if (!f) return;
  std::lock_guard<std::mutex> hold(f->lock);
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  const auto* end = p + length;
  int pen = x;
  while (p < end) {
    const Glyph& g = f->GlyphFor(NextCodePoint(p, end));
    BlendCoverage(bmp, pen + g.left, y + g.top, g.coverage.data(), g.width, g.height, g.width, color, useAlpha);
    pen += g.advance;
  }
}
