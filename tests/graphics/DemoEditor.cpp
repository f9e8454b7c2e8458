/*
 * Builds a control set whose whole layout comes from the editor's width and height, so one builder
 * serves any size. BuildDemoEditor attaches the opaque panel first and the controls over it in
 * drawing order. Each control draws only from its own mRect, and LevelControl also reads mValue,
 * so a changed parameter alters nothing but the bar. The gradient adds to the pixels below it, so
 * a pass must repaint the panel first or the colours would build up.
 */
#include "DemoEditor.h"

#include <cmath>
#include <cstdio>

#include "IBasicControls.h"
#include "IGraphics.h"

namespace {

// The two-axis additive gradient the instrument's panels draw, through the
// pass target so it keeps to the pass.
class GradientControl : public IControl {
 public:
  GradientControl(IPluginBase* plug, IRECT rect) : IControl(plug, rect) {}
  bool Draw(IGraphics* g) override {
    IGraphics::PassTarget t;
    // Without a pass target there is nothing to draw into. The target's dx and dy are subtracted
    // below to turn editor coordinates into bitmap coordinates.
    if (!g->GetPassTarget(&t)) return true;
    const float w = static_cast<float>(mRect.W()), h = static_cast<float>(mRect.H());
    // Start colour first, then the change per pixel across and down: red begins at 20, gains 70
    // over the width and 10 over the height.
    RasterGradRect(t.bitmap, mRect.L - t.dx, mRect.T - t.dy, mRect.W(), mRect.H(), 20 / 255.0f, 30 / 255.0f,
                   60 / 255.0f, 1.0f, (90 - 20) / 255.0f / w, (40 - 30) / 255.0f / w, (80 - 60) / 255.0f / w, 0.0f,
                   (30 - 20) / 255.0f / h, (80 - 30) / 255.0f / h, (70 - 60) / 255.0f / h, 0.0f, 1);
    return true;
  }
};

class OutlineControl : public IControl {
 public:
  OutlineControl(IPluginBase* plug, IRECT rect) : IControl(plug, rect) {}
  bool Draw(IGraphics* g) override {
    const IColor outline(255, 200, 200, 230);
    return g->RoundRect(&outline, &mRect, nullptr, 6, true);
  }
};

class TraceControl : public IControl {
 public:
  TraceControl(IPluginBase* plug, IRECT rect) : IControl(plug, rect) {}
  bool Draw(IGraphics* g) override {
    const IColor trace(255, 120, 255, 160);
    const int n = 800;
    const float w = static_cast<float>(mRect.W()), h = static_cast<float>(mRect.H());
    // The midline is the curve's value at i = 0, so the first segment joins without a jump. The
    // sine then stays between 5 % and 95 % of the height.
    float px = static_cast<float>(mRect.L), py = static_cast<float>(mRect.T) + h * 0.5f;
    for (int i = 1; i <= n; ++i) {
      const float x = static_cast<float>(mRect.L) + w * static_cast<float>(i) / n;
      const float y = static_cast<float>(mRect.T) + h * (0.5f + 0.45f * std::sin(static_cast<float>(i) * 0.05f));
      g->DrawLine(&trace, px, py, x, y, nullptr, true);
      px = x;
      py = y;
    }
    return true;
  }
};

class LevelControl : public IControl {
 public:
  LevelControl(IPluginBase* plug, IRECT rect, int paramIdx) : IControl(plug, rect, paramIdx) {}
  bool Draw(IGraphics* g) override {
    const IColor back(255, 40, 40, 40), bar(255, 250, 170, 40);
    g->FillIRect(&back, &mRect);
    IRECT filled = mRect;
    // A 450 pixel wide bar at mValue 0.5 fills 225 pixels. The cast rounds down, so a tiny value
    // can give no width, and the fill is then skipped.
    filled.R = mRect.L + static_cast<int>(mValue * mRect.W());
    if (filled.W() > 0) g->FillRoundRect(&bar, &filled, nullptr, 4, true);
    return true;
  }
};

}  // namespace

void BuildDemoEditor(IPluginBase* plug, IGraphics* g) {
  const int w = g->Width(), h = g->Height();
  const IColor background(255, 24, 26, 32);
  g->AttachPanelBackground(&background);
  g->AttachControl(new GradientControl(plug, IRECT(0, 0, w, h)));

  // Six rows of five framed boxes with two short texts each.
  const int cols = 5, rows = 6;
  // Integer division: 900x720 gives cells of 180x80, the rows taking the upper two thirds.
  const int cellW = w / cols, cellH = (h * 2 / 3) / rows;
  IText text(cellH / 4, &COLOR_WHITE, "Verdana", kTextStyleNormal, kTextAlignCenter, 0, kTextQualityAntialias);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      const IRECT cell(c * cellW + cellW / 10, r * cellH + cellH / 10, (c + 1) * cellW - cellW / 10,
                       (r + 1) * cellH - cellH / 10);
      g->AttachControl(new OutlineControl(plug, cell));
      char label[16];
      std::snprintf(label, sizeof(label), "Knob %d", r * cols + c + 1);
      g->AttachControl(new ITextControl(plug, IRECT(cell.L, cell.T + 2, cell.R, cell.T + cellH / 2), &text, label));
      std::snprintf(label, sizeof(label), "%d.%02d ms", r + 1, c * 7);
      g->AttachControl(new ITextControl(plug, IRECT(cell.L, cell.T + cellH / 3, cell.R, cell.B), &text, label));
    }
  }
  // At 900x720 the trace lies in 45..855 by 504..630 and the bar in 225..675 by 648..696, so
  // neither overlaps the other.
  const int top = h * 2 / 3;
  g->AttachControl(new TraceControl(plug, IRECT(w / 20, top + h / 30, w - w / 20, h - h / 8)));
  g->AttachControl(new LevelControl(plug, IRECT(w / 4, h - h / 10, w * 3 / 4, h - h / 30), 0));
}
