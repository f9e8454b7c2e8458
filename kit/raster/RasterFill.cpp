// Filled rectangles, circles, triangles and convex polygons.
#include <algorithm>
#include <climits>
#include <cmath>

#include "RasterBlend.h"

using namespace raster_detail;

void RasterFillRect(RasterBitmap* bmp, int x, int y, int w, int h, RasterPixel color, float weight,
                    int mode) {
  if (!Drawable(bmp) || w <= 0 || h <= 0) return;
  const Painter p(color, weight, mode);
  if (!p.Visible()) return;
  const int x0 = std::max(0, x), y0 = std::max(0, y);
  // The right end is inclusive, as Span expects: x = -2 and w = 5 cover columns 0 to 2. The sum is
  // 64-bit so that a huge w cannot wrap.
  const int x1 = static_cast<int>(std::min<int64_t>(bmp->getWidth(), static_cast<int64_t>(x) + w)) - 1;
  const int y1 = static_cast<int>(std::min<int64_t>(bmp->getHeight(), static_cast<int64_t>(y) + h)) - 1;
  // Span must not get a reversed range. Rows need no such test, since their loop simply does not
  // run.
  if (x0 > x1) return;
  for (int j = y0; j <= y1; ++j) p.Span(Row(bmp, j), x0, x1);
}

// Whole-number centres lie on pixel centres. Each row is solved for its horizontal extent, so a
// pixel is blended at most once.
void RasterFillCircle(RasterBitmap* bmp, float cx, float cy, float r, RasterPixel color,
                      float weight, int mode, bool antiAlias) {
  if (!Drawable(bmp) || !std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(r) || r < 0.0f) return;
  const Painter p(color, weight, mode);
  if (!p.Visible()) return;
  const double R = r, X = cx, Y = cy;
  const double reach = antiAlias ? R + 0.5 : R;  // beyond it nothing is drawn
  const double inner = R - 0.5;                   // within it an edge pixel is fully covered
  const int W = bmp->getWidth();
  // The rows are taken one wider than needed and the q test drops the surplus. Clamping in double
  // keeps a huge radius from overflowing the later int casts.
  const double yTop = std::max(0.0, std::ceil(Y - reach - 1.0));
  const double yBot = std::min(static_cast<double>(bmp->getHeight() - 1), std::floor(Y + reach + 1.0));
  for (double yy = yTop; yy <= yBot; yy += 1.0) {
    const double dy = yy - Y;
    const double q = reach * reach - dy * dy;
    if (q < 0.0) continue;
    const double half = std::sqrt(q);
    // With X = 5, R = 2 and no antialiasing, the middle row has half = 2 and covers columns 3 to
    // 7.
    const double a = std::max(0.0, std::ceil(X - half)), b = std::min(static_cast<double>(W - 1), std::floor(X + half));
    if (a > b) continue;
    RasterPixel* row = Row(bmp, static_cast<int>(yy));
    if (!antiAlias) {
      p.Span(row, static_cast<int>(a), static_cast<int>(b));
      continue;
    }
    // Fully covered middle run, antialiased pixels at both ends.
    double fa = b + 1.0, fb = b;  // empty unless the row reaches the inner circle
    // The sign test matters because squaring hides it: R = 0.2 gives inner = -0.3, whose square
    // would pass on the centre row and draw a tiny dot at full coverage.
    if (inner > 0.0 && inner * inner - dy * dy >= 0.0) {
      const double ih = std::sqrt(inner * inner - dy * dy);
      fa = std::max(a, std::ceil(X - ih));
      fb = std::min(b, std::floor(X + ih));
    }
    for (double xx = a; xx <= b; xx += 1.0) {
      if (xx >= fa && xx <= fb) {
        p.Span(row, static_cast<int>(xx), static_cast<int>(fb));
        // Jumping to the end of the run keeps its pixels from being blended again on the next
        // steps.
        xx = fb;
        continue;
      }
      const double d = std::sqrt((xx - X) * (xx - X) + dy * dy);
      // Coverage falls from 1 at R - 0.5 to 0 at R + 0.5, so a pixel centre exactly on the radius
      // gets 0.5, or 128 as a byte.
      p.Plot(row[static_cast<int>(xx)], CoverageByte(static_cast<float>(R + 0.5 - d)));
    }
  }
}

// Vertices may run in either direction. A single point draws one pixel; a concave outline is
// filled across its hollows, as each row gets one span.
void RasterFillConvexPolygon(RasterBitmap* bmp, const int* x, const int* y, int count,
                             RasterPixel color, float weight, int mode) {
  if (!Drawable(bmp) || !x || !y || count <= 0) return;
  const Painter p(color, weight, mode);
  if (!p.Visible()) return;
  int64_t yMin = y[0], yMax = y[0];
  for (int i = 1; i < count; ++i) {
    yMin = std::min<int64_t>(yMin, y[i]);
    yMax = std::max<int64_t>(yMax, y[i]);
  }
  yMin = std::max<int64_t>(yMin, 0);
  yMax = std::min<int64_t>(yMax, bmp->getHeight() - 1);
  for (int64_t row = yMin; row <= yMax; ++row) {
    // The row's span is bounded by the outermost edge crossings; a pixel
    // whose centre lies on an edge is inside.
    int64_t left = INT64_MAX, right = INT64_MIN;
    for (int i = 0; i < count; ++i) {
      const int j = (i + 1) % count;
      const int64_t xa = x[i], ya = y[i], xb = x[j], yb = y[j];
      // Both ends count, so a vertex is met by both its edges; that is harmless, since the span
      // only keeps the extremes.
      if (row < std::min(ya, yb) || row > std::max(ya, yb)) continue;
      // A level edge adds its whole length, and handling it here avoids a division by zero below.
      if (ya == yb) {
        left = std::min({left, xa, xb});
        right = std::max({right, xa, xb});
        continue;
      }
      // Crossing at xa + (row - ya) (xb - xa) / (yb - ya), exactly.
      int64_t num = (row - ya) * (xb - xa), den = yb - ya;
      // FloorDiv and CeilDiv need a positive denominator.
      if (den < 0) { num = -num; den = -den; }
      // Each edge is offered to both sides, so there is no need to know which side it bounds.
      // Crossings at 1.5 and 5.5 give left = 2 and right = 5.
      left = std::min(left, xa + CeilDiv(num, den));
      right = std::max(right, xa + FloorDiv(num, den));
    }
    left = std::max<int64_t>(left, 0);
    right = std::min<int64_t>(right, bmp->getWidth() - 1);
    // A sliver passing between two pixel centres leaves left > right, and the row stays empty.
    if (left <= right) p.Span(Row(bmp, static_cast<int>(row)), static_cast<int>(left), static_cast<int>(right));
  }
}

// Pixels centred on an edge shared by two triangles belong to both, so translucent neighbours
// blend twice there.
void RasterFillTriangle(RasterBitmap* bmp, int x1, int y1, int x2, int y2, int x3, int y3,
                        RasterPixel color, float weight, int mode) {
  const int xs[3] = {x1, x2, x3}, ys[3] = {y1, y2, y3};
  RasterFillConvexPolygon(bmp, xs, ys, 3, color, weight, mode);
}
