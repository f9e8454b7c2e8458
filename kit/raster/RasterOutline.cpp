// One-pixel outlines: lines, circles, arcs and rounded rectangles.
#include <algorithm>
#include <cmath>

#include "RasterBlend.h"

using namespace raster_detail;

namespace {

constexpr double kTwoPi = 6.283185307179586;

void PlotClipped(RasterBitmap* bmp, const Painter& p, int64_t x, int64_t y, int coverage) {
  if (x < 0 || y < 0 || x >= bmp->getWidth() || y >= bmp->getHeight()) return;
  p.Plot(Row(bmp, static_cast<int>(y))[x], coverage);
}

// A rectangle with rounded corners around a centre: half extents hx, hy and
// corner radius r (0 <= r <= min(hx, hy)). A circle is hx = hy = r.
struct RoundBox {
  double cx, cy, hx, hy, r;

  // Signed distance from the outline's path: negative inside.
  double Distance(double px, double py) const {
    const double qx = std::fabs(px - cx) - (hx - r), qy = std::fabs(py - cy) - (hy - r);
    const double ox = std::max(qx, 0.0), oy = std::max(qy, 0.0);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0) - r;
  }
  // Half width of the filled shape on the row dy from the centre, or -1
  // when the row misses it.
  double HalfWidthAt(double dy) const {
    dy = std::fabs(dy);
    if (dy > hy) return -1.0;
    const double qy = dy - (hy - r);
    if (qy <= 0.0) return hx;
    return hx - r + std::sqrt(std::max(0.0, r * r - qy * qy));
  }
  RoundBox Grown(double d) const {
    return {cx, cy, hx + d, hy + d, std::max(0.0, r + d)};
  }
};

// Visits only the pixels within one pixel of the path (two short runs per
// row, or the whole row where the path runs along it), so the work follows
// the perimeter. keep(x, y) may reject a pixel (arcs).
template <typename Keep>
void StrokeRoundBox(RasterBitmap* bmp, const RoundBox& box, const Painter& p, bool antiAlias,
                    Keep keep) {
  const RoundBox outer = box.Grown(1.0);
  const bool hasInner = box.hx >= 1.0 && box.hy >= 1.0;
  const RoundBox inner = hasInner ? box.Grown(-1.0) : box;
  const int W = bmp->getWidth();
  const double yTop = std::max(0.0, std::floor(box.cy - outer.hy));
  const double yBot = std::min(static_cast<double>(bmp->getHeight() - 1), std::ceil(box.cy + outer.hy));
  for (double yy = yTop; yy <= yBot; yy += 1.0) {
    const int y = static_cast<int>(yy);
    const double dy = yy - box.cy;
    const double ho = outer.HalfWidthAt(dy);
    if (ho < 0.0) continue;
    const double hi = hasInner ? inner.HalfWidthAt(dy) : -1.0;
    double runs[2][2];
    int nRuns = 0;
    if (hi < 0.0) {
      runs[nRuns][0] = std::floor(box.cx - ho);
      runs[nRuns++][1] = std::ceil(box.cx + ho);
    } else {
      runs[nRuns][0] = std::floor(box.cx - ho);
      runs[nRuns++][1] = std::ceil(box.cx - hi);
      runs[nRuns][0] = std::max(runs[0][1] + 1.0, std::floor(box.cx + hi));
      runs[nRuns++][1] = std::ceil(box.cx + ho);
    }
    RasterPixel* row = Row(bmp, y);
    for (int k = 0; k < nRuns; ++k) {
      const double a = std::max(0.0, runs[k][0]), b = std::min(static_cast<double>(W - 1), runs[k][1]);
      for (double xx = a; xx <= b; xx += 1.0) {
        const double dist = std::fabs(box.Distance(xx, yy));
        int cov;
        if (antiAlias) {
          cov = CoverageByte(static_cast<float>(1.0 - dist));
        } else {
          cov = dist <= 0.5 ? 255 : 0;
        }
        if (cov == 0 || !keep(xx, yy)) continue;
        p.Plot(row[static_cast<int>(xx)], cov);
      }
    }
  }
}

bool Finite(float a) { return std::isfinite(a); }

}  // namespace

void RasterLine(RasterBitmap* bmp, int x1, int y1, int x2, int y2, RasterPixel color, float weight,
                int mode, bool antiAlias) {
  if (!Drawable(bmp)) return;
  const Painter p(color, weight, mode);
  if (!p.Visible()) return;
  const int64_t dx = static_cast<int64_t>(x2) - x1, dy = static_cast<int64_t>(y2) - y1;
  const bool xMajor = std::llabs(dx) >= std::llabs(dy);
  // Walk the major axis from the first point to the second, only over the
  // part that can meet the bitmap.
  const int64_t a0 = xMajor ? x1 : y1, b0 = xMajor ? y1 : x1;
  const int64_t da = xMajor ? dx : dy, db = xMajor ? dy : dx;
  const int64_t limit = xMajor ? bmp->getWidth() : bmp->getHeight();
  const int64_t step = da >= 0 ? 1 : -1;
  const int64_t n = std::llabs(da);
  int64_t kFirst = 0, kLast = n;
  // a0 + step * k must lie in [0, limit).
  if (step > 0) {
    kFirst = std::max<int64_t>(kFirst, -a0);
    kLast = std::min<int64_t>(kLast, limit - 1 - a0);
  } else {
    kFirst = std::max<int64_t>(kFirst, a0 - (limit - 1));
    kLast = std::min<int64_t>(kLast, a0);
  }
  for (int64_t k = kFirst; k <= kLast; ++k) {
    const int64_t a = a0 + step * k;
    int64_t b;
    int cov2 = 0;  // antialiased: coverage of the second pixel
    if (n == 0) {
      b = b0;
    } else if (!antiAlias) {
      // Nearest pixel to the exact point, halves rounding towards +minor.
      b = b0 + FloorDiv(2 * k * db + n, 2 * n);
    } else {
      const int64_t num = k * db;  // exact minor offset is num / n
      const int64_t fl = FloorDiv(num, n);
      b = b0 + fl;
      cov2 = static_cast<int>((num - fl * n) * 255 * 2 / n + 1) / 2;
    }
    if (xMajor) {
      PlotClipped(bmp, p, a, b, 255 - cov2);
      if (cov2) PlotClipped(bmp, p, a, b + 1, cov2);
    } else {
      PlotClipped(bmp, p, b, a, 255 - cov2);
      if (cov2) PlotClipped(bmp, p, b + 1, a, cov2);
    }
  }
}

void RasterCircle(RasterBitmap* bmp, float cx, float cy, float r, RasterPixel color, float weight,
                  int mode, bool antiAlias) {
  if (!Drawable(bmp) || !Finite(cx) || !Finite(cy) || !Finite(r) || r < 0.0f) return;
  const Painter p(color, weight, mode);
  if (!p.Visible()) return;
  StrokeRoundBox(bmp, RoundBox{cx, cy, r, r, r}, p, antiAlias, [](double, double) { return true; });
}

void RasterArc(RasterBitmap* bmp, float cx, float cy, float r, float minAngle, float maxAngle,
               RasterPixel color, float weight, int mode, bool antiAlias) {
  if (!Drawable(bmp) || !Finite(cx) || !Finite(cy) || !Finite(r) || r < 0.0f || !Finite(minAngle) ||
      !Finite(maxAngle))
    return;
  const Painter p(color, weight, mode);
  if (!p.Visible()) return;
  double lo = minAngle, span = static_cast<double>(maxAngle) - minAngle;
  if (span < 0.0) {
    lo = maxAngle;
    span = -span;
  }
  const bool full = span >= kTwoPi;
  auto keep = [&](double x, double y) {
    if (full) return true;
    // 0 points up, growing clockwise on screen (y down).
    double t = std::fmod(std::atan2(x - cx, -(y - cy)) - lo, kTwoPi);
    if (t < 0.0) t += kTwoPi;
    return t <= span;
  };
  StrokeRoundBox(bmp, RoundBox{cx, cy, r, r, r}, p, antiAlias, keep);
}

void RasterRoundRect(RasterBitmap* bmp, float x, float y, float w, float h, int radius,
                     RasterPixel color, float weight, int mode, bool antiAlias) {
  if (!Drawable(bmp) || !Finite(x) || !Finite(y) || !Finite(w) || !Finite(h) || w < 1.0f || h < 1.0f)
    return;
  const Painter p(color, weight, mode);
  if (!p.Visible()) return;
  // The path runs through the centres of the outermost pixels.
  const double hx = (static_cast<double>(w) - 1.0) * 0.5, hy = (static_cast<double>(h) - 1.0) * 0.5;
  const double r = std::clamp(static_cast<double>(radius), 0.0, std::min(hx, hy));
  StrokeRoundBox(bmp, RoundBox{x + hx, y + hy, hx, hy, r}, p, antiAlias,
                 [](double, double) { return true; });
}
