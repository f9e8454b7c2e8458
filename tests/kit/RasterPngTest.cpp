// PNG decoding of every colour type the editor may meet. The fixtures are
// written here with libpng's own writer.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Raster.h"
#include "RasterTestUtil.h"

namespace {

// The defaults describe a 2 x 2 opaque 8-bit RGB image, and a case sets only what differs. The
// rows must match height, width and bit depth, because WritePng hands their pointers to libpng
// without checking lengths.
struct PngSpec {
  int width = 2, height = 2;
  int colorType = PNG_COLOR_TYPE_RGB;
  int bitDepth = 8;
  bool interlaced = false;
  std::vector<png_color> palette;
  std::vector<png_byte> paletteAlpha;      // tRNS for palette images
  bool grayTransparent = false;            // tRNS for gray images
  png_uint_16 grayTransparentValue = 0;
  std::vector<std::vector<png_byte>> rows;  // raw row bytes as stored
};

// libpng calls this with successive pieces of the stream, so each one is added at the end. The io
// pointer is the vector that WritePng registered.
void Append(png_structp png, png_bytep data, png_size_t n) {
  auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + n);
}
// Passed explicitly because libpng replaces a null flush function with its default, which would
// treat the io pointer as a FILE.
void NoFlush(png_structp) {}

// Takes the spec by value because libpng wants non-const row pointers, which the local copy can
// supply. Returns the encoded bytes, or an empty vector after recording a test failure.
std::vector<unsigned char> WritePng(PngSpec spec) {
  std::vector<unsigned char> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // setjmp returns 0 on the first pass. An error inside libpng jumps back here with a nonzero
  // value, and the branch frees the write structures and gives up.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    ADD_FAILURE() << "writing the fixture failed";
    return {};
  }
  png_set_write_fn(png, &out, Append, NoFlush);
  png_set_IHDR(png, info, spec.width, spec.height, spec.bitDepth, spec.colorType,
               spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  // Palette and transparency have to be set before png_write_info, which writes the chunks that
  // precede the image data.
  if (!spec.palette.empty()) png_set_PLTE(png, info, spec.palette.data(), static_cast<int>(spec.palette.size()));
  if (!spec.paletteAlpha.empty())
    png_set_tRNS(png, info, spec.paletteAlpha.data(), static_cast<int>(spec.paletteAlpha.size()), nullptr);
  if (spec.grayTransparent) {
    png_color_16 t{};
    // The transparent gray is given at the image's own bit depth, so a 1-bit image uses 0 or 1 and
    // not 0 or 255.
    t.gray = spec.grayTransparentValue;
    png_set_tRNS(png, info, nullptr, 0, &t);
  }
  png_write_info(png, info);
  std::vector<png_bytep> rows;
  for (auto& r : spec.rows) rows.push_back(r.data());
  // Takes complete rows even for an interlaced image; libpng splits them into the Adam7 passes
  // itself.
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// PNG stores 16-bit samples high byte first: 0x1234 is written as 0x12, then 0x34.
png_byte Hi(int v) { return static_cast<png_byte>(v >> 8); }
png_byte Lo(int v) { return static_cast<png_byte>(v & 0xFF); }

struct PngCase {
  const char* what;
  PngSpec spec;
  std::vector<RasterPixel> expected;  // row by row
};

// The order matters: other tests take the 8-bit gray case as index 1 and the gray with alpha case
// as index 3, so new cases belong at the end.
std::vector<PngCase> Cases() {
  std::vector<PngCase> cases;
  {
    PngCase c{"palette with transparency, 4 bits", {}, {}};
    c.spec.colorType = PNG_COLOR_TYPE_PALETTE;
    c.spec.bitDepth = 4;
    c.spec.palette = {{255, 0, 0}, {0, 128, 255}, {7, 8, 9}};
    c.spec.paletteAlpha = {255, 64};  // entry 2 stays opaque
    c.spec.rows = {{0x01}, {0x20}};   // (0,1) / (2,0), high nibble first
    c.expected = {RasterPack(255, 0, 0, 255), RasterPack(0, 128, 255, 64), RasterPack(7, 8, 9, 255),
                  RasterPack(255, 0, 0, 255)};
    cases.push_back(c);
  }
  {
    PngCase c{"gray, 8 bits", {}, {}};
    c.spec.colorType = PNG_COLOR_TYPE_GRAY;
    c.spec.rows = {{0, 77}, {128, 255}};
    c.expected = {RasterPack(0, 0, 0, 255), RasterPack(77, 77, 77, 255), RasterPack(128, 128, 128, 255),
                  RasterPack(255, 255, 255, 255)};
    cases.push_back(c);
  }
  {
    PngCase c{"gray, 1 bit, with a transparent value", {}, {}};
    c.spec.colorType = PNG_COLOR_TYPE_GRAY;
    c.spec.bitDepth = 1;
    c.spec.grayTransparent = true;
    c.spec.grayTransparentValue = 0;
    // The leftmost pixel is the highest bit, so the rows read 1, 0 and 0, 1. A 1 widens to 255,
    // while a 0 equals the transparent value and gets alpha 0.
    c.spec.rows = {{0x80}, {0x40}};
    c.expected = {RasterPack(255, 255, 255, 255), RasterPack(0, 0, 0, 0), RasterPack(0, 0, 0, 0),
                  RasterPack(255, 255, 255, 255)};
    cases.push_back(c);
  }
  {
    PngCase c{"gray with alpha", {}, {}};
    c.spec.colorType = PNG_COLOR_TYPE_GRAY_ALPHA;
    // Pairs of gray and alpha. The second pixel must keep its gray of 20 although its alpha is 0,
    // so colour is not multiplied by alpha on loading.
    c.spec.rows = {{10, 255, 20, 0}, {30, 128, 40, 1}};
    c.expected = {RasterPack(10, 10, 10, 255), RasterPack(20, 20, 20, 0), RasterPack(30, 30, 30, 128),
                  RasterPack(40, 40, 40, 1)};
    cases.push_back(c);
  }
  {
    PngCase c{"RGB, 16 bits, rounded to 8", {}, {}};
    c.spec.bitDepth = 16;
    // 0x8080 = 128.5 * 257 -> 128 or 129 either way within rounding; use clear values.
    const int v[] = {0xFFFF, 0x0000, 0x1234, 0x7F7F, 0x8181, 0x0101, 0x4000, 0xC000, 0x00FF, 0xFF00, 0x5555, 0xAAAA};
    c.spec.rows = {{Hi(v[0]), Lo(v[0]), Hi(v[1]), Lo(v[1]), Hi(v[2]), Lo(v[2]), Hi(v[3]), Lo(v[3]), Hi(v[4]), Lo(v[4]), Hi(v[5]), Lo(v[5])},
                   {Hi(v[6]), Lo(v[6]), Hi(v[7]), Lo(v[7]), Hi(v[8]), Lo(v[8]), Hi(v[9]), Lo(v[9]), Hi(v[10]), Lo(v[10]), Hi(v[11]), Lo(v[11])}};
    // 65535 / 257 is exactly 255, so this is the rounded 8-bit value. It differs from just
    // dropping the low byte: 0x00FF gives 1 and not 0, and 0xFF00 gives 254 and not 255.
    auto s = [](int x) { return static_cast<int>(std::lround(x / 257.0)); };
    c.expected = {RasterPack(s(v[0]), s(v[1]), s(v[2]), 255), RasterPack(s(v[3]), s(v[4]), s(v[5]), 255),
                  RasterPack(s(v[6]), s(v[7]), s(v[8]), 255), RasterPack(s(v[9]), s(v[10]), s(v[11]), 255)};
    cases.push_back(c);
  }
  {
    PngCase c{"RGBA, 16 bits, interlaced", {}, {}};
    c.spec.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    c.spec.bitDepth = 16;
    // At 2 x 2 only three of the seven Adam7 passes hold pixels: the first has (0, 0), the sixth
    // (1, 0) and the last the whole second row.
    c.spec.interlaced = true;
    std::vector<png_byte> r0, r1;
    auto px = [](std::vector<png_byte>& row, int r, int g, int b, int a) {
      for (int v : {r, g, b, a}) { row.push_back(Hi(v)); row.push_back(Lo(v)); }
    };
    px(r0, 0xFFFF, 0, 0, 0xFFFF);
    // An alpha of 0x8080 is 128 * 257, so it reduces to exactly 128 with no rounding involved.
    px(r0, 0, 0xFFFF, 0, 0x8080);
    px(r1, 0, 0, 0xFFFF, 0x0000);
    px(r1, 0x3333, 0x6666, 0x9999, 0xCCCC);
    c.spec.rows = {r0, r1};
    c.expected = {RasterPack(255, 0, 0, 255), RasterPack(0, 255, 0, 128), RasterPack(0, 0, 255, 0),
                  RasterPack(0x33, 0x66, 0x99, 0xCC)};
    cases.push_back(c);
  }
  {
    PngCase c{"RGBA, 8 bits", {}, {}};
    c.spec.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    // One column by two rows, so a decoder that swapped width and height would be noticed.
    c.spec.width = 1;
    c.spec.rows = {{1, 2, 3, 4}, {250, 251, 252, 253}};
    c.expected = {RasterPack(1, 2, 3, 4), RasterPack(250, 251, 252, 253)};
    cases.push_back(c);
  }
  return cases;
}

TEST(RasterPng, DecodesEveryColourTypeAndDepth) {
  for (const PngCase& c : Cases()) {
    const std::vector<unsigned char> data = WritePng(c.spec);
    // Without a target bitmap the loader returns a new one that the caller owns.
    std::unique_ptr<RasterMemBitmap> b(RasterLoadPNGFromMemory(data.data(), data.size()));
    ASSERT_NE(b, nullptr) << c.what;
    // The size is asserted before the pixel loop because the expected values are indexed by the
    // spec's width and height.
    ASSERT_EQ(b->getWidth(), c.spec.width) << c.what;
    ASSERT_EQ(b->getHeight(), c.spec.height) << c.what;
    for (int y = 0; y < c.spec.height; ++y)
      for (int x = 0; x < c.spec.width; ++x)
        EXPECT_EQ(rt::At(*b, x, y), c.expected[y * c.spec.width + x]) << c.what << " at " << x << "," << y;
  }
}

TEST(RasterPng, FromAFileAndIntoAGivenBitmap) {
  const PngCase c = Cases()[1];
  const std::vector<unsigned char> data = WritePng(c.spec);
  const std::string path = ::testing::TempDir() + "raster_png_test.png";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(data.data(), 1, data.size(), f);
  // Closing writes out the buffered bytes, which must be on disk before the loader opens the path.
  std::fclose(f);
  std::unique_ptr<RasterMemBitmap> b(RasterLoadPNG(path.c_str()));
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(rt::At(*b, 1, 0), RasterPack(77, 77, 77, 255));
  // Starts at 9 x 9 to show that loading resizes a given bitmap. The returned pointer is the
  // bitmap passed in, so it must not be put in a unique_ptr.
  RasterMemBitmap into(9, 9, 4);
  EXPECT_EQ(RasterLoadPNG(path.c_str(), &into), &into);
  EXPECT_EQ(into.getWidth(), 2);
  EXPECT_EQ(rt::At(into, 1, 1), RasterPack(255, 255, 255, 255));
  std::remove(path.c_str());
}

TEST(RasterPng, UnreadableDataGivesNull) {
  const std::vector<unsigned char> good = WritePng(Cases()[3].spec);
  const std::vector<unsigned char> notPng = {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0};
  std::vector<unsigned char> truncated(good.begin(), good.begin() + good.size() / 2);
  std::vector<unsigned char> corrupt = good;
  // The signature (8 bytes), the header chunk (25) and the closing chunk (12) stay intact, so the
  // decoder accepts the header and meets the damage only later.
  for (size_t i = 40; i < corrupt.size() - 12; ++i) corrupt[i] ^= 0x5A;  // damages the image data
  struct Case {
    const char* what;
    const unsigned char* data;
    size_t size;
  };
  // The 7 bytes are a correct start, one short of the 8-byte signature. The null pointer comes
  // with a size of 100, so checking the size alone would not catch it.
  const Case cases[] = {
      {"not a PNG", notPng.data(), notPng.size()},
      {"truncated", truncated.data(), truncated.size()},
      {"corrupt image data", corrupt.data(), corrupt.size()},
      {"shorter than a signature", good.data(), 7},
      {"no data", nullptr, 100},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RasterLoadPNGFromMemory(c.data, c.size), nullptr) << c.what;
    // Begins with a real size, so the width of 0 below shows that a failed load empties the target
    // and does not leave its old picture.
    RasterMemBitmap into(3, 3);
    EXPECT_EQ(RasterLoadPNGFromMemory(c.data, c.size, &into), nullptr) << c.what;
    EXPECT_EQ(into.getWidth(), 0) << c.what;
  }
  EXPECT_EQ(RasterLoadPNG("/no/such/file.png"), nullptr);
  EXPECT_EQ(RasterLoadPNG(nullptr), nullptr);
}

// The editor's largest image is 440 x 120 and its largest size 1800 x 1440:
// a side above the stated bound is refused before any pixel is decoded, so a
// small file cannot make the host allocate gigabytes.
TEST(RasterPng, ImagesAboveTheSizeBoundAreRefused) {
  struct Case {
    int width, height;
    bool loads;
  };
  const int max = kRasterMaxPngSide;
  // Each axis is tried exactly at the bound and one above it. The other side is 1, which keeps the
  // fixtures small and shows that the limit is on the side, not on the area.
  const Case cases[] = {{max, 1, true}, {1, max, true}, {max + 1, 1, false}, {1, max + 1, false}};
  for (const Case& c : cases) {
    PngSpec spec;
    spec.width = c.width;
    spec.height = c.height;
    spec.colorType = PNG_COLOR_TYPE_GRAY;
    spec.rows.assign(static_cast<size_t>(c.height), std::vector<png_byte>(static_cast<size_t>(c.width), 0x80));
    const std::vector<unsigned char> data = WritePng(spec);
    std::unique_ptr<RasterMemBitmap> b(RasterLoadPNGFromMemory(data.data(), data.size()));
    EXPECT_EQ(b != nullptr, c.loads) << c.width << " x " << c.height;
    // Null in the refused cases, where there is no size to compare.
    if (b) {
      EXPECT_EQ(b->getWidth(), c.width);
      EXPECT_EQ(b->getHeight(), c.height);
    }
  }
}

}  // namespace
