#include "GradientFill.h"

GradientSteps MakeGradientSteps(int w, int h, const IColor& start, const IColor& across, const IColor& down) {
  const float s[4] = {start.R / 255.0f, start.G / 255.0f, start.B / 255.0f, start.A / 255.0f};
  const float a[4] = {across.R / 255.0f, across.G / 255.0f, across.B / 255.0f, across.A / 255.0f};
  const float d[4] = {down.R / 255.0f, down.G / 255.0f, down.B / 255.0f, down.A / 255.0f};
  GradientSteps steps;
  for (int k = 0; k < 4; ++k) {
    steps.start[k] = s[k];
    // A rectangle without width or height draws nothing; its steps stay 0
    // rather than dividing by zero.
    if (w > 0) steps.across[k] = (a[k] - s[k]) / static_cast<float>(w);
    if (h > 0) steps.down[k] = (d[k] - s[k]) / static_cast<float>(h);
  }
  return steps;
}

void AddGradient(IGraphics* g, int x, int y, int w, int h, const GradientSteps& s) {
  IGraphics::PassTarget t;
  if (!g || w <= 0 || h <= 0 || !g->GetPassTarget(&t)) return;
  // Drawn where the pass window puts (x, y): the kit clips to the window, so
  // the gradient keeps to the pass like every primitive does.
  RasterGradRect(t.bitmap, x - t.dx, y - t.dy, w, h, s.start[0], s.start[1], s.start[2], s.start[3], s.across[0],
                 s.across[1], s.across[2], s.across[3], s.down[0], s.down[1], s.down[2], s.down[3], kRasterModeAdd);
}

void drawGradientRect(IGraphics* g, IRECT r, IColor start, IColor across, IColor down) {
  AddGradient(g, r.L, r.T, r.W(), r.H(), MakeGradientSteps(r.W(), r.H(), start, across, down));
}
