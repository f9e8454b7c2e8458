#pragma once
// The two-axis colour gradient the instrument's sliders, panels and LFO
// rows are filled with: each channel starts at the top-left colour and
// steps per pixel towards the across colour at the right edge and the down
// colour at the bottom edge. It is added onto what is already drawn.

#include "IGraphics.h"

// Channel values in 0..1, in red, green, blue, alpha order.
struct GradientSteps {
  float start[4] = {0, 0, 0, 0};
  float across[4] = {0, 0, 0, 0};  // per pixel to the right
  float down[4] = {0, 0, 0, 0};    // per pixel downwards
};

// Steps over a w x h area, in single precision; an area without width
// (height) has no step across (down).
GradientSteps MakeGradientSteps(int w, int h, const IColor& start, const IColor& across, const IColor& down);

// Adds the gradient at editor position (x, y), size w x h, keeping to the
// current draw pass.
void AddGradient(IGraphics* g, int x, int y, int w, int h, const GradientSteps& steps);

// Fills r with the gradient from start, across and down, additively.
void drawGradientRect(IGraphics* g, IRECT r, IColor start, IColor across, IColor down);
